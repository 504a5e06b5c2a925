// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace strativa::test {

namespace {

// Brings lessons to a known state, compares them with what a test expects and puts differences
// into words for the failure message. A Rig holds the simulation and its recorded effects,
// performAll() plays the steps, LessonView copies the lesson, and refusalFaults() holds that copy
// against the lesson after a refused command. checkAcceptanceAfterSteps() runs this whole path for
// one row of a table. The other helpers write and measure sound, compute contrast, read and write
// files and run programs.
QString colourName(QRgb colour) {
    return u"#%1"_s.arg(colour, 8, 16, QChar(u'0'));
}

// Compares field by field, so a field added to StepHistory goes unnoticed by the refusal checks
// until it is added here.
bool sameHistory(const StepHistory& a, const StepHistory& b) {
    return a.stepEvent == b.stepEvent && a.surfaceTop == b.surfaceTop &&
           a.surfaceBottom == b.surfaceBottom && a.layerCount == b.layerCount &&
           a.faultRun == b.faultRun && a.foldRun == b.foldRun;
}

} // namespace

// The simulation takes the effects and the folder's path, so both must be declared before it in
// Rig. The one temporary folder serves for both paths.
Rig::Rig() : simulation(effects, toUtf8(folder.path()), toUtf8(folder.path())) {}

// Stops at the first step that does not return more than 0; later steps are not played. An empty
// list gives true, so a table row without steps tests the START state itself.
bool performAll(Simulation& simulation, const QList<EventCode>& steps) {
    return std::ranges::all_of(steps, [&](EventCode code) { return simulation.perform(code) > 0; });
}

QString checkPixels(const Surface& surface, const Pixels& pixels) {
    for (const Pixel& p : pixels) {
        const QRgb found = surface.pixel(p.x, p.y);
        if (found != p.colour) {
            return u"pixel (%1, %2) is %3, not %4"_s.arg(p.x).arg(p.y).arg(colourName(found),
                                                                           colourName(p.colour));
        }
    }
    return {};
}

QRgb startPicture(const Lesson& lesson, int y) {
    // Row 282 gives 89 / 15 = 5, row 297 gives 74 / 15 = 4, and the last row, 356, gives 15 / 15 =
    // 1.
    return y < 282 ? seaWater : lesson.colours().layer((371 - y) / 15);
}

void drawRelief(Rig& rig) {
    Surface& s = rig.surface();
    s.fillBox(0, 257, Surface::size - 1, 281, rock);
    s.fillBox(100, 217, 199, 256, rock);
    s.fillBox(200, 237, 299, 256, rock);
    // Painting the boxes does not go through an event, so the levels are set by hand: 217 is the
    // hill's top row and 257 the top of the lowest ground. Change them together with the boxes.
    rig.state().surfaceTop = 217;
    rig.state().surfaceBottom = 257;
}

// The members are held by value, so the view keeps the old lesson while the command works on the
// live one.
LessonView::LessonView(const Lesson& lesson)
    : state(lesson.state()), history(lesson.history()),
      lines(toQStringList(lesson.pastEvents().lines())),
      explanation(toQString(lesson.explanation())), picture(lesson.surface().image()) {}

// Gathers all deviations instead of stopping at the first. The cautions must be exactly one entry,
// so none, a second or another text is a fault. Effects recorded earlier would count too, so the
// caller clears them before the command.
QString refusalFaults(Rig& rig, const LessonView& before, const QString& caution) {
    const Lesson& lesson = rig.lesson();
    QStringList faults;
    if (rig.effects.cautions != QStringList{caution})
        faults.append(u"cautions [%1]"_s.arg(rig.effects.cautions.join(u" | "_s)));
    if (!rig.effects.sounds.isEmpty())
        faults.append(u"sounds [%1]"_s.arg(rig.effects.sounds.join(u", "_s)));
    if (rig.simulation.animating())
        faults.append(u"an animation started"_s);
    if (lesson.state() != before.state)
        faults.append(u"the state changed"_s);
    if (!sameHistory(lesson.history(), before.history))
        faults.append(u"the history changed"_s);
    const QStringList lines = toQStringList(lesson.pastEvents().lines());
    if (lines != before.lines)
        faults.append(u"the list became [%1]"_s.arg(lines.join(u", "_s)));
    if (toQString(lesson.explanation()) != before.explanation)
        faults.append(u"the explanation became \"%1\""_s.arg(toQString(lesson.explanation())));
    if (lesson.surface().image() != before.picture)
        faults.append(u"the picture changed"_s);
    if (!lesson.buttonsEnabled())
        faults.append(u"the buttons stayed disabled"_s);
    if (!lesson.timers().running(TimerId::Creature))
        faults.append(u"the creature stood still"_s);
    return faults.join(u"; "_s);
}

void writeSquareWav(const QString& path, int frames, qint16 amplitude, int markedFrames) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // A frame is two channels of 2 bytes each. For 100 frames this is 400, and the RIFF size
    // becomes 436: the whole file of 444 bytes less its first 8.
    const quint32 dataBytes = quint32(frames) * 4;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << quint32(soundRate) << quint32(soundRate * 4)
        << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (int i = 0; i < frames; ++i) {
        // After the marked frames the sign changes every 50 frames: 50 to 99 are positive, 100 to
        // 149 negative. Marked frames stay at plus half the amplitude, so a count of the full
        // amplitude leaves them out.
        const qint16 v = i < markedFrames ? qint16(amplitude / 2)
                         : (i / 50) % 2   ? amplitude
                                          : qint16(-amplitude);
        out << v << v;
    }
}

// SDL reads these variables when it sets up its sound output, so this must be called before that.
void playSoundsInto(const QString& rawPath) {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", rawPath.toLocal8Bit());
}

// A result of -1 means the file could not be opened, while 0 means that no frame matched.
int framesWithAmplitude(const QString& rawPath, qint16 amplitude) {
    QFile file(rawPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    int n = 0;
    // Each turn takes one frame and looks at its first channel only. The sign is ignored, so both
    // halves of the wave count. An incomplete frame at the end is left out: 5 samples give 2
    // frames.
    for (qsizetype i = 0; i + 1 < data.size() / 2; i += 2)
        n += std::abs(samples[i]) == amplitude;
    return n;
}

void addLevelColumns() {
    QTest::addColumn<QList<EventCode>>("steps");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
}

void checkLevelsAfterSteps() {
    QFETCH(QList<EventCode>, steps);
    QFETCH(int, top);
    QFETCH(int, bottom);
    Rig rig;
    rig.simulation.start();
    QVERIFY(performAll(rig.simulation, steps));
    QCOMPARE(rig.state().surfaceTop, top);
    QCOMPARE(rig.state().surfaceBottom, bottom);
}

void addAcceptanceColumns() {
    QTest::addColumn<QList<EventCode>>("steps");
    QTest::addColumn<bool>("accepted");
}

void checkAcceptanceAfterSteps(EventCode code, const QString& caution) {
    QFETCH(QList<EventCode>, steps);
    QFETCH(bool, accepted);
    Rig rig;
    rig.simulation.start();
    QVERIFY(performAll(rig.simulation, steps));
    // The view must be taken after the steps and before the command, and the effects cleared in
    // between, so that only the command's own doing is judged.
    const LessonView before(rig.lesson());
    rig.effects.clear();

    rig.simulation.command(code);

    // command() starts an operation without playing it out, so a running animation is the sign of
    // acceptance.
    QCOMPARE(rig.simulation.animating(), accepted);
    if (accepted)
        return;
    const QString faults = refusalFaults(rig, before, caution);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

double contrastRatio(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour is put on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs,
                      const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // False at the timeout and also when the program could not be started. The default result then
    // carries -1 and no output, and the QProcess destructor kills a program that is still running.
    if (!process.waitForFinished(timeoutMs))
        return {};
    // After a crash the code is -1, but what the program had printed is still returned.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString sheetProgram() {
    return QDir(deliveredDataDir()).filePath(u"strativa-sheet"_s);
}

ProgramRun runSheet(const QStringList& arguments, const QProcessEnvironment& environment) {
    return runProgram(sheetProgram(), arguments, 120000, environment);
}

} // namespace strativa::test
