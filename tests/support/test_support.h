// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture_to_string.h"
#include "qt_bridge.h"
#include "recording_effects.h"
#include "scratch_program_folder.h"
#include "simulation.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace strativa::test {

// A simulation on its own temporary program folder, with recorded effects.
struct Rig {
    Rig();
    ScratchProgramFolder folder;
    RecordingEffects effects;
    Simulation simulation;
    Lesson& lesson() { return simulation.lesson(); }
    Surface& surface() { return simulation.lesson().surface(); }
    SectionState& state() { return simulation.lesson().state(); }
};

// Performs the steps in turn; whether every one was accepted and its animation
// came to an end.
bool performAll(Simulation& simulation, const QList<EventCode>& steps);

// One pixel of the picture and the colour it should have.
struct Pixel {
    int x;
    int y;
    QRgb colour;
};
using Pixels = QList<Pixel>;

// Names the first pixel that does not have its colour, for a failure message;
// empty when all of them have.
QString checkPixels(const Surface& surface, const Pixels& pixels);

// The START picture: sea water down to row 281, then layers 5 down to 1 of
// 15 rows each.
QRgb startPicture(const Lesson& lesson, int y);

// The rock drawRelief() builds with.
inline constexpr QRgb rock = rgb(150, 110, 70);

// A hill and a terrace of rock standing above the START layers, in whatever
// medium is there (~):
//
//        x: 0        100       200       300    356
// row 217   ~~~~~~~~~ ######### ~~~~~~~~~ ~~~~~~~
// row 237   ~~~~~~~~~ ######### ######### ~~~~~~~
// row 257   ######### ######### ######### #######   rock down to row 281
void drawRelief(Rig& rig);

// What a refused command must leave as it was: the section, its history, the
// list of past events, the explanation and the picture.
struct LessonView {
    explicit LessonView(const Lesson& lesson);
    SectionState state;
    StepHistory history;
    QStringList lines;
    QString explanation;
    Picture picture;
};

// What a refused command did wrong, for a failure message; empty when it did
// nothing but show `caution`: no sound, no animation, the lesson as `before`
// saw it, the buttons enabled and the creature moving.
QString refusalFaults(Rig& rig, const LessonView& before, const QString& caution);

// The rate of the sound device: 16-bit stereo frames per second.
inline constexpr int soundRate = 44100;

// Writes a square wave of one amplitude, 16-bit stereo at the device's rate,
// so that the mixed output can be told apart sample by sample. Its first
// `markedFrames` frames hold half the amplitude, to count its starts by.
void writeSquareWav(const QString& path, int frames, qint16 amplitude, int markedFrames = 0);

// Sends what SDL plays from now on to a raw file instead of a loudspeaker,
// paced like a real device. The file appears when the device is opened.
void playSoundsInto(const QString& rawPath);

// How many frames of such a raw file carry exactly this amplitude.
int framesWithAmplitude(const QString& rawPath, qint16 amplitude);

// Tables of the steps after START for the rules that look back at them. The
// columns are "steps" and the levels "top" and "bottom" the steps leave.
void addLevelColumns();
void checkLevelsAfterSteps();

// The columns are "steps" and whether one more `code` is then "accepted"; a
// refused one must show `caution` and change nothing.
void addAcceptanceColumns();
void checkAcceptanceAfterSteps(EventCode code, const QString& caution);

// The contrast of two colours as WCAG 2 defines it, from 1 to 21; text
// needs 4.5 and a focus mark 3.
double contrastRatio(QRgb a, QRgb b);

// A file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// Whether the file now holds exactly these bytes.
bool writeBytes(const QString& path, const QByteArray& bytes);

// How a program run ended: its exit code (-1 when it crashed or was still
// running at the timeout) and what it printed.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun
runProgram(const QString& program, const QStringList& arguments, int timeoutMs = 120000,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The built strativa-sheet, beside the program's data.
QString sheetProgram();

ProgramRun
runSheet(const QStringList& arguments,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace strativa::test

Q_DECLARE_METATYPE(strativa::test::Pixels)
Q_DECLARE_METATYPE(QList<strativa::EventCode>)
