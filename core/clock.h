// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace strativa {

// The lesson's one clock, the same for every shell: it keeps, for each
// running timer of a TimerBank, the moment its next tick falls due, and runs
// the ticks that fell due when the shell hands it the time.
//
// - A timer whose start count changed is scheduled afresh, its first tick one
//   full interval after the start; a start made inside a tick counts from
//   that tick's due time, one made by a command from the time the shell hands
//   next (it hands the time straight after every call into the simulation).
// - Ticks that fell due run one by one in due-time order across the timers,
//   each followed by a look at the bank, so that a tick that stops or starts
//   a timer is seen before the next one runs. Ticks due at the same moment
//   run in the order their due times were set, earliest first, and timers
//   scheduled by the same look in timer order: the order in which a Qt
//   event loop fires precise timers of equal timeouts.
// - A shell late to hand the time (a slow frame, a busy event loop) gets every
//   tick it missed at once, so that an animation still takes its ticks times
//   its interval of clock time. Time the pupil cannot see (a hidden page) is
//   paused: the clock stands still and every due time moves on by the time
//   away.
class Clock {
public:
    using Tick = std::function<void(TimerId)>;

    // The most ticks one call runs, far above any animation, against a shell
    // clock gone wrong; the rest stay due for the next call.
    static constexpr int tickGuard = 100000;

    // Hands the clock the shell's time, in milliseconds on any monotonic
    // scale (the first call only sets it): runs through `tick` every tick due
    // by then and answers how long until the next one falls due, or nothing
    // when no timer runs or the clock is paused.
    std::optional<double> advanceTo(double shellMs, const TimerBank& bank, const Tick& tick);
    // The same without running a tick: the time moves on and the timers the
    // latest call started or stopped are scheduled from then; ticks already
    // due run at the next advanceTo.
    void follow(double shellMs, const TimerBank& bank);
    // The clock stands still from `shellMs` until `resume`.
    void pause(double shellMs);
    void resume(double shellMs);

    // The clock's own time: the shell's time less the time paused; during a
    // tick, the time that tick fell due.
    double now() const { return now_; }
    bool scheduled(TimerId id) const { return slot(id).scheduled; }
    // How many times the timer has been scheduled from a start, for those
    // that follow the clock (a shell's own timers).
    unsigned schedules(TimerId id) const { return slot(id).schedules; }
    std::optional<double> untilNextTick() const;

private:
    struct Slot {
        bool scheduled = false;
        unsigned starts = 0;
        unsigned schedules = 0;
        double due = 0;
        std::uint64_t order = 0; // when `due` was set, for ties
    };
    const Slot& slot(TimerId id) const { return slots_[std::size_t(timerIndex(id))]; }
    void moveTo(double shellMs);
    void look(const TimerBank& bank, double at);
    int nextDue(double by) const;

    std::array<Slot, timerCount + 1> slots_{};
    double now_ = 0;
    std::optional<double> shellMs_;
    std::uint64_t orders_ = 0;
    bool paused_ = false;
};

} // namespace strativa
