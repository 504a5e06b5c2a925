// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole lesson as fast as it goes: START, the fixed 15-step lesson with its
// step backs, every tick and every snapshot file, through the Simulation
// alone (no window, no timers). Each round is followed by a round of the
// floor, snapshot_floor writing and reading the same 17 files with system
// calls alone, and by the same lesson with its snapshots in memory only (the
// ticks and copies without files); prints minimum, median and maximum of
// each and of the lesson's ratio to the floor.

#include "bench_support.h"
#include "lesson_script.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <cstdio>

using namespace strativa;
using namespace strativa::bench;

namespace {

struct Replay {
    double ms = 0;
    int ticks = 0;
};

// Presses the button, then ticks whatever animation it started to its end.
int pressAndAnimate(Simulation& simulation, int button) {
    simulation.press(button);
    int ticks = 0;
    for (int t = timerIndex(TimerId::Deposition); t <= timerCount; ++t)
        ticks += simulation.runToEnd(TimerId(t));
    return ticks;
}

Replay replay(Bench& bench) {
    Simulation& simulation = bench.simulation;
    Replay r;
    QElapsedTimer clock;
    clock.start();
    simulation.start();
    for (int button : lessonButtons)
        r.ticks += pressAndAnimate(simulation, button);
    simulation.lesson().snapshots().waitForWrites(); // the lesson's files are all there
    r.ms = nowMs(clock);
    return r;
}

// One round of the floor in the same folder, in milliseconds; 0 if it failed.
double floorRound(const Bench& bench) {
    QProcess floor;
    const QString folder = bench.folder.path();
    floor.start(QCoreApplication::applicationDirPath() + QStringLiteral("/snapshot_floor"),
                {folder, QDir(folder).filePath(QStringLiteral("1TISOU.BMP")), QStringLiteral("1")});
    if (!floor.waitForFinished(60000) || floor.exitCode() != 0)
        return 0;
    return floor.readAllStandardOutput().trimmed().toDouble();
}

void printSpread(const char* name, const std::vector<double>& values, const char* unit) {
    const Stats s = statsOf(values);
    std::printf("  %-26s %8.2f %8.2f %8.2f %s\n", name,
                *std::min_element(values.begin(), values.end()), s.median, s.worst, unit);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = roundsFromArguments(app.arguments(), 21);
    Bench bench;
    Bench inMemory(nullptr, true);

    std::vector<double> times, floors, ratios, memoryTimes;
    int ticks = 0;
    replay(bench); // warms the file cache and the image plug-ins
    replay(inMemory);
    floorRound(bench);
    for (int i = 0; i < rounds; ++i) {
        const Replay r = replay(bench);
        times.push_back(r.ms);
        ticks = r.ticks;
        floors.push_back(floorRound(bench));
        ratios.push_back(floors.back() > 0 ? r.ms / floors.back() : 0);
        memoryTimes.push_back(replay(inMemory).ms);
    }
    const Lesson& lesson = bench.simulation.lesson();
    const int snapshots =
        int(QDir(bench.folder.path()).entryList({QStringLiteral("*TISOU.BMP")}).size()) - 1;
    const Stats s = statsOf(times);

    std::printf("headless lesson replay: %d rounds\n", rounds);
    std::printf("  steps %d, lesson ended %s, snapshot files %d, cautions %d\n", lesson.stepCount(),
                lesson.lessonEnded() ? "yes" : "no", snapshots, int(bench.quiet.cautions.size()));
    std::printf("  ticks per lesson          %8d\n", ticks);
    std::printf("  %-26s %8s %8s %8s\n", "", "min", "median", "max");
    printSpread("lesson", times, "ms");
    printSpread("floor (17 files in C)", floors, "ms");
    printSpread("lesson / floor", ratios, "(target <= 1.5)");
    printSpread("lesson in memory only", memoryTimes, "ms");
    std::printf("  ticks per second (median) %8.0f\n", ticks / (s.median / 1000.0));
    bench.simulation.closeProgram();
    inMemory.simulation.closeProgram();
    return 0;
}
