// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fault.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using test::Rig;

namespace {

const QString refusalMessage = u"これ以上断層を実行すると、エラーします。\r"
                               u"　　堆積、浸食、火山活動（火山灰）\r"
                               u"のどれかを実行すると、できるようになります。"_s;

} // namespace

class FaultTest : public QObject {
    Q_OBJECT
private slots:
    void faultOnTheStartSectionDropsTheLeftSideAlongTheTrace();
    void commandExplainsAndCountsTheRun();
    void creatureStandsStillWhileTheFaultAnimates();

    void levelRuleLooksAtTheStepsBefore_data();
    void levelRuleLooksAtTheStepsBefore();
    void flatSurfaceComesBeforeEveryOtherRow();

    void runLimit_data();
    void runLimit();

    void groundAtOrBelowTheBottomRow_data();
    void groundAtOrBelowTheBottomRow();
    void erodedDownBelowThePictureTheLessonGoesOn_data();
    void erodedDownBelowThePictureTheLessonGoesOn();
};

// Source rows 336 up to 251 land 20 rows lower, on rows 356 up to 271, left
// of and including the trace column, which runs 141, 142, ... 226 from the
// bottom up. The three-pixel mark ends at the trace column while the source
// pixel there is rock (rows 336 to 282); above that it is open space.
void FaultTest::faultOnTheStartSectionDropsTheLeftSideAlongTheTrace() {
    Rig rig;
    rig.simulation.start();
    rig.simulation.toggleSound();
    rig.effects.clear();
    QCOMPARE(rig.simulation.perform(EventCode::Fault), 86);
    QCOMPARE(rig.effects.count(u"type.wav"_s), 86);
    QCOMPARE(rig.effects.sounds.size(), 86);

    const Surface& surface = rig.surface();
    for (int y = 0; y < Surface::size; ++y) {
        const int k = 356 - y; // the tick that wrote this row
        const int trace = 141 + k;
        const bool shifted = y >= 271;
        const bool marked = shifted && y - 20 >= 282;
        for (int x = 0; x < Surface::size; ++x) {
            QRgb expected = test::startPicture(rig.lesson(), y);
            if (shifted && x <= trace)
                expected = test::startPicture(rig.lesson(), y - 20);
            if (marked && x >= trace - 2 && x <= trace)
                expected = black;
            if (surface.pixel(x, y) != expected)
                QFAIL(qPrintable(u"pixel (%1, %2)"_s.arg(x).arg(y)));
        }
    }
    QCOMPARE(rig.state().surfaceTop, 282);
    QCOMPARE(rig.state().surfaceBottom, 302);
    QCOMPARE(rig.state().faultRun, 1);
    QCOMPARE(rig.lesson().history().faultRun[2], 1);
    QVERIFY(rig.lesson().buttonsEnabled());
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    QVERIFY(QFile::exists(rig.folder.file(u"2TISOU.BMP"_s)));
}

void FaultTest::commandExplainsAndCountsTheRun() {
    Rig rig;
    rig.simulation.start();
    rig.simulation.command(EventCode::Fault);
    const Lesson& lesson = rig.lesson();
    QCOMPARE(toQString(lesson.explanation()), u"急に大きな力が加えられると断層ができます。"_s);
    QCOMPARE(toQString(lesson.pastEvents().lines().back()), u"  2：断層"_s);
    QCOMPARE(lesson.state().faultRun, 1);
    QCOMPARE(lesson.history().faultRun[2], 1);
    QVERIFY(!lesson.buttonsEnabled());
    QCOMPARE(rig.simulation.operation(EventCode::Fault).timer(), TimerId::Fault);
    QVERIFY(lesson.timers().running(TimerId::Fault));
    QCOMPARE(static_cast<Fault&>(rig.simulation.operation(EventCode::Fault)).traceColumn(), 141);
}

void FaultTest::creatureStandsStillWhileTheFaultAnimates() {
    Rig rig;
    rig.simulation.start();
    const unsigned starts = rig.lesson().timers().starts(TimerId::Creature);
    rig.simulation.command(EventCode::Fault);
    QVERIFY(!rig.lesson().timers().running(TimerId::Creature));
    for (int tick = 0; tick < 85; ++tick)
        rig.simulation.tick(TimerId::Fault);
    QVERIFY(!rig.lesson().timers().running(TimerId::Creature));
    rig.simulation.tick(TimerId::Fault);
    QVERIFY(!rig.lesson().timers().running(TimerId::Fault));
    QVERIFY(rig.lesson().timers().running(TimerId::Creature));
    QCOMPARE(rig.lesson().timers().starts(TimerId::Creature), starts + 1);
    QVERIFY(rig.simulation.operation(EventCode::Fault).atRest());
}

// The steps after START, the last of them a fault, and the levels it leaves.
void FaultTest::levelRuleLooksAtTheStepsBefore_data() {
    using enum EventCode;
    test::addLevelColumns();
    QTest::newRow("flat: bottom drops") << QList{Fault} << 282 << 302;
    QTest::newRow("flat after deposition") << QList{Deposition, Fault} << 237 << 257;
    QTest::newRow("after a fold: top drops") << QList{Fold, Fault} << 282 << 302;
    QTest::newRow("after a fault: bottom drops") << QList{Fault, Fault} << 282 << 322;
    QTest::newRow("fault fold fault: bottom drops") << QList{Fault, Fold, Fault} << 282 << 322;
    QTest::newRow("fold fault fold fault: top drops")
        << QList{Fold, Fault, Fold, Fault} << 282 << 322;
    QTest::newRow("fold fold fault fault: top drops")
        << QList{Fold, Fold, Fault, Fault} << 282 << 322;
    QTest::newRow("fold fault fault: bottom drops") << QList{Fold, Fault, Fault} << 282 << 322;
    QTest::newRow("uneven after uplift") << QList{Fold, Uplift, Fault} << 262 << 302;
    QTest::newRow("uneven after subsidence")
        << QList{Fold, Uplift, Subsidence, Fault} << 262 << 302;
    QTest::newRow("uneven after lava") << QList{Fold, LavaIntrusion, Fault} << 262 << 302;
}

void FaultTest::levelRuleLooksAtTheStepsBefore() {
    test::checkLevelsAfterSteps();
}

// No real lesson has a flat surface right after a fold, so the fold is only
// recorded: the flat row still wins over "after a fold".
void FaultTest::flatSurfaceComesBeforeEveryOtherRow() {
    Rig rig;
    rig.simulation.start();
    rig.lesson().recordStep(EventCode::Fold);
    rig.lesson().finishStep();
    QVERIFY(test::performAll(rig.simulation, {EventCode::Fault}));
    QCOMPARE(rig.state().surfaceTop, 282);
    QCOMPARE(rig.state().surfaceBottom, 302);
}

// The steps after START, and whether one more fault is then accepted. Folds,
// uplift and lava leave the run of faults alone; deposition, erosion and ash
// end it.
void FaultTest::runLimit_data() {
    using enum EventCode;
    test::addAcceptanceColumns();
    QTest::newRow("fault") << QList{Fault} << true;
    QTest::newRow("fault fault") << QList{Fault, Fault} << false;
    QTest::newRow("fault fold fault") << QList{Fault, Fold, Fault} << false;
    QTest::newRow("fault fault lava") << QList{Fault, Fault, LavaIntrusion} << false;
    QTest::newRow("fault fault uplift") << QList{Fault, Fault, Uplift} << false;
    QTest::newRow("fault fault ash") << QList{Fault, Fault, VolcanicAsh} << true;
    QTest::newRow("fault fault deposition") << QList{Fault, Fault, Deposition} << true;
    QTest::newRow("fault fault uplift erosion") << QList{Fault, Fault, Uplift, Erosion} << true;
}

void FaultTest::runLimit() {
    test::checkAcceptanceAfterSteps(EventCode::Fault, refusalMessage);
}

// A fault on ground whose top row lies at the bottom row or deeper, given by
// hand: sea water with one red row at 356. Rows 336 up to surfaceTop - 31 are
// shifted, the trace starting at half of surfaceTop and moving by
// (360 - top) / (714 - 2 top) a row: +2 at 356, -1 at 358, 0 from 359 on. At
// 357 (no defined step) and below 368 nothing is shifted and the step ends in
// its first tick with the level rule. Sea water is marked only left of column
// 180, so the marks count the rows shifted there.
void FaultTest::groundAtOrBelowTheBottomRow_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("shifted");
    QTest::addColumn<int>("trace"); // on row 356; -1 when nothing is shifted
    QTest::addColumn<int>("marks");
    QTest::newRow("356: last row of ground") << 356 << 12 << 12 << 178 << 1;
    QTest::newRow("357: just below, no step") << 357 << 1 << 0 << -1 << 0;
    QTest::newRow("358: trace moves left") << 358 << 10 << 10 << 179 << 10;
    QTest::newRow("359: trace upright") << 359 << 9 << 9 << 180 << 0;
    QTest::newRow("362") << 362 << 6 << 6 << 181 << 0;
    QTest::newRow("367: one row") << 367 << 1 << 1 << 184 << 0;
    QTest::newRow("368: no row") << 368 << 1 << 0 << -1 << 0;
    QTest::newRow("372") << 372 << 1 << 0 << -1 << 0;
}

void FaultTest::groundAtOrBelowTheBottomRow() {
    QFETCH(int, top);
    QFETCH(int, ticks);
    QFETCH(int, shifted);
    QFETCH(int, trace);
    QFETCH(int, marks);
    const QRgb rock = rgb(255, 0, 0);
    Rig rig;
    rig.simulation.start();
    rig.surface().fillBox(0, 0, Surface::size, Surface::size, seaWater);
    rig.surface().fillBox(0, 356, Surface::size, 356, rock);
    rig.state().surfaceTop = rig.state().surfaceBottom = qint16(top);
    rig.simulation.toggleSound();
    rig.effects.clear();
    const Picture before = rig.surface().image();

    QCOMPARE(rig.simulation.perform(EventCode::Fault), ticks);

    QCOMPARE(rig.effects.count(u"type.wav"_s), shifted);
    QCOMPARE(rig.state().surfaceTop, top);
    QCOMPARE(rig.state().surfaceBottom, top + 20);
    QVERIFY(rig.lesson().buttonsEnabled());
    if (shifted == 0) {
        QCOMPARE(rig.surface().image(), before);
        return;
    }
    const bool marked = trace < 180;
    for (int x = 0; x < Surface::size; ++x) {
        const QRgb expected = x > trace ? rock : marked && x >= trace - 2 ? black : seaWater;
        if (rig.surface().pixel(x, 356) != expected)
            QFAIL(qPrintable(u"pixel (%1, 356)"_s.arg(x)));
    }
    int blackPixels = 0;
    for (int y = 0; y < Surface::size; ++y) {
        for (int x = 0; x < Surface::size; ++x)
            blackPixels += rig.surface().pixel(x, y) == black;
    }
    QCOMPARE(blackPixels, 3 * marks);
}

// Erosion can plane the ground down to the bottom row and below it. Each
// lesson ends with a fault on such ground, which must end like any other:
// at once where it shifts nothing, else after shifting its rows, whose
// copies change the picture's bottom rows.
void FaultTest::erodedDownBelowThePictureTheLessonGoesOn_data() {
    using enum EventCode;
    QTest::addColumn<QList<EventCode>>("steps");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QRect>("changed");
    QTest::newRow("surface at 357")
        << QList{Uplift, Fault, Fault, Erosion, Fault, Fault, Erosion, Fault, VolcanicAsh} << 357
        << 377 << 1 << QRect();
    QTest::newRow("surface at 372")
        << QList{Uplift, Erosion, Fault, Fault, Erosion, Fault, Fault, Erosion} << 372 << 392 << 1
        << QRect();
    QTest::newRow("surface at 362, after a fault and a fold")
        << QList{Uplift,  Fault, Fault,      Erosion, Fault, Fault,
                 Erosion, Fold,  Subsidence, Fold,    Fault}
        << 362 << 402 << 6 << QRect(QPoint(78, 354), QPoint(181, 356));
}

void FaultTest::erodedDownBelowThePictureTheLessonGoesOn() {
    QFETCH(QList<EventCode>, steps);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, ticks);
    QFETCH(QRect, changed);
    Rig rig;
    rig.simulation.start();
    QVERIFY(test::performAll(rig.simulation, steps));
    QCOMPARE(rig.state().surfaceTop, top);
    const Picture before = rig.surface().image();

    QCOMPARE(rig.simulation.perform(EventCode::Fault), ticks);

    QRect differs;
    for (int y = 0; y < Surface::size; ++y) {
        for (int x = 0; x < Surface::size; ++x) {
            if (rig.surface().pixel(x, y) != before.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
        }
    }
    QCOMPARE(differs, changed);
    QCOMPARE(rig.state().surfaceTop, top);
    QCOMPARE(rig.state().surfaceBottom, bottom);
    QVERIFY(rig.lesson().buttonsEnabled());
    QVERIFY(rig.lesson().timers().running(TimerId::Creature));
    if (rig.state().underSea == 1) {
        QVERIFY(test::performAll(rig.simulation, {EventCode::Deposition}));
        return;
    }
    QVERIFY(test::performAll(rig.simulation, {EventCode::Erosion}));
    QCOMPARE(rig.state().surfaceTop, bottom);
}

QTEST_GUILESS_MAIN(FaultTest)
#include "tst_fault.moc"
