// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench_support.h"

#include "qt_bridge.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace strativa::bench {

// Supplies what the benchmarks share: a lesson on its own folder, grounds to run it on, a clock
// reading and a summary of the times. A benchmark passes a scenario to prepare, times the
// operation itself with nowMs and hands the collected values to statsOf. Bench relies on its
// members being built in their declared order, folder and quiet before the simulation that draws
// on them.
Bench::Bench(Effects* effects, bool memoryOnly)
    : simulation(effects ? *effects : quiet, toUtf8(folder.path()),
                 memoryOnly ? std::string() : toUtf8(folder.path())) {}

const std::vector<Scenario>& scenarios() {
    using E = EventCode;
    // Uneven ground comes from a fold (an arch of 20 rows up and 20 down),
    // or for the fold itself from a fault; erosion and subsidence need land.
    static const std::vector<Scenario> all{
        {u"deposition flat"_s, E::Deposition, {}},
        {u"deposition uneven"_s, E::Deposition, {E::Fold}},
        {u"uplift flat"_s, E::Uplift, {}},
        {u"uplift uneven"_s, E::Uplift, {E::Fold}},
        {u"subsidence flat"_s, E::Subsidence, {E::Uplift}},
        {u"subsidence uneven"_s, E::Subsidence, {E::Uplift, E::Fold}},
        {u"erosion flat"_s, E::Erosion, {E::Uplift}},
        {u"erosion uneven"_s, E::Erosion, {E::Uplift, E::Fold}},
        {u"fault flat"_s, E::Fault, {}},
        {u"fault uneven"_s, E::Fault, {E::Fold}},
        {u"fold flat"_s, E::Fold, {}},
        {u"fold uneven"_s, E::Fold, {E::Fault}},
        {u"volcanic ash flat"_s, E::VolcanicAsh, {}},
        {u"volcanic ash uneven"_s, E::VolcanicAsh, {E::Fold}},
        {u"lava intrusion flat"_s, E::LavaIntrusion, {}},
        {u"lava intrusion uneven"_s, E::LavaIntrusion, {E::Fold}},
    };
    return all;
}

// START comes first because one simulation is prepared many times over; the groundwork then runs
// in list order, uplift before fold.
void prepare(Simulation& simulation, const Scenario& scenario) {
    simulation.start();
    for (EventCode code : scenario.groundwork)
        simulation.perform(code);
}

Stats statsOf(std::vector<double> values) {
    Stats s;
    // Without values all figures stay 0; the lines below need at least one.
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    // Nearest rank: with 200 values p99 is rank 198, index 197; with fewer than 100 it is the
    // largest value, the same as worst.
    const auto at = [&](double q) {
        const auto i = static_cast<std::size_t>(std::ceil(q * double(values.size()))) - 1;
        return values[std::min(i, values.size() - 1)];
    };
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.p99 = at(0.99);
    s.worst = values.back();
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / double(n);
    return s;
}

double nowMs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

void chooseDefaultPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int roundsFromArguments(const QStringList& arguments, int fallback) {
    const qsizetype i = arguments.indexOf(u"--rounds"_s);
    if (i < 0 || i + 1 >= arguments.size())
        return fallback;
    // toInt gives 0 for text that is no number, so "--rounds x" means 1 round, not the fallback;
    // at least one round keeps the callers' lists of times from being empty.
    return std::max(1, arguments[i + 1].toInt());
}

} // namespace strativa::bench
