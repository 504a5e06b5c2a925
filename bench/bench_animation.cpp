// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whether every animation runs at its exact speed through the real window:
// the main window, its QTimers and the event loop, with the button clicked
// as the pupil would. For every operation on flat and uneven ground it
// prints the ticks, the nominal duration (ticks x interval), the measured
// duration from the click until the step is finished (its last tick run and
// shown) and its snapshot file written and checked by the store's writer,
// their ratio, how much of it came after the last tick's timer event, the
// largest gap between two ticks (the click counting as the first) and the
// delay of the first tick.

#include "bench_support.h"
#include "main_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::bench;

namespace {

// Notes the moment each timer event reaches the timer, before the tick runs.
class TickStamps final : public QObject {
public:
    explicit TickStamps(const QElapsedTimer& clock) : clock_(clock) {}
    std::vector<double> times;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            times.push_back(nowMs(clock_));
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& clock_;
};

struct Run {
    int timerEvents = 0;  // fewer than the ticks when the clock made up missed ones
    double measured = 0;  // the click to the step and its file finished
    double afterLast = 0; // of which after the last tick's timer event
    double largestGap = 0;
    double firstTick = 0;
};

void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}

Run animate(MainWindow& window, Simulation& simulation, const Scenario& scenario,
            int expectedTicks) {
    prepare(simulation, scenario);
    window.sync();
    settle(100);

    const TimerId id = simulation.operation(scenario.code).timer();
    auto* timer = window.findChild<QTimer*>(u"Timer%1"_s.arg(timerIndex(id)));
    auto* button = window.findChild<QPushButton*>(u"Command%1"_s.arg(int(scenario.code)));
    QElapsedTimer clock;
    clock.start();
    TickStamps stamps(clock);
    timer->installEventFilter(&stamps);
    QEventLoop loop;
    double finished = -1;
    // Connected after the window's own slot, so it sees the tick's outcome:
    // the step has ended and the window shown it. The repaint it asked for
    // comes first, then the snapshot file is waited for.
    const auto ended = QObject::connect(timer, &QTimer::timeout, &loop, [&] {
        if (simulation.lesson().timers().running(id))
            return;
        QCoreApplication::sendPostedEvents();
        simulation.lesson().snapshots().waitForWrites();
        finished = nowMs(clock);
        loop.quit();
    });
    QTimer::singleShot(expectedTicks * intervalMs(id) * 2 + 2000, &loop, &QEventLoop::quit);

    const double clicked = nowMs(clock);
    button->click();
    loop.exec();
    QObject::disconnect(ended);
    timer->removeEventFilter(&stamps);

    Run run;
    run.timerEvents = int(stamps.times.size());
    if (run.timerEvents == 0 || finished < 0)
        return run;
    run.measured = finished - clicked;
    run.afterLast = finished - stamps.times.back();
    run.firstTick = stamps.times.front() - clicked;
    double previous = clicked;
    for (double t : stamps.times) {
        run.largestGap = std::max(run.largestGap, t - previous);
        previous = t;
    }
    return run;
}

} // namespace

int main(int argc, char* argv[]) {
    chooseDefaultPlatform();
    QApplication app(argc, argv);
    const int rounds = roundsFromArguments(app.arguments(), 3);

    Bench bench;
    Simulation& simulation = bench.simulation;
    MainWindow window(simulation);
    window.show();
    settle(300);

    std::printf("animation fidelity on platform '%s', %d rounds (median ratio, largest gap of "
                "all rounds);\nmeasured = the click to the step finished and its snapshot file "
                "written, of which 'end' after the last tick's event\n",
                qPrintable(QGuiApplication::platformName()), rounds);
    std::printf("%-22s %5s %8s %9s %9s %7s %6s %8s %6s %8s\n", "operation", "ticks", "interval",
                "nominal", "measured", "ratio", "end", "max gap", "gap/iv", "1st tick");
    std::printf("%-22s %5s %8s %9s %9s %7s %6s %8s %6s %8s\n", "", "", "ms", "ms", "ms", "", "ms",
                "ms", "", "ms");
    double lowest = 1e9, highest = 0, worstGapShare = 0;
    int catchUps = 0;
    for (const Scenario& scenario : scenarios()) {
        prepare(simulation, scenario);
        const int expected = simulation.perform(scenario.code);
        const int interval = intervalMs(simulation.operation(scenario.code).timer());
        const double nominal = double(expected) * interval;

        std::vector<double> ratios, measured, afterLast, firstTicks;
        double largestGap = 0;
        for (int r = 0; r < rounds; ++r) {
            const Run run = animate(window, simulation, scenario, expected);
            catchUps += run.timerEvents < expected ? 1 : 0;
            ratios.push_back(run.measured / nominal);
            measured.push_back(run.measured);
            afterLast.push_back(run.afterLast);
            firstTicks.push_back(run.firstTick);
            largestGap = std::max(largestGap, run.largestGap);
        }
        const double ratio = statsOf(ratios).median;
        lowest = std::min(lowest, *std::min_element(ratios.begin(), ratios.end()));
        highest = std::max(highest, *std::max_element(ratios.begin(), ratios.end()));
        worstGapShare = std::max(worstGapShare, largestGap / interval);
        std::printf("%-22s %5d %8d %9.0f %9.1f %7.4f %6.2f %8.2f %6.2f %8.2f\n",
                    qPrintable(scenario.name), expected, interval, nominal,
                    statsOf(measured).median, ratio, statsOf(afterLast).median, largestGap,
                    largestGap / interval, statsOf(firstTicks).median);
    }
    std::printf("ratios of all rounds from %.4f to %.4f (target 1.00 +- 0.01); largest gap "
                "%.2f intervals (target <= 2)\n",
                lowest, highest, worstGapShare);
    if (catchUps > 0)
        std::printf("%d rounds had fewer timer events than ticks: the clock ran missed ticks "
                    "together once the event loop was free\n",
                    catchUps);
    if (!bench.quiet.cautions.empty())
        std::printf("warning: %d caution boxes: a scenario did not prepare its ground\n",
                    int(bench.quiet.cautions.size()));
    simulation.closeProgram();
    return 0;
}
