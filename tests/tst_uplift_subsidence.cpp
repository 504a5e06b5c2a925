// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"
#include "subsidence.h"
#include "test_support.h"
#include "uplift.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using test::Pixels;
using test::Rig;
using test::rock;

namespace {

// Drives whole uplift and subsidence steps through a Simulation and checks the picture, the
// section's flags, the sound, the creature and the lesson's end. Tests that need only the result
// call perform, which runs a step to its end and returns its tick count; those that look inside an
// animation call command and then hand out ticks themselves. Sound is off after construction, so
// set-up steps run silently and toggleSound comes just before the step under test. Subsidence
// needs land, so its cases run an uplift first.
constexpr QRgb entry5 = rgb(255, 100, 100);

// Notes the lesson as it is whenever a sound starts.
class ProbeEffects final : public Effects {
public:
    // The state is held by value, so a moment keeps the flags as they stood when the sound began,
    // whatever later ticks do to the lesson.
    struct Moment {
        QString file;
        SectionState state;
        int steps;
        bool animating;
        bool ended;
    };

    // Called from inside the command that starts the sound, so what it reads shows which parts of
    // that command were already done. Only the file name is kept, which leaves the scratch
    // folder's path out of the comparisons.
    void playSound(const std::string& path, bool) override {
        moments.append({QFileInfo(toQString(path)).fileName(), simulation->lesson().state(),
                        simulation->lesson().stepCount(), simulation->animating(),
                        simulation->lesson().lessonEnded()});
    }
    void caution(const std::string&) override {}

    // Must be set before the first sound, for playSound dereferences it unchecked. It can't be a
    // constructor argument because the Simulation itself is built from the probe.
    const Simulation* simulation = nullptr;
    QList<Moment> moments;
};

// Alternates uplift and subsidence from step 2 to `lastStep`.
void alternate(Simulation& simulation, int lastStep) {
    // START counts as step 1, and even steps lift while odd ones sink. An odd lastStep therefore
    // leaves the section under the sea: with 13, step 12 is an uplift and step 13 a subsidence.
    for (int step = 2; step <= lastStep; ++step)
        simulation.perform(step % 2 == 0 ? EventCode::Uplift : EventCode::Subsidence);
}

} // namespace

// Lets the data tables store an EventCode in a column and QFETCH read it back. The macro has to
// stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(EventCode)

class UpliftSubsidenceTest : public QObject {
    Q_OBJECT
private slots:
    void mediumIsRepaintedRowByRow_data();
    void mediumIsRepaintedRowByRow();
    void upliftThenSubsidenceGivesBackTheStartPicture();
    void hollowsAreFloodedBeforeTheWaterClimbs();
    void flagsChangeAtTheCommandAndTheMediumAtTheEnd_data();
    void flagsChangeAtTheCommandAndTheMediumAtTheEnd();
    void creatureStandsAsideWhileTheSeaLevelMoves_data();
    void creatureStandsAsideWhileTheSeaLevelMoves();
    void fifteenthStepIsCompletedAndTheLessonEnds_data();
    void fifteenthStepIsCompletedAndTheLessonEnds();
};

void UpliftSubsidenceTest::mediumIsRepaintedRowByRow_data() {
    QTest::addColumn<bool>("relief");
    QTest::addColumn<EventCode>("code");
    // The number perform must return. Uplift of the START floor paints rows 0 to 281, one a tick,
    // which makes 282.
    QTest::addColumn<int>("ticks");
    // Each entry is x, y and the colour expected there. The picture is 357 wide, so x 0 and 356
    // test both ends of a row, and pairs such as (150, 217) sky and (150, 218) rock pin the exact
    // boundary.
    QTest::addColumn<Pixels>("pixels");

    // Rows 0 to 281 turn to sky; the surface row keeps its layer colour.
    QTest::newRow("uplift of the START floor")
        << false << EventCode::Uplift << 282
        << Pixels{{0, 0, sky}, {356, 0, sky}, {0, 281, sky}, {356, 281, sky}, {100, 282, entry5}};
    // The relief: a hill at x 100-199 from row 217, a terrace at x 200-299
    // from row 237, rock across from row 257. Rows 0 to 217 across the whole
    // width, the hill's top row included; below it only the water of the
    // hollows, down to row 256.
    QTest::newRow("uplift of the relief 217/257")
        << true << EventCode::Uplift << 256
        << Pixels{{150, 217, sky}, {150, 218, rock}, {50, 218, sky},
                  {250, 236, sky}, {250, 237, rock}, {0, 256, sky},
                  {356, 256, sky}, {150, 256, rock}, {50, 257, rock}};
    // T + 1 ticks: the last line lies one row above the picture.
    QTest::newRow("subsidence of the START floor")
        << false << EventCode::Subsidence << 283
        << Pixels{{0, 0, seaWater}, {356, 0, seaWater}, {0, 281, seaWater}, {100, 282, entry5}};
    // B + 1 ticks: the sky in rows 257 up to 217, then rows 216 up to -1.
    QTest::newRow("subsidence of the relief 217/257")
        << true << EventCode::Subsidence << 258
        << Pixels{{0, 256, seaWater},  {356, 256, seaWater}, {250, 236, seaWater},
                  {250, 237, rock},    {150, 218, rock},     {150, 217, seaWater},
                  {50, 216, seaWater}, {50, 0, seaWater},    {50, 257, rock}};
}

void UpliftSubsidenceTest::mediumIsRepaintedRowByRow() {
    QFETCH(bool, relief);
    QFETCH(EventCode, code);
    QFETCH(int, ticks);
    QFETCH(Pixels, pixels);

    Rig rig;
    rig.simulation.start();
    if (relief)
        test::drawRelief(rig);
    if (code == EventCode::Subsidence)
        rig.simulation.perform(EventCode::Uplift);
    // Sound comes on only after the set-up uplift, and the record is cleared, so the list compared
    // below holds the sounds of the tested step alone.
    rig.simulation.toggleSound();
    rig.effects.clear();
    // Taken after the relief and the set-up uplift: the step may change medium and flags, but must
    // leave the ground's rows and the layer count as they are here.
    const SectionState before = rig.state();

    QCOMPARE(rig.simulation.perform(code), ticks);

    const bool land = code == EventCode::Uplift;
    QCOMPARE(rig.state().mediumColour, land ? sky : seaWater);
    QCOMPARE(rig.state().onLand, land ? 1 : 0);
    QCOMPARE(rig.state().underSea, land ? 0 : 1);
    QCOMPARE(rig.state().surfaceTop, before.surfaceTop);
    QCOMPARE(rig.state().surfaceBottom, before.surfaceBottom);
    QCOMPARE(rig.state().layerCount, before.layerCount);
    QCOMPARE(rig.effects.sounds, QStringList{u"awa.wav"_s});
    // An empty answer means that all listed pixels match; otherwise the text names the wrong one
    // and becomes the failure message.
    const QString wrongPixel = test::checkPixels(rig.surface(), pixels);
    QVERIFY2(wrongPixel.isEmpty(), qPrintable(wrongPixel));
    // Both operations are checked, since in the subsidence rows the set-up uplift must have come
    // to rest as well.
    QVERIFY(rig.simulation.operation(EventCode::Uplift).atRest());
    QVERIFY(rig.simulation.operation(EventCode::Subsidence).atRest());
    QVERIFY(rig.lesson().buttonsEnabled());
}

void UpliftSubsidenceTest::upliftThenSubsidenceGivesBackTheStartPicture() {
    Rig rig;
    rig.simulation.start();
    const Picture start = rig.surface().image();
    rig.simulation.perform(EventCode::Uplift);
    rig.simulation.perform(EventCode::Subsidence);
    // Compares the whole picture, so a stray pixel that the lists of the test above don't name
    // shows up here.
    QCOMPARE(rig.surface().image(), start);
}

// In the tick that floods the top row of the hollows, row T, the water also
// climbs into row T - 1; the pixel tests still compare against the sky.
void UpliftSubsidenceTest::hollowsAreFloodedBeforeTheWaterClimbs() {
    Rig rig;
    rig.simulation.start();
    test::drawRelief(rig);
    rig.simulation.perform(EventCode::Uplift);
    rig.simulation.command(EventCode::Subsidence);
    // One row a tick from row 257 upwards: 40 ticks reach row 218, so row 217 is still sky at x
    // 50, where the rock starts only at row 257.
    for (int i = 0; i < 40; ++i)
        rig.simulation.tick(TimerId::Subsidence);
    QCOMPARE(rig.surface().pixel(50, 218), seaWater);
    QCOMPARE(rig.surface().pixel(50, 217), sky);
    rig.simulation.tick(TimerId::Subsidence);
    QCOMPARE(rig.surface().pixel(50, 217), seaWater);
    QCOMPARE(rig.surface().pixel(50, 216), seaWater);
    QCOMPARE(rig.surface().pixel(50, 215), sky);
    QCOMPARE(rig.state().mediumColour, sky);
    // The relief takes 258 ticks in all and 41 are spent, which leaves 217: rows 215 up to -1.
    QCOMPARE(rig.simulation.runToEnd(TimerId::Subsidence), 217);
}

void UpliftSubsidenceTest::flagsChangeAtTheCommandAndTheMediumAtTheEnd_data() {
    QTest::addColumn<EventCode>("code");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<bool>("ending");
    QTest::newRow("uplift") << EventCode::Uplift << u"  3：隆起"_s
                            << u"海水面が下がり地上にでてきました。"_s << false;
    QTest::newRow("subsidence") << EventCode::Subsidence << u"  3：沈降"_s
                                << u"海水面が上昇し海底に沈みました。"_s << false;
    // The list line stays that of an ordinary uplift; only the explanation gives way to the
    // closing text.
    QTest::newRow("uplift that ends the lesson")
        << EventCode::Uplift << u"  3：隆起"_s << u"おしまい。STARTしなおして下さい。"_s << true;
}

// The step is in the list and the history, and the flags are set, from the
// command on; the picture's medium changes only with the last row. "awa.wav"
// starts once, after the end rule and the flags.
void UpliftSubsidenceTest::flagsChangeAtTheCommandAndTheMediumAtTheEnd() {
    QFETCH(EventCode, code);
    QFETCH(QString, line);
    QFETCH(QString, explanation);
    QFETCH(bool, ending);

    // Folder and probe are declared before the simulation, so they are destroyed after it and
    // outlive its use of them.
    ScratchProgramFolder folder;
    ProbeEffects probe;
    Simulation simulation(probe, toUtf8(folder.path()), toUtf8(folder.path()));
    probe.simulation = &simulation;
    Lesson& lesson = simulation.lesson();
    simulation.start();
    // Step 2 brings the section to where step 3 may run.
    simulation.perform(code == EventCode::Uplift ? EventCode::Deposition : EventCode::Uplift);
    // Switched on after step 2, which in the subsidence row is an uplift with a sound of its own.
    // Earlier, that sound would add a second moment and break the count of 1 below.
    simulation.toggleSound();
    if (ending)
        lesson.state().layerCount = 23;
    const SectionState before = lesson.state();
    const QRgb newMedium = code == EventCode::Uplift ? sky : seaWater;
    const qint16 land = code == EventCode::Uplift ? 1 : 0;

    simulation.command(code);

    QCOMPARE(lesson.stepCount(), 3);
    QCOMPARE(toQString(lesson.pastEvents().lines().back()), line);
    QCOMPARE(lesson.history().stepEvent[3], qint16(code));
    // Slot 2 describes the section as it stood before step 3. In the ending row it must hold the
    // forced 23, so the command itself fills it, not the end of step 2.
    QCOMPARE(lesson.history().surfaceTop[2], before.surfaceTop);
    QCOMPARE(lesson.history().layerCount[2], before.layerCount);
    QCOMPARE(toQString(lesson.explanation()), explanation);
    QCOMPARE(lesson.state().onLand, land);
    QCOMPARE(lesson.state().underSea, 1 - land);
    QCOMPARE(lesson.state().mediumColour, before.mediumColour);
    QCOMPARE(probe.moments.size(), 1);
    QCOMPARE(probe.moments[0].file, u"awa.wav"_s);
    QCOMPARE(probe.moments[0].state.onLand, land);
    QCOMPARE(probe.moments[0].state.underSea, 1 - land);
    QCOMPARE(probe.moments[0].steps, 3);
    QVERIFY(probe.moments[0].animating);
    QCOMPARE(probe.moments[0].ended, ending);

    const TimerId timer = simulation.operation(code).timer();
    // The tick comes before the check because the last one both stops the timer and changes the
    // medium. The comparison in the loop thus covers every tick but the last.
    while (true) {
        simulation.tick(timer);
        if (!lesson.timers().running(timer))
            break;
        QVERIFY(lesson.state().mediumColour == before.mediumColour);
    }
    QCOMPARE(lesson.state().mediumColour, newMedium);
    // Still one moment: none of the ticks started the sound again.
    QCOMPARE(probe.moments.size(), 1);
}

void UpliftSubsidenceTest::creatureStandsAsideWhileTheSeaLevelMoves_data() {
    QTest::addColumn<EventCode>("code");
    QTest::addColumn<int>("creature");
    QTest::newRow("uplift brings the crow")
        << EventCode::Uplift << int(IconAnimation::Creature::Crow);
    QTest::newRow("subsidence brings the fish")
        << EventCode::Subsidence << int(IconAnimation::Creature::Fish);
}

// Hidden and standing still during the animation, the new creature appears
// in its first frame where the old one stopped, and moves on.
void UpliftSubsidenceTest::creatureStandsAsideWhileTheSeaLevelMoves() {
    QFETCH(EventCode, code);
    QFETCH(int, creature);

    Rig rig;
    rig.simulation.start();
    if (code == EventCode::Subsidence)
        rig.simulation.perform(EventCode::Uplift);
    // Moves the creature off its starting place; otherwise a creature put back at the start would
    // pass for one that stayed where it stopped.
    for (int i = 0; i < 3; ++i)
        rig.simulation.tick(TimerId::Creature);
    const IconAnimation& icons = rig.lesson().icons();
    const qint16 left = icons.left();
    const unsigned loads = icons.loads();

    rig.simulation.command(code);
    const TimerId timer = rig.simulation.operation(code).timer();
    // The START floor needs 282 or 283 ticks, so the animation is still running after 100.
    // Creature ticks are handed in as well, to show that they neither move nor reveal it while its
    // timer is stopped.
    for (int i = 0; i < 100; ++i) {
        rig.simulation.tick(timer);
        rig.simulation.tick(TimerId::Creature);
    }
    QVERIFY(!icons.visible(IconAnimation::Frame::First));
    QVERIFY(!icons.visible(IconAnimation::Frame::Second));
    QVERIFY(!rig.lesson().timers().running(TimerId::Creature));
    QCOMPARE(icons.left(), left);

    QVERIFY(rig.simulation.runToEnd(timer) > 0);
    QCOMPARE(int(icons.creature()), creature);
    // Exactly one more load: the new creature is fetched once, not on each tick.
    QCOMPARE(icons.loads(), loads + 1);
    QVERIFY(icons.visible(IconAnimation::Frame::First));
    QVERIFY(!icons.visible(IconAnimation::Frame::Second));
    QCOMPARE(icons.left(), left);
    QVERIFY(rig.lesson().timers().running(TimerId::Creature));

    rig.simulation.tick(TimerId::Creature);
    QVERIFY(!icons.visible(IconAnimation::Frame::First));
    QVERIFY(icons.visible(IconAnimation::Frame::Second));
    // One tick moves it 10 to the left, counted from the place where the old creature stopped.
    QCOMPARE(icons.left(), left - 10);
}

void UpliftSubsidenceTest::fifteenthStepIsCompletedAndTheLessonEnds_data() {
    QTest::addColumn<EventCode>("step14");
    QTest::addColumn<EventCode>("step15");
    // How often "awa.wav" starts in step 15: once for a change of sea level, not at all for
    // deposition or erosion.
    QTest::addColumn<int>("awaSounds");
    QTest::newRow("deposition") << EventCode::Deposition << EventCode::Deposition << 0;
    QTest::newRow("uplift") << EventCode::Deposition << EventCode::Uplift << 1;
    QTest::newRow("subsidence") << EventCode::Uplift << EventCode::Subsidence << 1;
    QTest::newRow("erosion") << EventCode::Uplift << EventCode::Erosion << 0;
}

// Step 15 ends the lesson in its command, yet is drawn to the end, saved and
// finished with its flags and sound; afterwards no button does anything.
void UpliftSubsidenceTest::fifteenthStepIsCompletedAndTheLessonEnds() {
    QFETCH(EventCode, step14);
    QFETCH(EventCode, step15);
    QFETCH(int, awaSounds);

    Rig rig;
    rig.simulation.start();
    // Ends with a subsidence, so the section lies under the sea. From there step 14 is a
    // deposition where step 15 needs the sea, or an uplift where it needs land.
    alternate(rig.simulation, 13);
    rig.simulation.perform(step14);
    QCOMPARE(rig.lesson().stepCount(), 14);
    // Step 14 must not end the lesson yet; this pins the limit to exactly 15.
    QVERIFY(rig.lesson().buttonsEnabled());
    rig.simulation.toggleSound();
    rig.effects.clear();

    rig.simulation.command(step15);
    QVERIFY(rig.lesson().lessonEnded());
    QVERIFY(!rig.lesson().buttonsEnabled());
    QCOMPARE(toQString(rig.lesson().explanation()), u"おしまい。STARTしなおして下さい。"_s);
    // Checked before the first tick, so the sound belongs to the command even though that command
    // has just ended the lesson.
    QCOMPARE(rig.effects.count(u"awa.wav"_s), awaSounds);
    if (step15 == EventCode::Uplift)
        QCOMPARE(rig.state().onLand, 1);
    if (step15 == EventCode::Subsidence)
        QCOMPARE(rig.state().underSea, 1);

    QVERIFY(rig.simulation.runToEnd(rig.simulation.operation(step15).timer()) > 0);
    // The snapshot has to be fully written before it is read back, or the comparison could meet a
    // missing or partial file.
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    const auto saved = readBitmap(toUtf8(rig.folder.file(u"15TISOU.BMP"_s)), {357, 357});
    QVERIFY(saved.has_value());
    QCOMPARE(*saved, rig.surface().image());
    QVERIFY(!rig.lesson().buttonsEnabled());
    QCOMPARE(toQString(rig.lesson().explanation()), u"おしまい。STARTしなおして下さい。"_s);

    for (int button = 1; button <= 9; ++button)
        rig.simulation.press(button);
    QCOMPARE(rig.lesson().stepCount(), 15);
    QVERIFY(!rig.simulation.animating());
    // No cautions: after the end the presses are ignored silently, not refused with a message.
    QVERIFY(rig.effects.cautions.isEmpty());
}

// Runs on a QCoreApplication without a display; pictures are compared as data in memory.
QTEST_GUILESS_MAIN(UpliftSubsidenceTest)
#include "tst_uplift_subsidence.moc"
