// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The generator by level: what each level draws, that every exercise keeps
// the solvability rules when checked again from scratch, and that a seed
// always gives the same exercise, on any number of threads.
#include "answers.h"
#include "exercise_test_words.h"
#include "generator.h"
#include "history_replayer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::exercise;

// Runs the generator with fixed seeds and checks its results against independent replays instead
// of stored pictures. Qt Test runs the private slots in turn, and the slot ending in _data fills
// the table from which its namesake fetches one row per run. Single exercises are tried first, by
// level, by seed and with nothing to draw from, then the numbers that serve as sheet seeds, and
// last whole class sets. The slots share no state, so each can be run alone.
class ExerciseGeneratorTest : public QObject {
    Q_OBJECT
private slots:
    void levelsDrawTheirOperationsAndCounts_data();
    void levelsDrawTheirOperationsAndCounts();
    void sameSeedSameExerciseOnAnyThreads();
    void emptyBudgetReportsNoExercise();
    void sheetSeedsAreSpreadAndExactInJson();
    void classSetHoldsDifferentSheetsWhateverTheThreads();
    void largeLevelOneClassDealsItsSheetsAgain();
};

// The column names must match the QFETCH names in the test itself. Levels 2 and 3 allow the same
// eight operations and differ only in the longest history, 6 events against 8.
void ExerciseGeneratorTest::levelsDrawTheirOperationsAndCounts_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<int>("most");
    QTest::newRow("1") << 1 << u"堆積 隆起 しん食 沈降 火山灰"_s << 4;
    QTest::newRow("2") << 2 << u"堆積 隆起 沈降 しん食 断層 しゅう曲 火山灰 溶岩"_s << 6;
    QTest::newRow("3") << 3 << u"堆積 隆起 沈降 しん食 断層 しゅう曲 火山灰 溶岩"_s << 8;
}

// Each exercise is checked again on a replayer of its own: solvable, its
// swappable pairs exactly those found by swapping, the report adding up.
void ExerciseGeneratorTest::levelsDrawTheirOperationsAndCounts() {
    QFETCH(int, level);
    QFETCH(QString, allowed);
    QFETCH(int, most);
    const std::vector<std::uint64_t> seeds{1, 2, 3, 4, 5, 6};
    const std::vector<Generated> generated = generateExercises(level, seeds, dataDir());
    QCOMPARE(generated.size(), seeds.size());
    for (const Generated& each : generated) {
        // Stops the test here if a seed gave no exercise, since the next line dereferences it.
        QVERIFY(each.exercise);
        const Exercise& exercise = *each.exercise;
        QCOMPARE(exercise.level, level);
        QVERIFY(int(exercise.events.size()) <= most);
        for (std::size_t i = 0; i < exercise.events.size(); ++i) {
            QVERIFY(holds(events(allowed), exercise.events[i]));
            // No event may directly follow itself; i == 0 is tested first so that i - 1 cannot
            // wrap round.
            QVERIFY(i == 0 || exercise.events[i] != exercise.events[i - 1]);
        }
        // A replayer that had no part in the generation, so nothing it kept from there can hide a
        // difference.
        HistoryReplayer replayer(dataDir());
        const Solvability check = checkSolvability(replayer, exercise.events);
        QCOMPARE(toQString(rejectionName(check.rejection)),
                 toQString(rejectionName(Rejection::None)));
        QCOMPARE(each.target, check.replay.picture);
        QCOMPARE(exercise.swappable,
                 swappablePairs(replayer, exercise.events, check.replay.picture));
        // Every candidate but the accepted one must be counted under one reason: 10 candidates
        // mean 9 rejections. The accepted one must not turn up under Rejection::None either.
        int rejected = 0;
        for (int count : each.report.rejected)
            rejected += count;
        QCOMPARE(rejected, each.report.candidates - 1);
        QCOMPARE(each.report.rejectedFor(Rejection::None), 0);
    }
}

void ExerciseGeneratorTest::sameSeedSameExerciseOnAnyThreads() {
    const std::vector<std::uint64_t> seeds{sheetSeed(7, 1), sheetSeed(7, 2), sheetSeed(7, 3), 3};
    // The 4 is the number of threads; the fourth argument of generateExercise, used further down,
    // is its budget of candidates instead.
    const std::vector<Generated> together = generateExercises(3, seeds, dataDir(), 4);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const Generated alone = generateExercise(3, seeds[i], dataDir());
        QCOMPARE(together[i].exercise, alone.exercise);
        // Equal rejection counts show that both runs went through the same kinds of candidates,
        // not just that they ended alike.
        QCOMPARE(together[i].report.rejected, alone.report.rejected);
        // Results stand in the order of the seeds, whichever thread finishes first.
        QCOMPARE(together[i].exercise->seed, seeds[i]);
    }
    QVERIFY(together[0].exercise != together[1].exercise);
}

void ExerciseGeneratorTest::emptyBudgetReportsNoExercise() {
    QVERIFY(!generateExercise(2, 1, dataDir(), 0).exercise);
    QCOMPARE(generateExercise(2, 1, dataDir(), 0).report.candidates, 0);
    // A level outside 1 to 3 gives an empty result, just as a used-up budget does.
    QVERIFY(!generateExercise(4, 1, dataDir()).exercise);
    QVERIFY(!levelOf(0));
}

void ExerciseGeneratorTest::sheetSeedsAreSpreadAndExactInJson() {
    QSet<quint64> seen;
    for (int number = 1; number <= 200; ++number) {
        const quint64 seed = sheetSeed(7, number);
        // JSON readers commonly hold numbers as doubles, which represent every whole number below
        // 2^53 exactly; a larger seed could come back rounded and give another exercise.
        QVERIFY(seed < (quint64(1) << 53));
        seen.insert(seed);
    }
    // A set drops duplicates, so 200 entries mean that no two sheet numbers share a seed.
    QCOMPARE(seen.size(), 200);
    QVERIFY(sheetSeed(7, 1) != sheetSeed(8, 1));
}

// Level 1 has few histories, so some draws repeat an earlier sheet's.
void ExerciseGeneratorTest::classSetHoldsDifferentSheetsWhateverTheThreads() {
    const GeneratedClassSet alone = generateClassSet(1, 7, 20, dataDir(), 1);
    QVERIFY(alone.complete);
    QCOMPARE(alone.set.sheets.size(), 20u);
    QCOMPARE(alone.targets.size(), 20u);
    std::vector<Events> histories;
    for (std::size_t i = 0; i < 20; ++i) {
        const Exercise& sheet = alone.set.sheets[i];
        QCOMPARE(sheet.number, int(i) + 1);
        // Compares the events alone: whole exercises would differ by their sheet number even with
        // the same history.
        QVERIFY(!holds(histories, sheet.events));
        histories.push_back(sheet.events);
        QCOMPARE(alone.targets[i], replayHistory(sheet.events, dataDir()).picture);
    }
    const GeneratedClassSet together = generateClassSet(1, 7, 20, dataDir(), 6);
    // Comparing the JSON covers all that is written out for the class; the candidate count below
    // shows that the search itself did not depend on the threads.
    QCOMPARE(toQString(classJson(together.set)), toQString(classJson(alone.set)));
    QCOMPARE(together.report.candidates, alone.report.candidates);
    QCOMPARE(alone.set.level, 1);
    QCOMPARE(alone.set.seed, std::uint64_t(7));
}

// Level 1 has fewer different exercises than 40 pupils: every one the draws
// found comes first, then they come round again in turn, so that no two
// neighbouring numbers share an exercise.
void ExerciseGeneratorTest::largeLevelOneClassDealsItsSheetsAgain() {
    const GeneratedClassSet set = generateClassSet(1, 7, 40, dataDir());
    QVERIFY(set.complete);
    QCOMPARE(set.set.sheets.size(), 40u);
    // Collects the distinct histories in order of first appearance, which is the order in which
    // they must come round again.
    std::vector<Events> different;
    for (const Exercise& sheet : set.set.sheets) {
        if (!holds(different, sheet.events))
            different.push_back(sheet.events);
    }
    QVERIFY(different.size() >= 20 && different.size() < 40);
    for (std::size_t i = 0; i < 40; ++i) {
        const Exercise& sheet = set.set.sheets[i];
        QCOMPARE(sheet.number, int(i) + 1);
        // With 25 different histories, sheet 26 has i = 25 and repeats different[0], sheet 27
        // repeats different[1], and so on.
        QCOMPARE(sheet.events, different[i % different.size()]);
        QCOMPARE(set.targets[i], replayHistory(sheet.events, dataDir()).picture);
        if (i > 0)
            QVERIFY(sheet.events != set.set.sheets[i - 1].events);
    }
}

QTEST_GUILESS_MAIN(ExerciseGeneratorTest)
#include "tst_exercise_generator.moc"
