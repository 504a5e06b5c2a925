// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Class sets of every level held against the rules a teacher signs, checked
// here by brute force on a replayer of the test's own rather than through
// the generator's checks: every event and every pair of events leaves a
// trace, open space is the medium the section ends under, and the right
// orders written are exactly those among all orders of the events.
#include "exercise_test_words.h"
#include "generator.h"
#include "history_replayer.h"
#include "lesson.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::exercise;

namespace {

using enum EventCode;

constexpr Rgb opaque = 0xff000000u;

// The picture of a history, or a null one when the lesson does not carry it out.
Picture played(HistoryReplayer& replayer, const Events& events) {
    const Replay replay = replayer.play(events);
    return replay.accepted() ? replay.picture : Picture();
}

// The picture a pupil ends with who plays the history and closes the caution
// box of every refused event, going on with the next.
Picture playedGoingOn(HistoryReplayer& replayer, const Events& events) {
    Events done;
    for (EventCode code : events) {
        done.push_back(code);
        if (!replayer.play(done).accepted())
            done.pop_back();
    }
    return replayer.play(done).picture;
}

// Every distinct order of the events that gives the picture. Orders are
// walked in lexicographic order, so each shares its first events with the one
// before; when an event is refused, the orders that begin the same way are
// passed over.
std::vector<Events> everyRightOrder(HistoryReplayer& replayer, Events events,
                                    const Picture& target) {
    std::vector<Events> right;
    std::sort(events.begin(), events.end());
    bool more = true;
    while (more) {
        const Replay replay = replayer.play(events);
        if (replay.accepted()) {
            if (replay.picture == target)
                right.push_back(events);
            more = std::next_permutation(events.begin(), events.end());
            continue;
        }
        const auto refused = events.begin() + replay.refusedAt + 1;
        std::sort(refused, events.end(), std::greater<>());
        more = std::next_permutation(events.begin(), events.end());
    }
    return right;
}

bool medium(Rgb colour) {
    return (colour | opaque) == seaWater || (colour | opaque) == sky;
}

} // namespace

class ExerciseFairnessTest : public QObject {
    Q_OBJECT
private slots:
    void classSetsKeepEveryRule_data();
    void classSetsKeepEveryRule();
};

void ExerciseFairnessTest::classSetsKeepEveryRule_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("most");
    QTest::newRow("level 1") << 1 << 8 << 3 << 4;
    QTest::newRow("level 2") << 2 << 6 << 5 << 6;
    QTest::newRow("level 3") << 3 << 5 << 7 << 8;
}

void ExerciseFairnessTest::classSetsKeepEveryRule() {
    QFETCH(int, level);
    QFETCH(int, sheets);
    QFETCH(int, fewest);
    QFETCH(int, most);
    const GeneratedClassSet set = generateClassSet(level, 27, sheets, dataDir());
    QVERIFY(set.complete);
    HistoryReplayer replayer(dataDir());
    const Events levelOne = events(u"堆積 隆起 沈降 しん食 火山灰"_s);
    for (const Exercise& sheet : set.set.sheets) {
        const Events& history = sheet.events;
        const QString name = u"No. %1"_s.arg(*sheet.number);
        QVERIFY2(int(history.size()) >= fewest && int(history.size()) <= most, qPrintable(name));
        for (std::size_t i = 1; i < history.size(); ++i)
            QVERIFY2(history[i] != history[i - 1], qPrintable(name));
        if (level == 1) {
            for (EventCode code : history)
                QVERIFY(holds(levelOne, code));
        }
        if (level == 3) {
            QVERIFY(std::count(history.begin(), history.end(), Fold) <= 1);
            QVERIFY(std::count(history.begin(), history.end(), Fault) <= 1);
        }

        const Picture target = played(replayer, history);
        QVERIFY2(!target.isNull(), qPrintable(name));
        QCOMPARE(target, set.targets[std::size_t(*sheet.number - 1)]);

        // Open space: none under rock, and all of it the final medium.
        const bool onLand = [&] {
            for (auto e = history.rbegin(); e != history.rend(); ++e) {
                if (*e == Uplift || *e == Subsidence)
                    return *e == Uplift;
            }
            return false;
        }();
        for (int x = 0; x < target.width(); ++x) {
            bool rock = false;
            for (int y = 0; y < target.height(); ++y) {
                const Rgb colour = target.pixel(x, y);
                if (medium(colour)) {
                    QVERIFY2(!rock, qPrintable(name + u" open space under rock at x %1"_s.arg(x)));
                    QVERIFY2((colour | opaque) == (onLand ? sky : seaWater),
                             qPrintable(name + u" other medium at %1, %2"_s.arg(x).arg(y)));
                }
                rock = rock || !medium(colour);
            }
        }

        // Every event, and every two, leave a trace; a refused event is no
        // trace, it is left out as well.
        for (std::size_t i = 0; i < history.size(); ++i) {
            Events without = history;
            without.erase(without.begin() + std::ptrdiff_t(i));
            QVERIFY2(playedGoingOn(replayer, without) != target,
                     qPrintable(name + u" without event %1"_s.arg(i + 1)));
            for (std::size_t j = i; j < without.size(); ++j) {
                Events fewer = without;
                fewer.erase(fewer.begin() + std::ptrdiff_t(j));
                QVERIFY2(playedGoingOn(replayer, fewer) != target,
                         qPrintable(name + u" without events %1 and %2"_s.arg(i + 1).arg(j + 2)));
            }
        }

        // The right orders written are all there are, the key first.
        std::vector<Events> written = sheet.answers;
        QVERIFY2(!written.empty() && written.front() == history, qPrintable(name));
        QVERIFY2(written.size() <= 6, qPrintable(name));
        std::sort(written.begin(), written.end());
        QCOMPARE(everyRightOrder(replayer, history, target), written);
    }
}

QTEST_GUILESS_MAIN(ExerciseFairnessTest)
#include "tst_exercise_fairness.moc"
