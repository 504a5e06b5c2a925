// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fold.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using test::Rig;

namespace {

const QString refusalMessage = u"これ以上しゅう曲を実行すると、エラーします。\r"
                               u"　　堆積、浸食、火山活動（火山灰）\r"
                               u"のどれかを実行すると、できるようになります。"_s;
constexpr QRgb pink = rgb(255, 80, 255);

// The first row of column x that is not open space.
int groundTop(const Surface& surface, int x, QRgb medium) {
    int y = 0;
    while (y < Surface::size && surface.pixel(x, y) == medium)
        ++y;
    return y;
}

} // namespace

class FoldTest : public QObject {
    Q_OBJECT
private slots:
    void foldOnTheStartSectionBendsItIntoOneWave();
    void surfaceFollowsTheWave_data();
    void surfaceFollowsTheWave();
    void creatureStandsStillWhileTheFoldAnimates();

    void levelRuleLooksAtTheStepsBefore_data();
    void levelRuleLooksAtTheStepsBefore();

    void runLimit_data();
    void runLimit();

    void loweredColumnsKeepTheErosionSurface();
    void foldOnGroundBelowThePictureEnds();
};

void FoldTest::foldOnTheStartSectionBendsItIntoOneWave() {
    Rig rig;
    rig.simulation.start();
    const Picture before = rig.surface().image();
    rig.simulation.command(EventCode::Fold);
    QCOMPARE(toQString(rig.lesson().explanation()),
             u"ゆっくりと、力が加えられるとしゅう曲ができます。"_s);
    QCOMPARE(toQString(rig.lesson().pastEvents().lines().back()), u"  2：しゅう曲"_s);
    QCOMPARE(rig.state().foldRun, 1);
    QCOMPARE(rig.lesson().history().foldRun[2], 1);
    rig.simulation.toggleSound();
    rig.effects.clear();

    QCOMPARE(rig.simulation.runToEnd(TimerId::Fold), 357);

    QCOMPARE(rig.effects.count(u"type.wav"_s), 357);
    QCOMPARE(rig.effects.sounds.size(), 357);
    QCOMPARE(rig.state().surfaceTop, 262);
    QCOMPARE(rig.state().surfaceBottom, 302);
    QVERIFY(rig.lesson().buttonsEnabled());
    QVERIFY(rig.simulation.operation(EventCode::Fold).atRest());

    const Surface& surface = rig.surface();
    // Column 90, raised by 20: the ground from row 282 down moved up, pink below.
    for (int y = 0; y < 262; ++y)
        QCOMPARE(surface.pixel(90, y), seaWater);
    for (int y = 262; y < 336; ++y)
        QCOMPARE(surface.pixel(90, y), test::startPicture(rig.lesson(), y + 20));
    for (int y = 336; y < Surface::size; ++y)
        QCOMPARE(surface.pixel(90, y), pink);
    // Column 270, lowered by 20: open space down to row 301, rows 337 to 356 lost.
    for (int y = 0; y < 302; ++y)
        QCOMPARE(surface.pixel(270, y), seaWater);
    for (int y = 302; y < Surface::size; ++y)
        QCOMPARE(surface.pixel(270, y), test::startPicture(rig.lesson(), y - 20));
    // Column 0 is never handled; columns with offset 0 only get a pink bottom row.
    for (int y = 0; y < Surface::size; ++y)
        QCOMPARE(surface.pixel(0, y), before.pixel(0, y));
    for (int x : {1, 179, 180, 181}) {
        for (int y = 0; y < 356; ++y)
            QCOMPARE(surface.pixel(x, y), before.pixel(x, y));
        QCOMPARE(surface.pixel(x, 356), pink);
    }
}

// The ground top of each column after a fold of the START section: row 282
// less the column's offset.
void FoldTest::surfaceFollowsTheWave_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("top");
    QTest::newRow("1") << 1 << 282;
    QTest::newRow("2") << 2 << 281;
    QTest::newRow("46") << 46 << 268;
    QTest::newRow("47") << 47 << 267;
    QTest::newRow("77") << 77 << 263;
    QTest::newRow("78") << 78 << 262;
    QTest::newRow("102") << 102 << 262;
    QTest::newRow("103") << 103 << 263;
    QTest::newRow("133") << 133 << 267;
    QTest::newRow("134") << 134 << 268;
    QTest::newRow("178") << 178 << 281;
    QTest::newRow("179") << 179 << 282;
    QTest::newRow("181") << 181 << 282;
    QTest::newRow("182") << 182 << 283;
    QTest::newRow("257") << 257 << 301;
    QTest::newRow("258") << 258 << 302;
    QTest::newRow("282") << 282 << 302;
    QTest::newRow("283") << 283 << 301;
    QTest::newRow("356") << 356 << 283;
}

void FoldTest::surfaceFollowsTheWave() {
    QFETCH(int, x);
    QFETCH(int, top);
    Rig rig;
    rig.simulation.start();
    QVERIFY(test::performAll(rig.simulation, {EventCode::Fold}));
    QCOMPARE(groundTop(rig.surface(), x, seaWater), top);
}

void FoldTest::creatureStandsStillWhileTheFoldAnimates() {
    Rig rig;
    rig.simulation.start();
    rig.simulation.command(EventCode::Fold);
    QVERIFY(!rig.lesson().timers().running(TimerId::Creature));
    for (int tick = 0; tick < 356; ++tick)
        rig.simulation.tick(TimerId::Fold);
    QVERIFY(!rig.lesson().timers().running(TimerId::Creature));
    rig.simulation.tick(TimerId::Fold);
    QVERIFY(!rig.lesson().timers().running(TimerId::Fold));
    QVERIFY(rig.lesson().timers().running(TimerId::Creature));
}

// The steps after START, the last of them a fold, and the levels it leaves.
void FoldTest::levelRuleLooksAtTheStepsBefore_data() {
    using enum EventCode;
    test::addLevelColumns();
    QTest::newRow("flat: arch") << QList{Fold} << 262 << 302;
    QTest::newRow("fold fold: arch again") << QList{Fold, Fold} << 242 << 322;
    QTest::newRow("fault fold fold: arch") << QList{Fault, Fold, Fold} << 262 << 322;
    QTest::newRow("fault fault fold fold: none") << QList{Fault, Fault, Fold, Fold} << 282 << 322;
    QTest::newRow("fold fault fold: arch") << QList{Fold, Fault, Fold} << 262 << 322;
    QTest::newRow("fault fault fold: none") << QList{Fault, Fault, Fold} << 282 << 322;
    QTest::newRow("fault fold: none") << QList{Fault, Fold} << 282 << 302;
    QTest::newRow("fault fold fault fold: none") << QList{Fault, Fold, Fault, Fold} << 282 << 322;
    QTest::newRow("after lava: none") << QList{Fold, LavaIntrusion, Fold} << 262 << 302;
    QTest::newRow("after uplift: none") << QList{Fold, Uplift, Fold} << 262 << 302;
}

void FoldTest::levelRuleLooksAtTheStepsBefore() {
    test::checkLevelsAfterSteps();
}

// The steps after START, and whether one more fold is then accepted. Faults,
// uplift and lava leave the run of folds alone; deposition, erosion and ash
// end it.
void FoldTest::runLimit_data() {
    using enum EventCode;
    test::addAcceptanceColumns();
    QTest::newRow("fold") << QList{Fold} << true;
    QTest::newRow("fold fold") << QList{Fold, Fold} << false;
    QTest::newRow("fold fault fold") << QList{Fold, Fault, Fold} << false;
    QTest::newRow("fold fold lava") << QList{Fold, Fold, LavaIntrusion} << false;
    QTest::newRow("fold fold uplift") << QList{Fold, Fold, Uplift} << false;
    QTest::newRow("fold fold ash") << QList{Fold, Fold, VolcanicAsh} << true;
    QTest::newRow("fold fold deposition") << QList{Fold, Fold, Deposition} << true;
    QTest::newRow("fold fold uplift erosion") << QList{Fold, Fold, Uplift, Erosion} << true;
}

void FoldTest::runLimit() {
    test::checkAcceptanceAfterSteps(EventCode::Fold, refusalMessage);
}

// The erosion surface, two black rows at 247 and 248 under three layers, is
// bent with the rock on both sides of the wave; no sea water is left inside
// the rock.
void FoldTest::loweredColumnsKeepTheErosionSurface() {
    using enum EventCode;
    Rig rig;
    rig.simulation.start();
    QVERIFY(
        test::performAll(rig.simulation, {Deposition, Uplift, Erosion, Subsidence, Deposition}));
    QCOMPARE(rig.surface().pixel(270, 247), black);
    QCOMPARE(rig.surface().pixel(270, 248), black);

    QVERIFY(test::performAll(rig.simulation, {Fold}));

    const Surface& surface = rig.surface();
    QCOMPARE(surface.pixel(90, 227), black);
    QCOMPARE(surface.pixel(90, 228), black);
    QCOMPARE(surface.pixel(270, 267), black);
    QCOMPARE(surface.pixel(270, 268), black);
    QCOMPARE(surface.pixel(270, 266), rig.lesson().colours().layer(9));
    for (int x = 1; x < Surface::size; ++x) {
        const int top = groundTop(surface, x, seaWater);
        QVERIFY(top >= 182 && top <= 222);
        for (int y = top; y < Surface::size; ++y) {
            if (surface.pixel(x, y) == seaWater)
                QFAIL(qPrintable(u"sea water inside the rock at (%1, %2)"_s.arg(x).arg(y)));
        }
    }
}

// Erosion can plane the ground down below the bottom row; a fold there has
// nothing to bend in the picture, but it runs its columns and ends.
void FoldTest::foldOnGroundBelowThePictureEnds() {
    using enum EventCode;
    Rig rig;
    rig.simulation.start();
    QVERIFY(
        test::performAll(rig.simulation, {Uplift, Fault, Fault, Erosion, Fault, Fault, Erosion}));
    QCOMPARE(rig.state().surfaceTop, 362);
    QCOMPARE(rig.simulation.perform(Fold), 357);
    QCOMPARE(rig.state().surfaceTop, 342);
    QCOMPARE(rig.state().surfaceBottom, 382);
    QVERIFY(rig.lesson().buttonsEnabled());
}

QTEST_GUILESS_MAIN(FoldTest)
#include "tst_fold.moc"
