// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using test::Rig;

namespace {

constexpr QRgb lava = rgb(170, 0, 0);

// The highest row holding lava, or Surface::size when there is none.
int bandFront(const Surface& surface) {
    // Rows are numbered from the top down, so the first match in this order is the highest lava
    // pixel.
    for (int y = 0; y < Surface::size; ++y) {
        for (int x = 0; x < Surface::size; ++x) {
            if (surface.pixel(x, y) == lava)
                return y;
        }
    }
    return Surface::size;
}

// START, with the lowest point of the surface moved down to `bottom`.
void startWithBottomAt(Rig& rig, int bottom) {
    // START has to come first: it puts surfaceBottom back to 282, so a value set before it would
    // be lost.
    rig.simulation.start();
    rig.state().surfaceBottom = qint16(bottom);
}

} // namespace

class LavaIntrusionTest : public QObject {
    Q_OBJECT
private slots:
    void bandClimbsUpToJustBelowTheSurface_data();
    void bandClimbsUpToJustBelowTheSurface();
    void everyCircleIsFilledInDarkRed();
    void tooDeepIsRefused();
};

// One circle of radius 10 a tick, centres (200, 367), (198, 366), ...; the
// last centre lies at (2 * bottom - 502, bottom + 16), so the front of the
// band stops at row bottom + 6.
void LavaIntrusionTest::bandClimbsUpToJustBelowTheSurface_data() {
    // The x of the centre falls by 2 a tick, which gives the number of circles: from 200 to 62 is
    // (200 - 62) / 2 + 1 = 70, and from 200 to 178 is 12.
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("circles");
    QTest::addColumn<QPoint>("lastCentre");
    QTest::newRow("after START") << 282 << 70 << QPoint(62, 298);
    QTest::newRow("deepest shown") << 340 << 12 << QPoint(178, 356);
}

void LavaIntrusionTest::bandClimbsUpToJustBelowTheSurface() {
    QFETCH(int, bottom);
    QFETCH(int, circles);
    QFETCH(QPoint, lastCentre);
    Rig rig;
    startWithBottomAt(rig, bottom);
    // Both runs are set to a value other than 0 before the state is copied, so that the comparison
    // at the end would notice if the intrusion reset either of them.
    rig.state().faultRun = 1;
    rig.state().foldRun = 1;
    const SectionState state = rig.state();
    // Sound is off until it is toggled, and clear() drops whatever was recorded so far, so the
    // sounds counted below come from the intrusion alone.
    rig.simulation.toggleSound();
    rig.effects.clear();
    rig.simulation.command(EventCode::LavaIntrusion);
    QCOMPARE(toQString(rig.lesson().explanation()), u"火山活動で、溶岩が進入してきました。"_s);
    QCOMPARE(toQString(rig.lesson().pastEvents().lines().back()), u"  2：溶岩進入"_s);
    QVERIFY(!rig.lesson().timers().running(TimerId::Creature));

    // runToEnd gives the number of ticks until the timer stops, which equals the number of circles
    // at one circle a tick.
    QCOMPARE(rig.simulation.runToEnd(TimerId::LavaIntrusion), circles);

    // The two counts together show that back.wav was played once a tick and that no other sound
    // came between.
    QCOMPARE(rig.effects.count(u"back.wav"_s), circles);
    QCOMPARE(rig.effects.sounds.size(), circles);
    const Surface& surface = rig.surface();
    QCOMPARE(surface.pixel(lastCentre.x(), lastCentre.y()), lava);
    QCOMPARE(surface.pixel(lastCentre.x() + 10, lastCentre.y()), lava);
    QCOMPARE(bandFront(surface), bottom + 6);
    QCOMPARE(surface.pixel(lastCentre.x(), bottom + 6), lava);
    // The first centre, at row 367, lies below the last row of the picture, 356. This pixel is
    // reached by the third circle, centre (196, 365): 4² + 9² = 97, within 10² = 100.
    QCOMPARE(surface.pixel(200, 356), lava);
    QCOMPARE(surface.fillColour(), lava);
    QCOMPARE(rig.state(), state);
    QVERIFY(rig.lesson().timers().running(TimerId::Creature));
    QVERIFY(rig.lesson().buttonsEnabled());
}

// The fill colour is set anew in every tick, whatever changed it meanwhile.
void LavaIntrusionTest::everyCircleIsFilledInDarkRed() {
    constexpr QRgb other = rgb(0, 200, 0);
    Rig rig;
    rig.simulation.start();
    rig.simulation.command(EventCode::LavaIntrusion);
    // The wrong colour is put back before each tick, so a tick that relied on the colour set by an
    // earlier one would leave a green circle behind.
    while (rig.lesson().timers().running(TimerId::LavaIntrusion)) {
        rig.surface().setFillColour(other);
        rig.simulation.tick(TimerId::LavaIntrusion);
    }
    for (int y = 0; y < Surface::size; ++y) {
        for (int x = 0; x < Surface::size; ++x)
            QVERIFY(rig.surface().pixel(x, y) != other);
    }
    // This is the last centre for the depth after START, so the band ran its full length and the
    // loop did not end early.
    QCOMPARE(rig.surface().pixel(62, 298), lava);
}

// Row 341 is one below the deepest bottom that is still shown, 340, so the two tests together pin
// the limit from both sides.
void LavaIntrusionTest::tooDeepIsRefused() {
    Rig rig;
    startWithBottomAt(rig, 341);
    const test::LessonView before(rig.lesson());

    rig.simulation.command(EventCode::LavaIntrusion);

    const QString faults = test::refusalFaults(rig, before,
                                               u"地下の深いところで溶岩の進入があったようです。\r"
                                               u"画面に表示できませんでしたので無視します。"_s);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    // Only the step of START is on record: a refused operation must not take up a step number or
    // leave an event in the history.
    QCOMPARE(rig.lesson().stepCount(), 1);
    QCOMPARE(rig.lesson().stepEvent(2), EventCode::None);
}

QTEST_GUILESS_MAIN(LavaIntrusionTest)
#include "tst_lava_intrusion.moc"
