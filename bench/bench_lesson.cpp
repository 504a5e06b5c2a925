// A whole lesson as fast as it goes: START, the fixed 15-step lesson with its
// step backs, every tick and every snapshot file, through the Simulation
// alone (no window, no timers). Prints the time of each round and the median.

#include "bench_support.h"
#include "lesson_script.h"

#include <QCoreApplication>
#include <QDir>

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
    for (int t = timerIndex(TimerId::Timer2); t <= timerCount; ++t)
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
    r.ms = nowMs(clock);
    return r;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = roundsFromArguments(app.arguments(), 21);
    Bench bench;

    std::vector<double> times;
    int ticks = 0;
    replay(bench); // warms the file cache and the image plug-ins
    for (int i = 0; i < rounds; ++i) {
        const Replay r = replay(bench);
        times.push_back(r.ms);
        ticks = r.ticks;
    }
    const Lesson& lesson = bench.simulation.lesson();
    const int snapshots =
        int(QDir(bench.folder.path()).entryList({QStringLiteral("*TISOU.BMP")}).size()) - 1;
    const Stats s = statsOf(times);

    std::printf("headless lesson replay: %d rounds\n", rounds);
    std::printf("  steps %d, lesson ended %s, snapshot files %d, cautions %d\n", lesson.stepCount(),
                lesson.lessonEnded() ? "yes" : "no", snapshots, int(bench.quiet.cautions.size()));
    std::printf("  ticks per lesson          %8d\n", ticks);
    std::printf("  lesson time median (ms)   %8.2f   (target <= 20)\n", s.median);
    std::printf("  lesson time best  (ms)    %8.2f\n",
                *std::min_element(times.begin(), times.end()));
    std::printf("  lesson time worst (ms)    %8.2f\n", s.worst);
    std::printf("  ticks per second (median) %8.0f\n", ticks / (s.median / 1000.0));
    bench.simulation.closeProgram();
    return 0;
}
