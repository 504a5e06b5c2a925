// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one clock both shells drive: which ticks fall due, in which order,
// across starts, stops and restarts, with exact numbers.

#include "clock.h"
#include "test_support.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <map>
#include <utility>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// A bank driven by a script. Words, in turn:
//   +N / -N   a command starts / stops timer N
//   >T        the shell hands time T: advanceTo
//   ~T        the shell hands time T after a call: follow
//   pT / rT   pause / resume at shell time T
//   N#K+M / N#K-M   inside timer N's K-th tick, start / stop timer M
// The log is each tick as N@clock time, then "next" and how long until the
// next tick the last advanceTo answered ("none" when nothing runs).
class ScriptedClock {
public:
    QString run(const QString& script) {
        for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
            if (word.contains(u'#')) {
                const auto hash = word.indexOf(u'#');
                const auto sign = word.indexOf(QRegularExpression(u"[+-]"_s), hash);
                rules_[{word.left(hash).toInt(), word.mid(hash + 1, sign - hash - 1).toInt()}] =
                    word.mid(sign);
                continue;
            }
            const QChar op = word.front();
            const double value = word.mid(1).toDouble();
            if (op == u'+')
                bank_.start(TimerId(int(value)));
            else if (op == u'-')
                bank_.stop(TimerId(int(value)));
            else if (op == u'>')
                next_ = clock_.advanceTo(value, bank_, [this](TimerId id) { tick(id); });
            else if (op == u'~')
                clock_.follow(value, bank_);
            else if (op == u'p')
                clock_.pause(value);
            else if (op == u'r')
                clock_.resume(value);
        }
        log_ << (next_ ? u"next %1"_s.arg(*next_) : u"next none"_s);
        return log_.join(u' ');
    }

private:
    void tick(TimerId id) {
        const int t = timerIndex(id);
        const int k = ++ticks_[t];
        log_ << u"%1@%2"_s.arg(t).arg(clock_.now());
        if (const auto rule = rules_.find({t, k}); rule != rules_.end()) {
            const TimerId other = TimerId(rule->second.mid(1).toInt());
            if (rule->second.front() == u'+')
                bank_.start(other);
            else
                bank_.stop(other);
        }
    }

    Clock clock_;
    TimerBank bank_;
    std::map<std::pair<int, int>, QString> rules_;
    std::map<int, int> ticks_;
    std::optional<double> next_;
    QStringList log_;
};

} // namespace

class ClockTest : public QObject {
    Q_OBJECT
private slots:
    void ticksFallDueInOrder_data();
    void ticksFallDueInOrder();
    void animationsTakeTicksTimesInterval_data();
    void animationsTakeTicksTimesInterval();
};

void ClockTest::ticksFallDueInOrder_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("log");
    // Timer 1 is the creature (1000 ms), 2 and 5 tick every 50 ms, 3 every 20 ms.
    QTest::newRow("nothing runs") << u">0 >5000"_s << u"next none"_s;
    QTest::newRow("first tick one interval after the start")
        << u">0 +2 ~10 >59 >60 >65"_s << u"2@60 next 45"_s;
    QTest::newRow("a late shell gets every missed tick at once")
        << u">0 +2 ~0 >260"_s << u"2@50 2@100 2@150 2@200 2@250 next 40"_s;
    QTest::newRow("the first call only sets the time") << u"+2 ~1000 >1050"_s << u"2@50 next 50"_s;
    QTest::newRow("a tick stopping its own timer ends it")
        << u"2#3-2 >0 +2 ~0 >1000"_s << u"2@50 2@100 2@150 next none"_s;
    QTest::newRow("a command's restart counts from the command")
        << u">0 +2 ~0 >70 +2 ~70 >130"_s << u"2@50 2@120 next 40"_s;
    QTest::newRow("a restart inside a tick counts from its due time")
        << u"2#1+1 >0 +1 +2 ~0 2#2-2 >1100"_s << u"2@50 2@100 1@1050 next 950"_s;
    QTest::newRow("a restart drops the tick already due")
        << u">0 +1 ~0 >900 +1 ~1100 >1500"_s << u"next 600"_s;
    QTest::newRow("a stop by a command drops the tick already due")
        << u">0 +2 ~0 >40 -2 ~60 >100"_s << u"next none"_s;
    QTest::newRow("in due order across timers")
        << u"3#3-3 >0 +2 +3 ~0 >70"_s << u"3@20 3@40 2@50 3@60 next 30"_s;
    QTest::newRow("equal due times: the due time set first goes first")
        << u"2#20-2 >0 +1 +2 ~0 >1000"_s
        << u"2@50 2@100 2@150 2@200 2@250 2@300 2@350 2@400 2@450 2@500 2@550 2@600 2@650 "
           "2@700 2@750 2@800 2@850 2@900 2@950 1@1000 2@1000 next 1000"_s;
    QTest::newRow("equal due times set together: in timer order")
        << u"5#2-5 2#2-2 >0 +5 +2 ~0 >100"_s << u"2@50 5@50 2@100 5@100 next none"_s;
    QTest::newRow("a timer set later goes later even at the same time")
        << u"3#4-3 2#2-2 >0 +2 ~0 >20 +3 ~20 >120"_s
        << u"3@40 2@50 3@60 3@80 2@100 3@100 next none"_s;
    QTest::newRow("a stop inside a tick drops the other's due tick")
        << u"2#2-3 >0 +2 +3 ~0 >200"_s << u"3@20 3@40 2@50 3@60 3@80 2@100 2@150 2@200 next 50"_s;
    QTest::newRow("a start inside a tick is seen before the next tick")
        << u"2#1+3 2#2-2 3#2-3 >0 +2 ~0 >200"_s << u"2@50 3@70 3@90 2@100 next none"_s;
    QTest::newRow("paused: the clock stands still, due times move on")
        << u">0 +2 ~0 >120 p130 >5000 r5000 >5030"_s << u"2@50 2@100 2@150 next 40"_s;
    QTest::newRow("paused: nothing ticks, nothing is due")
        << u">0 +2 ~0 p10 >5000"_s << u"next none"_s;
    QTest::newRow("a command while paused counts from the clock's time")
        << u">0 p10 +2 ~500 r900 >950"_s << u"2@60 next 50"_s;
    QTest::newRow("a shell clock going back counts as no time")
        << u">100 +2 ~100 >40 >150"_s << u"2@50 next 50"_s;
}

void ClockTest::ticksFallDueInOrder() {
    QFETCH(QString, script);
    QFETCH(QString, log);
    QCOMPARE(ScriptedClock().run(script), log);
}

// The real operations on the clock: each animation ends exactly when its
// ticks times its interval has passed since the press, the creature going on
// meanwhile, however the time is handed.
void ClockTest::animationsTakeTicksTimesInterval_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("frameMs");
    QTest::newRow("deposition, one call") << int(EventCode::Deposition) << 1e9;
    QTest::newRow("deposition, 16.7 ms frames") << int(EventCode::Deposition) << 16.7;
    QTest::newRow("uplift, 1 ms frames") << int(EventCode::Uplift) << 1.0;
    QTest::newRow("fold, 100 ms frames") << int(EventCode::Fold) << 100.0;
}

void ClockTest::animationsTakeTicksTimesInterval() {
    QFETCH(int, code);
    QFETCH(double, frameMs);
    test::Rig counted;
    counted.simulation.start();
    const int ticks = counted.simulation.perform(EventCode(code));
    QVERIFY(ticks > 0);

    test::Rig rig;
    Simulation& simulation = rig.simulation;
    simulation.advanceTo(1000);
    simulation.start();
    simulation.followClock(1000);
    simulation.press(code);
    simulation.followClock(1000);
    const TimerId timer = simulation.operation(EventCode(code)).timer();
    const double end = 1000 + ticks * intervalMs(timer);
    double shell = 1000;
    while (simulation.lesson().timers().running(timer) && shell < end + 1000) {
        shell = std::min(shell + frameMs, end + 1000);
        simulation.advanceTo(shell);
        QVERIFY2(shell >= end || simulation.animating(), "ended early");
    }
    QVERIFY(!simulation.animating());
    // It ended in the call that handed the time of its last tick.
    QVERIFY(shell - end < frameMs);
    QCOMPARE(simulation.lesson().stepCount(), 2);
    QCOMPARE(simulation.lesson().surface().image(), counted.surface().image());
}

QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
