// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Worksheets: what the levels produce over 100 seeds (candidates tried, why
// the others were rejected, how many right orders the exercises have), and
// how long a class set of 30 sheets takes from the seed to the last file, in
// colour and in black and white, on all cores and on 2 threads.

#include "bench_support.h"
#include "class_set.h"
#include "generator.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::bench;
using namespace strativa::exercise;
using namespace strativa::sheet;

namespace {

// Runs two independent measurements in turn on the program folder of one Bench, whose simulation
// is never started here. The first feeds a fixed run of seeds to the generator and adds up its
// reports, without timing anything. The second writes complete class sets into throwaway folders
// and times them for each level, style and thread count. Sizes, seeds and rounds are constants,
// not read from the command line.
constexpr int seedsPerLevel = 100;
constexpr int classSize = 30;
constexpr int rounds = 3;

// Per level: candidates drawn, how many each rule rejected (in the order the
// rules are tried), and how many right orders the exercises kept have.
void levelTable(const QString& programDir) {
    std::printf("What the levels produce, seeds 1 to %d (sheet seeds of class seed 0):\n",
                seedsPerLevel);
    std::printf("  level  found  candidates  per sheet (max)  rejected:");
    for (int r = 1; r < rejectionCount; ++r)
        std::printf("  %s", rejectionName(Rejection(r)).c_str());
    std::printf("   right orders: 1  2-3  4-6\n");
    for (int level = 1; level <= levelCount; ++level) {
        std::vector<std::uint64_t> seeds;
        for (int n = 1; n <= seedsPerLevel; ++n)
            seeds.push_back(sheetSeed(0, n));
        const std::vector<Generated> generated =
            generateExercises(level, seeds, toUtf8(programDir));
        GenerationReport total;
        int found = 0;
        int most = 0;
        std::array<int, 3> orders{};
        for (const Generated& g : generated) {
            total += g.report;
            found += g.exercise ? 1 : 0;
            most = std::max(most, g.report.candidates);
            if (g.exercise) {
                const std::size_t n = g.exercise->answers.size();
                ++orders[n <= 1 ? 0 : n <= 3 ? 1 : 2];
            }
        }
        std::printf("  %5d  %5d  %10d  %9.2f (%3d)          ", level, found, total.candidates,
                    double(total.candidates) / seedsPerLevel, most);
        for (int r = 1; r < rejectionCount; ++r)
            std::printf("  %*d", int(rejectionName(Rejection(r)).size()),
                        total.rejectedFor(Rejection(r)));
        std::printf("                 %3d  %3d  %3d\n", orders[0], orders[1], orders[2]);
    }
}

void classSetTimes(const QString& programDir) {
    // hardware_concurrency may return 0 when the count is unknown; one thread is then asked for.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    std::printf("Class set of %d sheets, seed 7, %d rounds (min / median / max ms):\n", classSize,
                rounds);
    for (int level = 1; level <= levelCount; ++level) {
        for (bool mono : {false, true}) {
            for (int threads : {cores, 2}) {
                std::vector<double> times;
                for (int round = 0; round < rounds; ++round) {
                    // Made before the clock starts and removed at the end of the round, after the
                    // time is read, so neither falls into the measurement and no round finds the
                    // files of another.
                    QTemporaryDir scratch;
                    PrintStyle style{mono, 0, threads};
                    const ClassRequest request{classSize, level, 7, {60, 180, 300}, style};
                    QElapsedTimer clock;
                    clock.start();
                    const ClassOutcome outcome =
                        writeClassSet(scratch.filePath(u"class"_s), request, programDir);
                    // Stored before the result is looked at: a failed round still counts in the
                    // row, and its message is printed above it.
                    times.push_back(nowMs(clock));
                    if (outcome.result != FolderResult::Written)
                        std::printf("  failed: %s\n", qPrintable(outcome.error));
                }
                // Once sorted, the first, middle and last are minimum, median and maximum; with 3
                // rounds the median is index 1.
                std::sort(times.begin(), times.end());
                std::printf("  level %d, %-6s %2d threads: %7.0f %7.0f %7.0f\n", level,
                            mono ? "mono," : "colour,", threads, times.front(),
                            times[times.size() / 2], times.back());
            }
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Must come before the application object, which picks its platform plug-in while it is built.
    chooseDefaultPlatform();
    QGuiApplication app(argc, argv);
    Bench bench;
    const QString programDir = bench.folder.path();
    levelTable(programDir);
    classSetTimes(programDir);
    return 0;
}
