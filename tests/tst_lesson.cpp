// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"
#include "deposition.h"
#include "initial_section.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using test::Rig;

namespace {

// The blank at the end belongs to the text: the tests compare the whole string, so trimming it
// would make them fail.
const QString depositionSentence = u"海底や湖底などの流れのない水中で堆積します。 "_s;
const QString endMessage = u"おしまい。STARTしなおして下さい。"_s;

// A file that can't be opened gives an empty array, which never equals a real 32-byte SHA-256
// digest. A test that took the digest while the file existed therefore also notices when the file
// has gone.
QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The snapshot files present in the rig's folder once written, by step number.
QList<int> snapshotSteps(Rig& rig) {
    // Snapshots are written in the background, so a file may still be on its way when a step ends.
    // Looking before the writes are done would make the result depend on timing.
    rig.lesson().snapshots().waitForWrites();
    const QString folder = rig.folder.path();
    QList<int> steps;
    // Step 15 is the one at which the lesson ends, so no higher number needs looking for. The
    // number goes into the name without padding: 1TISOU.BMP, 10TISOU.BMP.
    for (int n = 1; n <= 15; ++n) {
        if (QFile::exists(QDir(folder).filePath(QString::number(n) + u"TISOU.BMP"_s)))
            steps.append(n);
    }
    return steps;
}

// Both ends are included: range(1, 3) gives 1, 2, 3. With from greater than to the list is empty.
QList<int> range(int from, int to) {
    QList<int> r;
    for (int n = from; n <= to; ++n)
        r.append(n);
    return r;
}

// Records a step and finishes it at once, with a mark in the picture so that
// every snapshot differs from the one before.
void quickStep(Rig& rig, EventCode code) {
    // Must come before stepCount() is read: recording raises the count, so n is the number of the
    // new step. The first call after START gets 2.
    rig.lesson().recordStep(code);
    const int n = rig.lesson().stepCount();
    // Row n in red n * 10 identifies the step: step 3 leaves rgb(30, 0, 0) on row 3. These rows
    // lie in the open water far above the ground at row 282, and up to step 15 the red value stays
    // within 150.
    rig.surface().drawLine(0, n, Surface::size, n, rgb(n * 10, 0, 0));
    rig.lesson().finishStep();
}

} // namespace

// The tests tick the timers by hand, so no event loop or real time is involved. Where the real
// drawing matters they go through command() or perform(). Where just the bookkeeping matters they
// call quickStep(), or set the state fields directly, to reach step counts and limits without
// playing the animations. Snapshots alone run on another thread, hence the waits before files are
// read.
class LessonTest : public QObject {
    Q_OBJECT
private slots:
    void nothingHappensBeforeTheFirstStart();
    void firstStartSetsUpTheInitialSection();
    void startRightAfterStartDeletesNothing();
    void startAfterTwelveStepsDeletesTheirSnapshotsAndKeepsTheInitialSection();
    void startRestoresTheAshColour();
    void startAfterTheEndGivesAFreshLesson();
    void startDuringAnAnimationAbandonsIt();
    void everyAnimationEndsTheSameWay_data();
    void everyAnimationEndsTheSameWay();
    void chimePlaysOnlyWithSoundOn();

    void endRuleLimits_data();
    void endRuleLimits();
    void refusedOperationNeverEndsTheLesson();
    void fifteenthStepIsDrawnAndSavedThenButtonsStayDisabled();

    void snapshotOfStepTenHasTwoDigitName();
    void savedPictureIsShownWithoutRepaintingItWhole();
    void nextStepLeavesTheSavedPictureAsItWas();
    void backAndForthShowsAndSavesEveryStep();
    void failedSnapshotWriteKeepsThePictureForStepBack();
    void damagedSnapshotFallsBackOnThePictureThePupilSaw();
    void missingInitialSectionIsRebuiltFromTheColourTable();
    void lessonWithoutFoldersKeepsEveryStepWithoutAThread();

    void stepBackFromTenLoadsStepNine();
    void stepBackFromTwoReturnsToTheInitialSection();
    void stepBackOverUpliftReturnsToTheSea();
    void stepBackOverSubsidenceReturnsToLand();
    void stepBackAtStepOneDoesNothing();
    void filesGoneRightAfterTheLastTickStayGone_data();
    void filesGoneRightAfterTheLastTickStayGone();
    void stepBackTakesFaultAndFoldRunsFromTheHistory();

    void creatureCrossesFromRightToLeftAndWraps();
    void laterStartDoesNotMoveTheCreatureBack();
};

// Pressing the buttons before START must leave the step count at 0, start no animation and keep
// the delivered file as it is. Row 300 is rock once the section is shown, since the ground starts
// at row 282, so sea water there proves that nothing has been drawn yet.
void LessonTest::nothingHappensBeforeTheFirstStart() {
    Rig rig;
    QVERIFY(!rig.lesson().buttonsEnabled());
    QVERIFY(!rig.lesson().timers().running(TimerId::Creature));
    QVERIFY(!rig.lesson().icons().visible(IconAnimation::Frame::First) &&
            !rig.lesson().icons().visible(IconAnimation::Frame::Second));
    const QByteArray initial = digest(rig.folder.file(u"1TISOU.BMP"_s));
    for (int button = 1; button <= 9; ++button)
        rig.simulation.press(button);
    QVERIFY(!rig.simulation.animating());
    QCOMPARE(rig.lesson().stepCount(), 0);
    QCOMPARE(digest(rig.folder.file(u"1TISOU.BMP"_s)), initial);
    QCOMPARE(rig.surface().pixel(100, 300), seaWater);
}

// Checks each part that START sets: list, sentence, history, state, buttons, creature and picture.
// Later tests build on these values, above all ground at row 282 and 5 layers.
void LessonTest::firstStartSetsUpTheInitialSection() {
    Rig rig;
    rig.simulation.start();
    const Lesson& lesson = rig.lesson();
    QCOMPARE(toQStringList(lesson.pastEvents().lines()), QStringList{u"  1：堆積"_s});
    QCOMPARE(toQString(lesson.explanation()), depositionSentence);
    QCOMPARE(lesson.stepEvent(1), EventCode::Deposition);
    for (int k = 2; k < StepHistory::size; ++k)
        QCOMPARE(lesson.stepEvent(k), EventCode::None);
    // The whole struct is compared, so fields not assigned here must still hold their defaults
    // after START.
    SectionState expected;
    expected.surfaceTop = expected.surfaceBottom = 282;
    expected.layerCount = 5;
    expected.mediumColour = seaWater;
    expected.underSea = 1;
    QCOMPARE(lesson.state(), expected);
    QVERIFY(lesson.buttonsEnabled());
    QVERIFY(lesson.timers().running(TimerId::Creature));
    QCOMPARE(lesson.icons().creature(), IconAnimation::Creature::Fish);
    // The section on screen must match the delivered file pixel for pixel, not just in its
    // measurements.
    const auto delivered = readBitmap(toUtf8(rig.folder.file(u"1TISOU.BMP"_s)), {357, 357});
    QVERIFY(delivered.has_value());
    QCOMPARE(rig.surface().image(), *delivered);
}

// START removes the files of steps after the first. With the lesson still at step 1 there are
// none, and the initial section's own file must survive.
void LessonTest::startRightAfterStartDeletesNothing() {
    Rig rig;
    rig.simulation.start();
    const SectionState first = rig.state();
    rig.simulation.start();
    QCOMPARE(rig.state(), first);
    QCOMPARE(rig.lesson().stepCount(), 1);
    QCOMPARE(snapshotSteps(rig), QList<int>{1});
}

void LessonTest::startAfterTwelveStepsDeletesTheirSnapshotsAndKeepsTheInitialSection() {
    Rig rig;
    rig.simulation.start();
    // Taken before the twelve steps, so that the later comparison proves the file was neither
    // deleted nor rewritten with another picture.
    const QByteArray initial = digest(rig.folder.file(u"1TISOU.BMP"_s));
    for (int n = 2; n <= 12; ++n)
        quickStep(rig, EventCode::Deposition);
    QCOMPARE(snapshotSteps(rig), range(1, 12));
    rig.simulation.start();
    QCOMPARE(snapshotSteps(rig), QList<int>{1});
    QCOMPARE(digest(rig.folder.file(u"1TISOU.BMP"_s)), initial);
    QCOMPARE(toQStringList(rig.lesson().pastEvents().lines()), QStringList{u"  1：堆積"_s});
}

void LessonTest::startRestoresTheAshColour() {
    Rig rig;
    rig.simulation.start();
    // The switch changes ash from 192 to 160 grey. It outlives a step, so START has to undo it or
    // the next lesson would begin with the darker ash.
    rig.lesson().colours().switchAsh();
    QCOMPARE(rig.lesson().colours().ash(), rgb(160, 160, 160));
    rig.simulation.start();
    QCOMPARE(rig.lesson().colours().ash(), rgb(192, 192, 192));
}

void LessonTest::startAfterTheEndGivesAFreshLesson() {
    Rig rig;
    rig.simulation.start();
    // 23 layers is the count at which the end rule applies, so a single deposition ends the lesson
    // without a long build-up.
    rig.state().layerCount = 23;
    rig.simulation.command(EventCode::Deposition);
    rig.simulation.runToEnd(TimerId::Deposition);
    QVERIFY(rig.lesson().lessonEnded());
    QVERIFY(!rig.lesson().buttonsEnabled());
    rig.simulation.start();
    QVERIFY(!rig.lesson().lessonEnded());
    QVERIFY(rig.lesson().buttonsEnabled());
    QCOMPARE(toQString(rig.lesson().explanation()), depositionSentence);
}

void LessonTest::startDuringAnAnimationAbandonsIt() {
    Rig rig;
    rig.simulation.start();
    const QByteArray initial = digest(rig.folder.file(u"1TISOU.BMP"_s));
    const Picture initialPicture = rig.surface().image();
    rig.simulation.command(EventCode::Deposition);
    // Ten ticks are well short of the 45 a deposition takes, so START comes in the middle of the
    // drawing.
    for (int i = 0; i < 10; ++i)
        rig.simulation.tick(TimerId::Deposition);
    rig.simulation.start();
    QVERIFY(!rig.simulation.animating());
    rig.simulation.tick(TimerId::Deposition); // a tick already on its way
    QCOMPARE(rig.surface().image(), initialPicture);
    QCOMPARE(digest(rig.folder.file(u"1TISOU.BMP"_s)), initial);
    // The next deposition starts from scratch.
    QCOMPARE(rig.simulation.perform(EventCode::Deposition), 45);
    // 282 - 45 = 237, and 5 + 3 = 8 layers. Progress left over from the ten abandoned ticks would
    // show as a different tick count, ground row or layer count.
    QCOMPARE(rig.state().surfaceTop, 237);
    QCOMPARE(rig.state().layerCount, 8);
    QCOMPARE(snapshotSteps(rig), QList<int>({1, 2}));
}

// Whichever operation animates, its last tick ends the step alike: its timer
// stops, its phase and counters are back at 0, the creature moves (again,
// where it stood still), the snapshot is written and the buttons come back.
// A tick still on its way afterwards changes nothing.
void LessonTest::everyAnimationEndsTheSameWay_data() {
    using enum EventCode;
    // The steps in this column put the section into a state where the operation is accepted:
    // subsidence and erosion are tried after an uplift, the others straight from the start
    // section.
    QTest::addColumn<QList<EventCode>>("before");
    QTest::addColumn<EventCode>("code");
    QTest::addColumn<bool>("creatureStandsStill");
    QTest::newRow("deposition") << QList<EventCode>{} << Deposition << false;
    QTest::newRow("uplift") << QList<EventCode>{} << Uplift << true;
    QTest::newRow("subsidence") << QList<EventCode>{Uplift} << Subsidence << true;
    QTest::newRow("erosion") << QList<EventCode>{Uplift} << Erosion << false;
    QTest::newRow("fault") << QList<EventCode>{} << Fault << true;
    QTest::newRow("fold") << QList<EventCode>{} << Fold << true;
    QTest::newRow("volcanic ash") << QList<EventCode>{} << VolcanicAsh << true;
    QTest::newRow("lava intrusion") << QList<EventCode>{} << LavaIntrusion << true;
}

void LessonTest::everyAnimationEndsTheSameWay() {
    QFETCH(QList<EventCode>, before);
    QFETCH(EventCode, code);
    QFETCH(bool, creatureStandsStill);
    Rig rig;
    rig.simulation.start();
    QVERIFY(test::performAll(rig.simulation, before));
    const TimerBank& timers = rig.lesson().timers();
    // running() alone can't tell a timer left running from one that was stopped and started again.
    // The number of starts can.
    const unsigned creatureStarts = timers.starts(TimerId::Creature);
    const TimerId timer = rig.simulation.operation(code).timer();

    rig.simulation.command(code);
    QCOMPARE(timers.running(TimerId::Creature), !creatureStandsStill);
    int ticks = 0;
    // The limit turns an animation that never stops its timer into a failed check after the loop
    // instead of a test that hangs.
    while (timers.running(timer) && ticks < Simulation::tickLimit) {
        QVERIFY(!rig.lesson().buttonsEnabled());
        QCOMPARE(timers.starts(TimerId::Creature), creatureStarts);
        rig.simulation.tick(timer);
        ++ticks;
    }
    QVERIFY(ticks > 0 && ticks < Simulation::tickLimit);

    const int step = rig.lesson().stepCount();
    QVERIFY(rig.simulation.operation(code).atRest());
    QVERIFY(!rig.simulation.animating());
    QVERIFY(timers.running(TimerId::Creature));
    // One more start where the creature stood still, none where it kept moving. A second start
    // would mean that the step was ended twice.
    QCOMPARE(timers.starts(TimerId::Creature), creatureStarts + (creatureStandsStill ? 1 : 0));
    QVERIFY(rig.lesson().buttonsEnabled());
    QVERIFY(snapshotSteps(rig).contains(step));
    const Picture shown = rig.surface().image();
    // Simulates a tick that was already queued when the timer stopped. Picture, step count and
    // creature starts must stay as they were, or the step would be finished again.
    rig.simulation.tick(timer);
    QCOMPARE(rig.surface().image(), shown);
    QCOMPARE(rig.lesson().stepCount(), step);
    QCOMPARE(timers.starts(TimerId::Creature), creatureStarts + (creatureStandsStill ? 1 : 0));
}

// Sound is off at first, so the first START is silent. After the toggle one START gives one chime,
// and after the second toggle the count stays at 1.
void LessonTest::chimePlaysOnlyWithSoundOn() {
    Rig rig;
    rig.simulation.start();
    QVERIFY(rig.effects.sounds.isEmpty());
    rig.simulation.toggleSound();
    rig.simulation.start();
    QCOMPARE(rig.effects.sounds, QStringList{u"chime01.wav"_s});
    // The chime is requested without waiting for it to finish, so START does not hold up the
    // lesson.
    QCOMPARE(rig.effects.waits, QList<bool>{false});
    rig.simulation.toggleSound();
    QVERIFY(!rig.lesson().soundOn());
    rig.simulation.start();
    QCOMPARE(rig.effects.sounds.size(), 1);
}

// Each pair of rows moves one value across its limit while the other two stay well inside: 15
// steps, ground at row 132 or 23 layers is enough on its own. Rows count downwards, so a smaller
// top means higher ground.
void LessonTest::endRuleLimits_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("layers");
    QTest::addColumn<bool>("ends");
    QTest::newRow("14 steps") << 14 << 282 << 5 << false;
    QTest::newRow("15 steps") << 15 << 282 << 5 << true;
    QTest::newRow("ground at row 133") << 3 << 133 << 5 << false;
    QTest::newRow("ground at row 132") << 3 << 132 << 5 << true;
    QTest::newRow("22 layers") << 3 << 282 << 22 << false;
    QTest::newRow("23 layers") << 3 << 282 << 23 << true;
}

void LessonTest::endRuleLimits() {
    QFETCH(int, steps);
    QFETCH(int, top);
    QFETCH(int, layers);
    QFETCH(bool, ends);
    Rig rig;
    rig.simulation.start();
    // Recording without finishing is enough to raise the count from the 1 that START leaves. For
    // steps = 15 the loop runs 14 times.
    while (rig.lesson().stepCount() < steps)
        rig.lesson().recordStep(EventCode::Deposition);
    rig.state().surfaceTop = qint16(top);
    rig.state().layerCount = qint16(layers);
    // Called directly, so the result depends on the three values just set and not on what an
    // operation would add to them.
    rig.lesson().checkLessonEnd();
    QCOMPARE(rig.lesson().lessonEnded(), ends);
    QCOMPARE(rig.lesson().buttonsEnabled(), !ends);
    QCOMPARE(toQString(rig.lesson().explanation()), ends ? endMessage : depositionSentence);
}

void LessonTest::refusedOperationNeverEndsTheLesson() {
    Rig rig;
    rig.simulation.start();
    // 30 layers is past the limit of 23, so the end rule would apply if it were checked. Being on
    // land makes the deposition refused, and a refusal must come back before that check and before
    // a step is recorded.
    rig.state().layerCount = 30;
    rig.state().onLand = 1;
    rig.simulation.command(EventCode::Deposition);
    QCOMPARE(rig.effects.cautions, QStringList{u"陸上では堆積は起こりません"_s});
    QVERIFY(!rig.lesson().lessonEnded());
    QVERIFY(rig.lesson().buttonsEnabled());
    QCOMPARE(rig.lesson().stepCount(), 1);
}

void LessonTest::fifteenthStepIsDrawnAndSavedThenButtonsStayDisabled() {
    Rig rig;
    rig.simulation.start();
    for (int n = 2; n <= 14; ++n)
        quickStep(rig, EventCode::Deposition);
    rig.simulation.command(EventCode::Deposition);
    // The lesson counts as ended as soon as the command is accepted, before the first tick. The
    // animation must still play its 45 ticks and save its picture, and its last tick must not
    // enable the buttons again.
    QVERIFY(rig.lesson().lessonEnded());
    QCOMPARE(toQString(rig.lesson().explanation()), endMessage);
    QCOMPARE(rig.simulation.runToEnd(TimerId::Deposition), 45);
    QVERIFY(!rig.lesson().buttonsEnabled());
    QCOMPARE(snapshotSteps(rig), range(1, 15));
    const auto saved = readBitmap(toUtf8(rig.folder.file(u"15TISOU.BMP"_s)), {357, 357});
    QVERIFY(saved.has_value());
    // quickStep() left the state at row 282 and 5 layers, so the real deposition ends at row 282 -
    // 45 = 237 with layer 8 on top. Finding that colour in the file proves the finished drawing
    // was saved.
    QCOMPARE(saved->pixel(0, 237), rig.lesson().colours().layer(8));
    rig.simulation.stepBack();
    QCOMPARE(rig.lesson().stepCount(), 15); // disabled with the rest
}

// The picture shown after the snapshot is a copy of the one drawn; only the
// rows the step drew on last are to be repainted, and the file holds them.
void LessonTest::savedPictureIsShownWithoutRepaintingItWhole() {
    Rig rig;
    rig.simulation.start();
    // Taking the changed area also resets it. Without this call the area marked by START would be
    // mixed with that of the step.
    rig.surface().takeChanged();
    quickStep(rig, EventCode::Deposition);
    // Step 2 draws its mark on row 2, so the area is one row high. A larger area would mean that
    // saving had marked the picture as changed.
    QCOMPARE(toQRect(rig.surface().takeChanged()), QRect(0, 2, Surface::size, 1));
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    QCOMPARE(*readBitmap(toUtf8(rig.folder.file(u"2TISOU.BMP"_s)), {357, 357}),
             rig.surface().image());
    rig.simulation.stepBack();
    // A step back replaces the whole picture, so here the full area has to be repainted.
    QCOMPARE(toQRect(rig.surface().takeChanged()), QRect(0, 0, Surface::size, Surface::size));
}

void LessonTest::snapshotOfStepTenHasTwoDigitName() {
    Rig rig;
    rig.simulation.start();
    for (int n = 2; n <= 10; ++n)
        quickStep(rig, EventCode::Deposition);
    QCOMPARE(snapshotSteps(rig), range(1, 10));
    // The number is written as it is, so names grow from one digit to two at this step and nothing
    // may rely on their length.
    QVERIFY(QFile::exists(rig.folder.file(u"10TISOU.BMP"_s)));
    const auto saved = readBitmap(toUtf8(rig.folder.file(u"10TISOU.BMP"_s)), {357, 357});
    QVERIFY(saved.has_value());
    QCOMPARE(*saved, rig.surface().image());
}

// The picture saved at the last tick stays as saved while the next step
// draws on: its file, and the step back, show it without the next step's
// drawing.
void LessonTest::nextStepLeavesTheSavedPictureAsItWas() {
    Rig rig;
    rig.simulation.start();
    quickStep(rig, EventCode::Deposition);
    const Picture second = rig.surface().image();
    // copy() gives the image pixels of its own. If the next step drew into memory shared with the
    // saved picture, comparing that picture with this copy would show it.
    const QImage secondShown = toQImage(second).copy();
    quickStep(rig, EventCode::Deposition);
    const Picture third = rig.surface().image();
    // Makes sure that the third step did change something. Otherwise the comparisons below would
    // hold even if the pictures were shared.
    QVERIFY(third != second);
    QCOMPARE(toQImage(second), secondShown);
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    QCOMPARE(*readBitmap(toUtf8(rig.folder.file(u"2TISOU.BMP"_s)), {357, 357}), second);
    QCOMPARE(*readBitmap(toUtf8(rig.folder.file(u"3TISOU.BMP"_s)), {357, 357}), third);
    rig.simulation.stepBack();
    QCOMPARE(rig.surface().image(), second);
}

// Going back and forth, each step back shows the step before and each step
// done again is saved anew, its file holding what it drew.
void LessonTest::backAndForthShowsAndSavesEveryStep() {
    Rig rig;
    rig.simulation.start();
    quickStep(rig, EventCode::Deposition);
    const Picture second = rig.surface().image();
    for (int round = 0; round < 5; ++round) {
        // Gives step 3 a different picture from round to round. With the same drawing each time, a
        // stale file from the round before would pass as the new one.
        rig.surface().fillBox(0, 100, round, 110, rgb(0, 40 * round, 0));
        quickStep(rig, EventCode::Deposition);
        const Picture third = rig.surface().image();
        QVERIFY(rig.lesson().snapshots().waitForWrites());
        QCOMPARE(*readBitmap(toUtf8(rig.folder.file(u"3TISOU.BMP"_s)), {357, 357}), third);
        rig.simulation.stepBack();
        QCOMPARE(rig.surface().image(), second);
        // The step back has removed the file of step 3, so the next round's file must be a new
        // one.
        QCOMPARE(snapshotSteps(rig), range(1, 2));
    }
}

void LessonTest::failedSnapshotWriteKeepsThePictureForStepBack() {
    Rig rig;
    rig.simulation.start();
    quickStep(rig, EventCode::Deposition);
    // A folder where the file should go makes every write of step 3 fail.
    QVERIFY(QDir(rig.folder.path()).mkdir(u"3TISOU.BMP"_s));
    quickStep(rig, EventCode::Deposition);
    const Picture third = rig.surface().image();
    // Confirms that the picture kept for the comparison carries the mark of step 3: row 3, red 3 *
    // 10 = 30.
    QCOMPARE(third.pixel(0, 3), rgb(30, 0, 0));
    quickStep(rig, EventCode::Deposition);
    // Goes from step 4 to step 3, whose file could not be written. The picture has to come from
    // memory.
    rig.simulation.stepBack();
    QCOMPARE(rig.surface().image(), third);
}

void LessonTest::damagedSnapshotFallsBackOnThePictureThePupilSaw() {
    Rig rig;
    rig.simulation.start();
    quickStep(rig, EventCode::Deposition);
    const Picture second = rig.surface().image();
    quickStep(rig, EventCode::Deposition);
    // The write must be complete before the file is cut short, or the writer could put the good
    // picture back over the damage.
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    QFile file(rig.folder.file(u"2TISOU.BMP"_s));
    // 1000 bytes can't hold 357 rows of pixels, so reading the file back must fail and the step
    // back to 2 has to use the picture kept in memory.
    QVERIFY(file.resize(1000));
    rig.simulation.stepBack();
    QCOMPARE(rig.surface().image(), second);
}

void LessonTest::missingInitialSectionIsRebuiltFromTheColourTable() {
    Rig rig;
    // Read before the file is removed, as the rebuilt section is compared with it pixel for pixel.
    const auto delivered = readBitmap(toUtf8(rig.folder.file(u"1TISOU.BMP"_s)), {357, 357});
    QVERIFY(QFile::remove(rig.folder.file(u"1TISOU.BMP"_s)));
    rig.simulation.start();
    QCOMPARE(rig.surface().image(), *delivered);
    QCOMPARE(rig.simulation.perform(EventCode::Deposition), 45);
    // The rebuilt section lives in memory. Neither START nor the following step writes it to the
    // folder in place of the missing file.
    QVERIFY(!QFile::exists(rig.folder.file(u"1TISOU.BMP"_s)));
}

// As the web edition runs it: no program folder, no snapshot folder, and no
// thread but the caller's. The section is built from the colours and every
// step back is shown from memory.
void LessonTest::lessonWithoutFoldersKeepsEveryStepWithoutAThread() {
    // Linux lists one directory per thread here. The entries for the folder itself and its parent
    // are counted too, but they are in both numbers and cancel out when counts are compared.
    const auto threads = [] { return QDir(u"/proc/self/task"_s).entryList(QDir::Dirs).size(); };
    const qsizetype before = threads();
    RecordingEffects effects;
    Simulation simulation(effects, std::string(), std::string());
    simulation.start();
    QList<Picture> seen{simulation.lesson().surface().image()};
    for (EventCode code : {EventCode::Fold, EventCode::Uplift, EventCode::Erosion}) {
        QVERIFY(simulation.perform(code) > 0);
        seen.append(simulation.lesson().surface().image());
    }
    QCOMPARE(threads(), before);
    // seen[0] is step 1, so step k is at index k - 1. Stepping back from n shows step n - 1, at
    // index n - 2: from 4 that is seen[2], the picture after the uplift.
    for (int n = 4; n > 1; --n) {
        simulation.stepBack();
        QCOMPARE(simulation.lesson().surface().image(), seen[n - 2]);
    }
    QVERIFY(!QFile::exists(u"2TISOU.BMP"_s));
    // The delivered section and a lesson with files, which has its writer.
    Rig rig;
    rig.simulation.start();
    // The section built from the colours must equal the one read from the delivered file, so a
    // lesson looks the same with or without folders.
    QCOMPARE(seen[0], rig.surface().image());
    QVERIFY(rig.simulation.perform(EventCode::Fold) > 0);
    // Gives the earlier check its meaning: the same count rises by one as soon as a lesson has a
    // folder to write to, so the counting does notice the writer.
    QCOMPARE(threads(), before + 1);
}

void LessonTest::stepBackFromTenLoadsStepNine() {
    Rig rig;
    rig.simulation.toggleSound();
    rig.simulation.start();
    for (int n = 2; n <= 10; ++n)
        quickStep(rig, EventCode::Deposition);
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    const auto ninth = readBitmap(toUtf8(rig.folder.file(u"9TISOU.BMP"_s)), {357, 357});
    // Drops the chime from START, so that the list checked below holds just the sound of the step
    // back.
    rig.effects.clear();
    rig.simulation.stepBack();
    QCOMPARE(snapshotSteps(rig), range(1, 9));
    QCOMPARE(rig.surface().image(), *ninth);
    QCOMPARE(rig.lesson().pastEvents().lines().size(), 9);
    QCOMPARE(rig.lesson().stepEvent(10), EventCode::None);
    QCOMPARE(rig.effects.sounds, QStringList{u"boyon.wav"_s});
}

// Uses a real deposition, which changes the state as well as the picture: the ground goes from 282
// to 237 and the layers from 5 to 8, and the step back must undo both.
void LessonTest::stepBackFromTwoReturnsToTheInitialSection() {
    Rig rig;
    rig.simulation.start();
    const Picture initial = rig.surface().image();
    QCOMPARE(rig.simulation.perform(EventCode::Deposition), 45);
    rig.simulation.stepBack();
    QCOMPARE(rig.surface().image(), initial);
    QCOMPARE(rig.state().surfaceTop, 282);
    QCOMPARE(rig.state().surfaceBottom, 282);
    QCOMPARE(rig.state().layerCount, 5);
    QCOMPARE(rig.state().faultRun, 0);
    QCOMPARE(rig.state().foldRun, 0);
    QCOMPARE(toQString(rig.lesson().explanation()), depositionSentence);
}

void LessonTest::stepBackOverUpliftReturnsToTheSea() {
    Rig rig;
    rig.simulation.start();
    // The uplift is recorded without its animation, and the land state it would leave is set by
    // hand below. The step back has to turn each of these values round again, including the crow.
    rig.lesson().recordStep(EventCode::Uplift);
    rig.state().onLand = 1;
    rig.state().underSea = 0;
    rig.state().mediumColour = sky;
    rig.lesson().icons().load(IconAnimation::Creature::Crow);
    rig.lesson().finishStep();
    rig.simulation.stepBack();
    QCOMPARE(rig.state().mediumColour, seaWater);
    QCOMPARE(rig.state().onLand, 0);
    QCOMPARE(rig.state().underSea, 1);
    QCOMPARE(toQString(rig.lesson().icons().frameFile(IconAnimation::Frame::First)),
             u"サカナ１.ICO"_s);
    QCOMPARE(toQString(rig.lesson().icons().frameFile(IconAnimation::Frame::Second)),
             u"サカナ２.ICO"_s);
    // Deposition is refused on land, so the absence of a caution shows that the restored sea state
    // is the one the operations go by.
    rig.simulation.command(EventCode::Deposition);
    QVERIFY(rig.effects.cautions.isEmpty());
}

// Undoing a subsidence must lead to land, the state before it. Sky, land flags and crow are not
// set by the test itself, so they have to come from the lesson's own handling.
void LessonTest::stepBackOverSubsidenceReturnsToLand() {
    Rig rig;
    rig.simulation.start();
    rig.lesson().recordStep(EventCode::Uplift);
    rig.lesson().finishStep();
    rig.lesson().recordStep(EventCode::Subsidence);
    rig.lesson().finishStep();
    rig.simulation.stepBack();
    QCOMPARE(rig.state().mediumColour, sky);
    QCOMPARE(rig.state().onLand, 1);
    QCOMPARE(rig.state().underSea, 0);
    QCOMPARE(toQString(rig.lesson().icons().frameFile(IconAnimation::Frame::First)),
             u"カラス１.ICO"_s);
    QCOMPARE(toQString(rig.lesson().icons().frameFile(IconAnimation::Frame::Second)),
             u"カラス２.ICO"_s);
}

// Step 1 is the initial section and has nothing before it. Sound is switched on so that silence
// proves the call had no effect, and the chime from START is cleared first.
void LessonTest::stepBackAtStepOneDoesNothing() {
    Rig rig;
    rig.simulation.toggleSound();
    rig.simulation.start();
    rig.effects.clear();
    const SectionState before = rig.state();
    rig.simulation.stepBack();
    QCOMPARE(rig.state(), before);
    QCOMPARE(rig.lesson().stepCount(), 1);
    QVERIFY(rig.effects.sounds.isEmpty());
}

// Fault (2), uplift (3), fold (4), step back: the runs come from the history
// of step 3, which holds none, so both are 0 although a fault came before.
// The file of the step just ended may still be being written when the step
// back, START, EXIT or closing removes it: it must not appear afterwards.
void LessonTest::filesGoneRightAfterTheLastTickStayGone_data() {
    // START is step 1, deposition 2 and fold 3. A step back removes the file of step 3 alone,
    // while START, EXIT and closing remove 2 and 3 and leave the initial section.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("left");
    QTest::newRow("step back") << u"back"_s << QList<int>{1, 2};
    QTest::newRow("START") << u"start"_s << QList<int>{1};
    QTest::newRow("EXIT") << u"exit"_s << QList<int>{1};
    QTest::newRow("close") << u"close"_s << QList<int>{1};
}

void LessonTest::filesGoneRightAfterTheLastTickStayGone() {
    QFETCH(QString, how);
    QFETCH(QList<int>, left);
    // Whether the write is still under way depends on thread timing, so the case is repeated with
    // a new folder each time to give a late file more chances to appear.
    for (int round = 0; round < 3; ++round) {
        Rig rig;
        rig.simulation.start();
        QVERIFY(test::performAll(rig.simulation, {EventCode::Deposition, EventCode::Fold}));
        if (how == u"back"_s)
            rig.simulation.stepBack();
        else if (how == u"start"_s)
            rig.simulation.start();
        else if (how == u"exit"_s)
            rig.simulation.exitProgram();
        else
            rig.simulation.closeProgram();
        // snapshotSteps() waits for outstanding writes before it looks, so a file written after
        // its removal would be found here.
        QCOMPARE(snapshotSteps(rig), left);
    }
}

void LessonTest::stepBackTakesFaultAndFoldRunsFromTheHistory() {
    Rig rig;
    rig.simulation.start();
    // A reference to the lesson's own history, indexed by step number: entry 2 belongs to the
    // fault and entry 4 to the fold. The test sets the current runs and these entries together.
    StepHistory& h = rig.lesson().history();
    rig.lesson().recordStep(EventCode::Fault);
    rig.state().faultRun = 1;
    h.faultRun[2] = 1;
    rig.lesson().finishStep();
    rig.lesson().recordStep(EventCode::Uplift);
    rig.lesson().finishStep();
    rig.lesson().recordStep(EventCode::Fold);
    rig.state().foldRun = 1;
    h.foldRun[4] = 1;
    rig.lesson().finishStep();
    rig.simulation.stepBack();
    QCOMPARE(rig.state().faultRun, 0);
    QCOMPARE(rig.state().foldRun, 0);
    // The entry of the step taken back is cleared as well, so that a different step 4 does not
    // inherit a fold run.
    QCOMPARE(h.foldRun[4], 0);
    rig.simulation.stepBack();
    // The second step back lands on step 2, whose entry holds 1. The run returns to 1, which shows
    // that it is read from the history and not simply set to 0.
    QCOMPARE(rig.state().faultRun, 1);
}

void LessonTest::creatureCrossesFromRightToLeftAndWraps() {
    Rig rig;
    rig.simulation.start();
    const IconAnimation& icons = rig.lesson().icons();
    QVERIFY(!icons.visible(IconAnimation::Frame::First) &&
            !icons.visible(IconAnimation::Frame::Second));
    QList<int> lefts;
    for (int i = 0; i < 40; ++i) {
        rig.simulation.tick(TimerId::Creature);
        lefts.append(icons.left());
        // The two frames take turns, so exactly one is visible after each tick: the first on even
        // i, the second on odd i.
        QCOMPARE(icons.visible(IconAnimation::Frame::First), i % 2 == 0);
        QCOMPARE(icons.visible(IconAnimation::Frame::Second), i % 2 == 1);
    }
    // The left edge after tick i is 342 - 10 * i, so i = 37 gives 342 - 370 = -28. The next tick
    // does not go on to -38 but back to 352 at the right, and the crossing repeats every 38 ticks.
    QCOMPARE(lefts.first(), 342);
    QCOMPARE(lefts[1], 332);
    QCOMPARE(lefts[37], -28);
    QCOMPARE(lefts[38], 352);
    QCOMPARE(lefts[39], 342);
}

void LessonTest::laterStartDoesNotMoveTheCreatureBack() {
    Rig rig;
    rig.simulation.start();
    for (int i = 0; i < 5; ++i)
        rig.simulation.tick(TimerId::Creature);
    const bool visible = rig.lesson().icons().visible(IconAnimation::Frame::First);
    rig.simulation.start();
    // Five ticks of 10 from 352 give 302. START keeps both this position and the frame on show, so
    // the creature does not jump when a lesson is restarted.
    QCOMPARE(rig.lesson().icons().left(), 302);
    QCOMPARE(rig.lesson().icons().visible(IconAnimation::Frame::First), visible);
    // Deposition leaves the creature swimming.
    rig.simulation.command(EventCode::Deposition);
    QVERIFY(rig.lesson().timers().running(TimerId::Creature));
}

// An application object without a GUI is enough, as no test opens a window: ticks are given by
// hand, and sounds and cautions are recorded instead of played or shown.
QTEST_GUILESS_MAIN(LessonTest)
#include "tst_lesson.moc"
