// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "headless_effects.h"
#include "qt_bridge.h"
#include "scratch_program_folder.h"
#include "simulation.h"

#include <QElapsedTimer>
#include <QString>

#include <vector>

namespace strativa::bench {

// A simulation on its own program folder: the benchmarks' lesson, quiet
// unless other effects are handed in. A caution box in a benchmark means the
// prepared section was not the one intended, so `quiet` keeps them.
struct Bench {
    // With `memoryOnly` the snapshots are kept in memory alone, no file written.
    explicit Bench(Effects* effects = nullptr, bool memoryOnly = false);
    ScratchProgramFolder folder;
    QuietEffects quiet;
    Simulation simulation;
};

// One operation on flat or uneven ground: START, the events that make the
// ground, then the measured event.
struct Scenario {
    QString name;
    EventCode code;
    std::vector<EventCode> groundwork;
};
const std::vector<Scenario>& scenarios();
// START and the groundwork, animated by hand; the measured event not yet begun.
void prepare(Simulation& simulation, const Scenario& scenario);

struct Stats {
    double median = 0;
    double p99 = 0;
    double worst = 0;
    double mean = 0;
};
Stats statsOf(std::vector<double> values);

double nowMs(const QElapsedTimer& clock);

// The window benchmarks run on the offscreen platform unless a display or a
// platform is given; call before the application object is made.
void chooseDefaultPlatform();

// Rounds of a measurement from the command line: "--rounds N".
int roundsFromArguments(const QStringList& arguments, int fallback);

} // namespace strativa::bench
