// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"
#include "deposition.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using test::Pixels;
using test::Rig;
using test::rock;

namespace {

// The expected colours are written out as plain values, so a changed colour in the drawing code
// shows up as a wrong pixel. entry5 is the top row of the floor after START, row 282; entries 6 to
// 8 are the layers of the first deposition, from the bottom up.
constexpr QRgb entry5 = rgb(255, 100, 100);
constexpr QRgb entry6 = rgb(100, 255, 100);
constexpr QRgb entry7 = rgb(255, 255, 100);
constexpr QRgb entry8 = rgb(255, 100, 255);
constexpr QRgb ashGrey = rgb(192, 192, 192);
constexpr QRgb orange = rgb(255, 180, 80);
constexpr QRgb lavender = rgb(180, 140, 255);
constexpr QRgb lowBand = rgb(80, 80, 255);
constexpr QRgb secondBand = rgb(255, 80, 80);

// A flat ash blanket in rows 263 to 282, recorded as the latest step, with
// the surface one row above it as the ash animation leaves it.
void layAsh(Rig& rig) {
    rig.lesson().recordStep(EventCode::VolcanicAsh);
    rig.surface().fillBox(0, 263, Surface::size - 1, 282, ashGrey);
    // After START the level 282 is the topmost solid row and the first layer begins at 281. Here
    // the level names a water row, so a deposition that took it as it stands would begin at 261
    // and leave a gap at row 262.
    rig.state().surfaceTop = 262;
    rig.state().surfaceBottom = 262;
}

enum class Floor { AfterStart, Relief, AfterAsh, NearTableEnd };

// The cases alter the lesson that start() has set up, so it runs before the switch. NearTableEnd
// changes nothing but the count: from 23 the next layers are 24, 25 and 26, on the same flat floor
// as AfterStart.
void prepareFloor(Rig& rig, Floor floor) {
    rig.simulation.start();
    switch (floor) {
    case Floor::AfterStart: break;
    case Floor::Relief: test::drawRelief(rig); break;
    case Floor::AfterAsh: layAsh(rig); break;
    case Floor::NearTableEnd: rig.state().layerCount = 23; break;
    }
}

enum class Setup { AfterStart, Uplifted, Subsided };

// The setups build on each other: Subsided goes through the uplift as well, because a subsidence
// straight after START is refused.
void prepare(Rig& rig, Setup setup) {
    rig.simulation.start();
    if (setup != Setup::AfterStart)
        rig.simulation.perform(EventCode::Uplift);
    if (setup == Setup::Subsided)
        rig.simulation.perform(EventCode::Subsidence);
}

} // namespace

// QTest keeps the values of a data row in QVariants, hence the metatypes. The macro belongs at
// global scope, after the enums and before addColumn or QFETCH uses them.
Q_DECLARE_METATYPE(Floor)
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(EventCode)

class DepositionTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls a _data slot to fill the table, then runs the test of the same name once per
    // row, here with a new Rig each time.
    void layersSettleRowByRow_data();
    void layersSettleRowByRow();
    void commandRecordsTheStepBeforeTheAnimationDraws();
    void endOfAnimationSavesTheSnapshotAndEnablesTheButtons();
    void refusedOperationRecordsNothing_data();
    void refusedOperationRecordsNothing();
    void limitsTakeEffectAtTheNextCommand_data();
    void limitsTakeEffectAtTheNextCommand();
    void soundSwitchedOnMidwayIsHeardFromTheNextRow();
};

// The sounds have a column of their own because one tick can make two: the relief takes 41 fill
// rows and 30 layer rows, which gives 71 sounds in 70 ticks. Values are streamed in the order of
// the columns.
void DepositionTest::layersSettleRowByRow_data() {
    QTest::addColumn<Floor>("floor");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("backSounds");
    QTest::addColumn<Pixels>("pixels");

    // Three layers of 15 rows from row 281 up, in entries 6, 7 and 8.
    QTest::newRow("flat floor after START")
        << Floor::AfterStart << 45 << 237 << 8 << 45
        << Pixels{{0, 281, entry6},   {356, 281, entry6},   {100, 267, entry6},
                  {100, 266, entry7}, {100, 252, entry7},   {100, 251, entry8},
                  {100, 237, entry8}, {100, 236, seaWater}, {100, 282, entry5}};
    // The relief: a hill at x 100-199 from row 217, a terrace at x 200-299
    // from row 237, rock across from row 257. 41 fill rows from 257 up to 217,
    // only where there was water, then two layers at rows 216 up to 187.
    QTest::newRow("uneven floor 217/257")
        << Floor::Relief << 70 << 187 << 7 << 71
        << Pixels{{50, 257, rock},        {50, 256, lowBand},     {50, 237, lowBand},
                  {50, 236, secondBand},  {50, 217, secondBand},  {0, 230, secondBand},
                  {356, 230, secondBand}, {250, 236, secondBand}, {250, 237, rock},
                  {150, 217, rock},       {150, 256, rock},       {150, 216, entry6},
                  {50, 202, entry6},      {50, 201, entry7},      {50, 187, entry7},
                  {50, 186, seaWater}};
    // The surface is moved down onto the ash: two layers rest directly on it.
    // The first line leaves a hollow of height 0, so the second tick also
    // checks that row for water (finding none) with a sound of its own.
    QTest::newRow("after volcanic ash")
        << Floor::AfterAsh << 30 << 233 << 7 << 31
        << Pixels{{100, 263, ashGrey}, {100, 262, entry6}, {100, 248, entry6},
                  {100, 247, entry7},  {100, 233, entry7}, {100, 232, seaWater}};
    // Rows and ticks match the flat floor case, 282 - 45 = 237; what differs is the colours. Layer
    // 24 is ash grey, 25 orange and 26 lavender, 15 rows each.
    QTest::newRow("layers past the colour table")
        << Floor::NearTableEnd << 45 << 237 << 26 << 45
        << Pixels{{100, 281, ashGrey}, {100, 267, ashGrey},  {100, 266, orange},
                  {100, 252, orange},  {100, 251, lavender}, {100, 237, lavender}};
}

void DepositionTest::layersSettleRowByRow() {
    QFETCH(Floor, floor);
    QFETCH(int, ticks);
    QFETCH(int, top);
    QFETCH(int, layers);
    QFETCH(int, backSounds);
    QFETCH(Pixels, pixels);

    Rig rig;
    prepareFloor(rig, floor);
    // A new rig is silent, so one toggle turns the sound on. Clearing the list afterwards makes
    // the counts below cover the deposition alone.
    rig.simulation.toggleSound();
    rig.effects.clear();

    QCOMPARE(rig.simulation.perform(EventCode::Deposition), ticks);
    QCOMPARE(rig.state().surfaceTop, top);
    QCOMPARE(rig.state().surfaceBottom, top);
    QCOMPARE(rig.state().layerCount, layers);
    QCOMPARE(rig.effects.count(u"back.wav"_s), backSounds);
    QCOMPARE(rig.effects.sounds.size(), backSounds);
    const QString wrongPixel = test::checkPixels(rig.surface(), pixels);
    QVERIFY2(wrongPixel.isEmpty(), qPrintable(wrongPixel));
    QVERIFY(rig.simulation.operation(EventCode::Deposition).atRest());
}

// The list and the history describe the new step from the command on, while
// the picture is still being drawn; the creature keeps moving meanwhile.
void DepositionTest::commandRecordsTheStepBeforeTheAnimationDraws() {
    Rig rig;
    rig.simulation.start();
    // Values other than zero, so that the zeros checked in recorded() show a reset by the command.
    rig.state().faultRun = 1;
    rig.state().foldRun = 2;
    const Picture before = rig.surface().image();

    // The lambda captures by reference and reads the live state on both calls, before the first
    // tick and after the twentieth. A QCOMPARE that fails inside it is recorded but returns from
    // the lambda alone, so the test carries on.
    const auto recorded = [&] {
        QCOMPARE(toQStringList(rig.lesson().pastEvents().lines()),
                 QStringList({u"  1：堆積"_s, u"  2：堆積"_s}));
        const StepHistory& h = rig.lesson().history();
        // Slot 1 holds the levels and the count of the floor before this deposit, while the new
        // event is already entered in slot 2.
        QCOMPARE(h.surfaceTop[1], 282);
        QCOMPARE(h.surfaceBottom[1], 282);
        QCOMPARE(h.layerCount[1], 5);
        QCOMPARE(h.stepEvent[2], qint16(EventCode::Deposition));
        QCOMPARE(toQString(rig.lesson().explanation()),
                 u"海底や湖底などの流れのない水中で堆積します。 "_s);
        QCOMPARE(rig.state().faultRun, 0);
        QCOMPARE(rig.state().foldRun, 0);
        QVERIFY(!rig.lesson().buttonsEnabled());
        QVERIFY(rig.lesson().timers().running(TimerId::Deposition));
        QVERIFY(rig.lesson().timers().running(TimerId::Creature));
    };

    rig.simulation.command(EventCode::Deposition);
    recorded();
    QCOMPARE(rig.surface().image(), before);
    // Twenty ticks make one layer and a third: rows 281 to 267 in entry6, then 266 to 262 in
    // entry7. The surface level moves along with the rows, 282 - 20 = 262.
    for (int i = 0; i < 20; ++i)
        rig.simulation.tick(TimerId::Deposition);
    recorded();
    QCOMPARE(rig.state().surfaceTop, 262);
    QCOMPARE(rig.surface().pixel(100, 262), entry7);
    QCOMPARE(rig.surface().pixel(100, 261), seaWater);
}

void DepositionTest::endOfAnimationSavesTheSnapshotAndEnablesTheButtons() {
    Rig rig;
    rig.simulation.start();
    rig.simulation.command(EventCode::Deposition);
    // runToEnd gives -1 when the timer is still running after the allowed ticks. The deposition
    // needs 45, so 44 stop one tick short, and until that tick there is neither a file nor a
    // usable button.
    QCOMPARE(rig.simulation.runToEnd(TimerId::Deposition, 44), -1);
    QVERIFY(!QFile::exists(rig.folder.file(u"2TISOU.BMP"_s)));
    QVERIFY(!rig.lesson().buttonsEnabled());

    rig.simulation.tick(TimerId::Deposition);
    QVERIFY(!rig.lesson().timers().running(TimerId::Deposition));
    QVERIFY(rig.lesson().buttonsEnabled());
    // The picture may still be on its way to the disk when the tick returns, so this wait has to
    // come before the file is read.
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    const auto saved = readBitmap(toUtf8(rig.folder.file(u"2TISOU.BMP"_s)), {357, 357});
    QVERIFY(saved.has_value());
    QCOMPARE(*saved, rig.surface().image());
    QCOMPARE(saved->pixel(100, 237), entry8);
}

// AfterStart and Subsided both leave the section under the sea, Uplifted leaves it on land.
// Deposition needs the sea and erosion the land, while uplift and subsidence are refused when the
// section is already where they would bring it.
void DepositionTest::refusedOperationRecordsNothing_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<EventCode>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("deposition on land")
        << Setup::Uplifted << EventCode::Deposition << u"陸上では堆積は起こりません"_s;
    QTest::newRow("second uplift")
        << Setup::Uplifted << EventCode::Uplift << u"すでに隆起して、陸上になっています。"_s;
    QTest::newRow("subsidence after START")
        << Setup::AfterStart << EventCode::Subsidence << u"すでに沈降して、海中になっています"_s;
    QTest::newRow("second subsidence")
        << Setup::Subsided << EventCode::Subsidence << u"すでに沈降して、海中になっています"_s;
    QTest::newRow("erosion after START")
        << Setup::AfterStart << EventCode::Erosion << u"海中ではしん食は起こりません"_s;
    QTest::newRow("erosion after subsidence")
        << Setup::Subsided << EventCode::Erosion << u"海中ではしん食は起こりません"_s;
}

// A refusal shows its caution and changes nothing else: no step, no line, no
// sound, no timer, and the buttons are usable again.
void DepositionTest::refusedOperationRecordsNothing() {
    QFETCH(Setup, setup);
    QFETCH(EventCode, code);
    QFETCH(QString, message);

    Rig rig;
    prepare(rig, setup);
    rig.simulation.toggleSound();
    rig.effects.clear();
    // lesson is a reference and follows the command, while before and icons keep the state of this
    // moment. They are taken after the setup and the toggle, so neither counts as an effect of the
    // refusal.
    const Lesson& lesson = rig.lesson();
    const test::LessonView before(lesson);
    const IconAnimation icons = lesson.icons();

    rig.simulation.command(code);

    const QString faults = test::refusalFaults(rig, before, message);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    QCOMPARE(lesson.icons().visible(IconAnimation::Frame::First),
             icons.visible(IconAnimation::Frame::First));
    QCOMPARE(lesson.icons().loads(), icons.loads());
    QVERIFY(!lesson.lessonEnded());
}

// Each row brings one value near its limit and leaves the other as START sets it: 22 + 3 = 25
// layers, or 170 - 45 = 125 for the surface.
void DepositionTest::limitsTakeEffectAtTheNextCommand_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("layers");
    QTest::newRow("22 layers become 25") << 282 << 22;
    QTest::newRow("row 170 rises to 125") << 170 << 5;
}

// The end rule sees the state from before the animation, so the deposition
// that passes a limit is carried out and the lesson ends at the next command,
// whose animation still runs to its end.
void DepositionTest::limitsTakeEffectAtTheNextCommand() {
    QFETCH(int, top);
    QFETCH(int, layers);
    Rig rig;
    rig.simulation.start();
    rig.state().surfaceTop = qint16(top);
    rig.state().surfaceBottom = qint16(top);
    rig.state().layerCount = qint16(layers);

    QCOMPARE(rig.simulation.perform(EventCode::Deposition), 45);
    QVERIFY(!rig.lesson().lessonEnded());
    QVERIFY(rig.lesson().buttonsEnabled());

    rig.simulation.command(EventCode::Deposition);
    QVERIFY(rig.lesson().lessonEnded());
    QCOMPARE(toQString(rig.lesson().explanation()), u"おしまい。STARTしなおして下さい。"_s);
    QCOMPARE(rig.simulation.runToEnd(TimerId::Deposition), 45);
    QCOMPARE(rig.state().layerCount, layers + 6);
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    QVERIFY(QFile::exists(rig.folder.file(u"3TISOU.BMP"_s)));
    // An ordinary deposition enables the buttons at its last tick. Once the lesson has ended they
    // stay off, and the closing text stays in place.
    QVERIFY(!rig.lesson().buttonsEnabled());
    QCOMPARE(toQString(rig.lesson().explanation()), u"おしまい。STARTしなおして下さい。"_s);
}

void DepositionTest::soundSwitchedOnMidwayIsHeardFromTheNextRow() {
    Rig rig;
    rig.simulation.start();
    rig.simulation.command(EventCode::Deposition);
    for (int i = 0; i < 10; ++i)
        rig.simulation.tick(TimerId::Deposition);
    QVERIFY(rig.effects.sounds.isEmpty());
    rig.simulation.toggleSound();
    // Ten rows were drawn in silence and 35 of the 45 are left, with one sound each. The switch
    // therefore has to be read at each tick, not once at the command.
    QCOMPARE(rig.simulation.runToEnd(TimerId::Deposition), 35);
    QCOMPARE(rig.effects.count(u"back.wav"_s), 35);
}

// This main sets up a QCoreApplication, so the test needs no display. The .moc include after it is
// needed because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(DepositionTest)
#include "tst_deposition.moc"
