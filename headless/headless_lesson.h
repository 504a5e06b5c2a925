// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "headless_effects.h"
#include "simulation.h"
#include "temporary_folder.h"

#include <memory>
#include <string>

namespace strativa {

// The program's simulation with no window, no sound and no clock, its
// snapshots in a temporary folder of its own or, for replays that need no
// files, in memory only (which starts no thread). START has been chosen.
class HeadlessLesson {
public:
    enum class Snapshots { InFiles, InMemory };
    explicit HeadlessLesson(const std::string& programDir,
                            Snapshots snapshots = Snapshots::InFiles);

    // Presses the operation's button and, when it is accepted, runs its
    // animation to the end. Returns the caution text of a refusal, or empty.
    std::string perform(EventCode code);

    Simulation& simulation() { return simulation_; }
    const Lesson& lesson() const { return simulation_.lesson(); }

private:
    std::unique_ptr<TemporaryFolder> snapshots_; // none in memory only
    QuietEffects effects_;
    Simulation simulation_;
};

} // namespace strativa
