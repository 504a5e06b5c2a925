// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using test::Rig;

namespace {

constexpr QRgb lightAsh = rgb(192, 192, 192);
constexpr QRgb darkAsh = rgb(160, 160, 160);

bool rowIs(const Surface& surface, int y, QRgb colour) {
    for (int x = 0; x < Surface::size; ++x) {
        if (surface.pixel(x, y) != colour)
            return false;
    }
    return true;
}

} // namespace

class VolcanicAshTest : public QObject {
    Q_OBJECT
private slots:
    void ashAfterStartCoversTheFlatSurface();
    void ashEndsTheRunsOfFaultsAndFolds();
    void ashAfterAFoldFillsOnlyOpenSpaceThenCoversIt_data();
    void ashAfterAFoldFillsOnlyOpenSpaceThenCoversIt();
    void successiveFallsAlternateGreys();
    void ashOnGroundBelowThePictureEnds();
};

// Rows 282 up to 263, one a tick; the surface is left one row above the ash.
void VolcanicAshTest::ashAfterStartCoversTheFlatSurface() {
    Rig rig;
    rig.simulation.start();
    rig.simulation.toggleSound();
    rig.effects.clear();
    const QRgb layer5 = rig.surface().pixel(0, 283);
    rig.simulation.command(EventCode::VolcanicAsh);
    QCOMPARE(toQString(rig.lesson().explanation()),
             u"近くの火山が爆発して火山灰が降り積もりました。"_s);
    QCOMPARE(toQString(rig.lesson().pastEvents().lines().back()), u"  2：火山灰"_s);
    QVERIFY(!rig.lesson().timers().running(TimerId::Creature));
    QVERIFY(rig.lesson().timers().running(TimerId::VolcanicAsh));

    QCOMPARE(rig.simulation.runToEnd(TimerId::VolcanicAsh), 20);

    QCOMPARE(rig.effects.count(u"back.wav"_s), 20);
    QCOMPARE(rig.effects.sounds.size(), 20);
    for (int y = 263; y <= 282; ++y)
        QVERIFY2(rowIs(rig.surface(), y, lightAsh), qPrintable(QString::number(y)));
    QVERIFY(rowIs(rig.surface(), 262, seaWater));
    QVERIFY(rowIs(rig.surface(), 283, layer5));
    QCOMPARE(rig.state().surfaceTop, 262);
    QCOMPARE(rig.state().surfaceBottom, 262);
    QCOMPARE(rig.lesson().colours().ash(), darkAsh);
    QVERIFY(rig.lesson().timers().running(TimerId::Creature));
    QVERIFY(rig.lesson().buttonsEnabled());
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    QVERIFY(QFile::exists(rig.folder.file(u"2TISOU.BMP"_s)));
}

// The counters go back to 0; the history keeps what the fault and fold wrote.
void VolcanicAshTest::ashEndsTheRunsOfFaultsAndFolds() {
    using enum EventCode;
    Rig rig;
    rig.simulation.start();
    QVERIFY(test::performAll(rig.simulation, {Fault, Fold, VolcanicAsh}));
    QCOMPARE(rig.state().faultRun, 0);
    QCOMPARE(rig.state().foldRun, 0);
    const StepHistory& h = rig.lesson().history();
    QCOMPARE(h.faultRun[2], 1);
    QCOMPARE(h.foldRun[3], 1);
    QCOMPARE(h.faultRun[4], 0);
    QCOMPARE(h.foldRun[4], 0);
}

// After a fold of the START section (surface 262 to 302) the hollows are
// filled from row 302 up to row 263 wherever there is open space, rock stays;
// then rows 262 up to 258 are laid across the whole width.
void VolcanicAshTest::ashAfterAFoldFillsOnlyOpenSpaceThenCoversIt_data() {
    using enum EventCode;
    QTest::addColumn<QList<EventCode>>("steps");
    QTest::addColumn<QRgb>("medium");
    QTest::newRow("under the sea") << QList{Fold} << seaWater;
    QTest::newRow("on land") << QList{Uplift, Fold} << sky;
}

void VolcanicAshTest::ashAfterAFoldFillsOnlyOpenSpaceThenCoversIt() {
    QFETCH(QList<EventCode>, steps);
    QFETCH(QRgb, medium);
    Rig rig;
    rig.simulation.start();
    QVERIFY(test::performAll(rig.simulation, steps));
    QCOMPARE(rig.state().surfaceTop, 262);
    QCOMPARE(rig.state().surfaceBottom, 302);
    const Picture before = rig.surface().image();
    rig.simulation.toggleSound();
    rig.effects.clear();

    QCOMPARE(rig.simulation.perform(EventCode::VolcanicAsh), 44);

    // One sound for each of the 40 filled rows and each of the 5 full ones.
    QCOMPARE(rig.effects.count(u"back.wav"_s), 45);
    QCOMPARE(rig.state().surfaceTop, 257);
    QCOMPARE(rig.state().surfaceBottom, 257);
    const Surface& surface = rig.surface();
    for (int y = 258; y <= 262; ++y)
        QVERIFY(rowIs(surface, y, lightAsh));
    QVERIFY(rowIs(surface, 257, medium));
    for (int y = 263; y < Surface::size; ++y) {
        for (int x = 0; x < Surface::size; ++x) {
            const QRgb was = before.pixel(x, y);
            const QRgb expected = was == medium ? lightAsh : was;
            if (surface.pixel(x, y) != expected)
                QFAIL(qPrintable(u"pixel (%1, %2)"_s.arg(x).arg(y)));
        }
    }
    QCOMPARE(surface.pixel(270, 301), lightAsh);
    QCOMPARE(surface.pixel(90, 263), before.pixel(90, 263));
}

// The grey switches after the snapshot: each fall keeps its own grey.
void VolcanicAshTest::successiveFallsAlternateGreys() {
    using enum EventCode;
    Rig rig;
    rig.simulation.start();
    QVERIFY(test::performAll(rig.simulation, {VolcanicAsh, VolcanicAsh, VolcanicAsh}));
    QCOMPARE(rig.state().surfaceTop, 222);
    QVERIFY(rowIs(rig.surface(), 263, lightAsh));
    QVERIFY(rowIs(rig.surface(), 262, darkAsh));
    QVERIFY(rowIs(rig.surface(), 243, darkAsh));
    QVERIFY(rowIs(rig.surface(), 242, lightAsh));
    QVERIFY(rowIs(rig.surface(), 223, lightAsh));
    QCOMPARE(rig.lesson().colours().ash(), darkAsh);
}

// Erosion can plane the ground down below the bottom row; an uneven surface
// there (362 to 382 after a fault) is filled and covered out of sight.
void VolcanicAshTest::ashOnGroundBelowThePictureEnds() {
    using enum EventCode;
    Rig rig;
    rig.simulation.start();
    QVERIFY(test::performAll(rig.simulation,
                             {Uplift, Fault, Fault, Erosion, Fault, Fault, Erosion, Fault}));
    QCOMPARE(rig.state().surfaceTop, 362);
    QCOMPARE(rig.state().surfaceBottom, 382);
    const Picture before = rig.surface().image();
    QCOMPARE(rig.simulation.perform(VolcanicAsh), 24);
    QCOMPARE(rig.state().surfaceTop, 357);
    QCOMPARE(rig.state().surfaceBottom, 357);
    QCOMPARE(rig.surface().image(), before);
    QVERIFY(rig.lesson().buttonsEnabled());
}

QTEST_GUILESS_MAIN(VolcanicAshTest)
#include "tst_volcanic_ash.moc"
