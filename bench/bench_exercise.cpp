// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Exercises: what the comparison after a finished step costs (it runs when
// an animation has ended, so it must stay far below a tick), and how long a
// class set of 30 different exercises of each level takes to generate, on
// all cores and on 2 threads.

#include "bench_support.h"
#include "exercise_session.h"
#include "generator.h"
#include "headless_lesson.h"
#include "history_replayer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::bench;
using namespace strativa::exercise;

namespace {

using enum EventCode;

// A 14-event target, played through by the pupil: straight, and once with
// its first ash fall taken back and laid again, which leaves the other grey
// on the screen, so that the last comparison must replay the pupil's order.
const Events target{Uplift,     Fold, Erosion,     Fold, Fault,      Erosion, LavaIntrusion,
                    Subsidence, Fold, VolcanicAsh, Fold, Deposition, Fault,   VolcanicAsh};

struct Costs {
    std::vector<double> searching, straight, replayed;
};

void comparisonRound(const std::string& programDir, const Picture& targetPicture, bool takeAshBack,
                     Costs& costs) {
    HeadlessLesson pupil(programDir, HeadlessLesson::Snapshots::InMemory);
    Exercise exercise;
    exercise.events = target;
    ExerciseSession session(exercise, targetPicture, pupil.lesson(), programDir);
    QElapsedTimer clock;
    auto observe = [&](std::vector<double>& into) {
        clock.start();
        const auto comparison = session.observe(pupil.lesson(), false);
        into.push_back(nowMs(clock));
        return comparison;
    };
    std::optional<Comparison> last;
    const auto firstAsh =
        std::size_t(std::find(target.begin(), target.end(), VolcanicAsh) - target.begin());
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (takeAshBack && i == firstAsh) {
            pupil.perform(target[i]);
            observe(costs.searching);
            pupil.simulation().stepBack();
            observe(costs.searching);
        }
        pupil.perform(target[i]);
        if (i + 1 < target.size())
            observe(costs.searching);
        else
            last = observe(takeAshBack ? costs.replayed : costs.straight);
    }
    if (!last || last->verdict != Verdict::Solved)
        std::printf("the pupil's right answer was not recognised\n");
}

void printStats(const char* what, const std::vector<double>& ms) {
    const Stats s = statsOf(ms);
    std::printf("  %-44s median %7.1f µs   p99 %7.1f µs   worst %7.1f µs\n", what, s.median * 1000,
                s.p99 * 1000, s.worst * 1000);
}

void generationRound(int level, int threads, const std::string& programDir) {
    QElapsedTimer clock;
    clock.start();
    const GeneratedClassSet generated = generateClassSet(level, 7, 30, programDir, threads);
    const double ms = nowMs(clock);
    const GenerationReport& report = generated.report;
    std::printf("  level %d, %2d threads: %7.0f ms for %lld sheets, %4d candidates (", level,
                threads, ms, static_cast<long long>(generated.set.sheets.size()),
                report.candidates);
    for (int r = 1; r < rejectionCount; ++r)
        std::printf("%s%s %d", r > 1 ? ", " : "", rejectionName(Rejection(r)).c_str(),
                    report.rejected[std::size_t(r)]);
    std::printf(")\n");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = roundsFromArguments(app.arguments(), 5);
    Bench bench;
    const std::string programDir = toUtf8(bench.folder.path());

    const Picture targetPicture = replayHistory(target, programDir).picture;
    Costs costs;
    for (int i = 0; i < rounds; ++i) {
        comparisonRound(programDir, targetPicture, false, costs);
        comparisonRound(programDir, targetPicture, true, costs);
    }
    std::printf("Comparison after a finished step (%d rounds of a 14-event exercise):\n", rounds);
    printStats("fewer events than the target", costs.searching);
    printStats("the last event, the picture compared", costs.straight);
    printStats("the last event, an ash fall was taken back", costs.replayed);

    const int cores = int(std::thread::hardware_concurrency());
    std::printf("A class set of 30 different exercises per level (class seed 7), %d cores:\n",
                cores);
    for (int level = 1; level <= levelCount; ++level) {
        for (int threads : {cores, 2})
            generationRound(level, threads, programDir);
    }
    return 0;
}
