// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "past_events.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;

// Checks the text of a single past-events line, then the path by which a recorded step reaches
// both the history arrays and that list. The formatting test hands step numbers and event codes
// straight to the formatter and needs no lesson. The recording test starts a simulation, sets the
// state by hand and reads back what one recordStep call stored.
class PastEventsTest : public QObject {
    Q_OBJECT
private slots:
    void lineHasStepNumberInThreeCharactersThenListText_data();
    void lineHasStepNumberInThreeCharactersThenListText();
    void recordStepWritesHistoryAtLatestStepAndEventAtNext();
};

void PastEventsTest::lineHasStepNumberInThreeCharactersThenListText_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    QTest::newRow("start") << 1 << 1 << u"  1：堆積"_s;
    QTest::newRow("uplift") << 2 << 2 << u"  2：隆起"_s;
    QTest::newRow("subsidence") << 3 << 3 << u"  3：沈降"_s;
    QTest::newRow("erosion") << 4 << 4 << u"  4：しん食"_s;
    QTest::newRow("fault") << 5 << 5 << u"  5：断層"_s;
    QTest::newRow("fold") << 6 << 6 << u"  6：しゅう曲"_s;
    QTest::newRow("ash") << 7 << 7 << u"  7：火山灰"_s;
    QTest::newRow("lava") << 8 << 8 << u"  8：溶岩進入"_s;
    QTest::newRow("ninth step") << 9 << 6 << u"  9：しゅう曲"_s;
    QTest::newRow("tenth step") << 10 << 6 << u" 10：しゅう曲"_s;
    // A two-digit step gets one leading space where a single digit gets two, so the colons line up
    // for steps 1 to 99.
    QTest::newRow("fifteenth step") << 15 << 1 << u" 15：堆積"_s;
    // As the number was always padded: to three characters at least, never cut.
    QTest::newRow("three digits") << 100 << 1 << u"100：堆積"_s;
    QTest::newRow("four digits") << 1000 << 1 << u"1000：堆積"_s;
    // Code 0 leaves out the colon as well as the name, so the line is just the padded number.
    QTest::newRow("no event") << 3 << 0 << u"  3"_s;
}

void PastEventsTest::lineHasStepNumberInThreeCharactersThenListText() {
    QFETCH(int, step);
    QFETCH(int, code);
    QFETCH(QString, line);
    // The very bytes, as UTF-8.
    QCOMPARE(QByteArray::fromStdString(PastEvents::formatLine(step, EventCode(code))),
             line.toUtf8());
}

void PastEventsTest::recordStepWritesHistoryAtLatestStepAndEventAtNext() {
    test::Rig rig;
    rig.simulation.start();
    rig.state().surfaceTop = 217;
    rig.state().surfaceBottom = 257;
    rig.state().layerCount = 9;
    // A started lesson is already at step 1, so this call files the surface and layer count under
    // index 1 and the fold under index 2.
    rig.lesson().recordStep(EventCode::Fold);
    const StepHistory& h = rig.lesson().history();
    QCOMPARE(h.surfaceTop[1], 217);
    QCOMPARE(h.surfaceBottom[1], 257);
    QCOMPARE(h.layerCount[1], 9);
    QCOMPARE(h.stepEvent[2], qint16(EventCode::Fold));
    QCOMPARE(h.stepEvent[3], 0);
    QCOMPARE(rig.lesson().stepCount(), 2);
    QCOMPARE(toQStringList(rig.lesson().pastEvents().lines()),
             QStringList({u"  1：堆積"_s, u"  2：しゅう曲"_s}));
}

QTEST_GUILESS_MAIN(PastEventsTest)
#include "tst_past_events.moc"
