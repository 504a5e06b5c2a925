// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

namespace strativa {

// Each timer by what it drives: the creature crossing the top of the picture,
// then one animation per event, in the order of the event codes.
enum class TimerId {
    Creature = 1,
    Deposition,
    Uplift,
    Subsidence,
    Erosion,
    Fault,
    Fold,
    VolcanicAsh,
    LavaIntrusion,
};

inline constexpr int timerCount = 9;

constexpr int timerIndex(TimerId id) {
    return static_cast<int>(id);
}

constexpr int intervalMs(TimerId id) {
    constexpr std::array<int, timerCount + 1> intervals{0, 1000, 50, 20, 20, 50, 20, 20, 50, 50};
    return intervals[timerIndex(id)];
}

// Which timers run and how often each was started. The Clock follows this: a
// timer whose start count changed is scheduled afresh, so that its first
// tick comes one full interval after the start.
class TimerBank {
public:
    bool running(TimerId id) const { return running_[timerIndex(id)]; }
    unsigned starts(TimerId id) const { return starts_[timerIndex(id)]; }
    void start(TimerId id) {
        running_[timerIndex(id)] = true;
        ++starts_[timerIndex(id)];
    }
    void stop(TimerId id) { running_[timerIndex(id)] = false; }

private:
    std::array<bool, timerCount + 1> running_{};
    std::array<unsigned, timerCount + 1> starts_{};
};

} // namespace strativa
