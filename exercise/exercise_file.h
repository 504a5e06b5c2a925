// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace strativa::exercise {

// A hidden history for the pupil to find: the events after START, in order.
struct Exercise {
    QString title;
    int level = 0; // 1 to 3 when generated for a level; 0 when not known
    QList<EventCode> events;
    // Index i: events i and i + 1 may be written in either order.
    QList<int> swappable;
    std::optional<int> number;   // the sheet's number in a class set
    std::optional<quint64> seed; // what the generator drew it from
    bool operator==(const Exercise&) const = default;
};

// What a reader found wrong with a file; `message` below names it for the
// pupil or the teacher.
enum class FileProblem {
    None,
    Unreadable,
    NotJson,
    OtherFormat,
    NewerVersion,
    NoEventList,
    NoEvents,
    UnknownEvent,
    Refused,
};

// An exercise file as read: the exercise with its swappable pairs recomputed
// and its target picture, or what is wrong with the file.
struct ExerciseRead {
    std::optional<Exercise> exercise;
    QImage target; // the final picture of the exercise's history
    FileProblem problem = FileProblem::None;
    QString message; // in Japanese; lines separated by '\n'
};

inline constexpr int exerciseFileVersion = 1;
inline constexpr int classFileVersion = 1;
QString exerciseFormatName(); // "strativa-exercise"
QString classFormatName();    // "strativa-class"
QString exerciseFileSuffix(); // "strativa"

// Reads an exercise file (UTF-8 JSON, `.strativa`) and replays its history
// from the initial section in `programDir`, the one the window starts from.
ExerciseRead readExerciseFile(const QString& path, const QString& programDir);
ExerciseRead parseExercise(const QByteArray& json, const QString& programDir);

// The file's bytes: one JSON object on a line, keys in a fixed order, so the
// same exercise always gives the same bytes.
QByteArray exerciseJson(const Exercise& exercise);

// A class set: every sheet an Exercise with its number and seed.
struct ClassSet {
    int level = 0;
    quint64 seed = 0;
    QList<Exercise> sheets;
};
QByteArray classJson(const ClassSet& set);

// Writes the bytes through a temporary file renamed into place, so that a
// failure leaves no half file. Returns false with the reason in `error`.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

} // namespace strativa::exercise
