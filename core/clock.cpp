// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock.h"

#include <algorithm>

namespace strativa {

// Adds the shell time passed since the last call to `now_`, unless paused. The first call has
// nothing to subtract from and only sets the starting point.
void Clock::moveTo(double shellMs) {
    // A shell clock that went back counts as no time until it is past
    // where it was.
    if (shellMs_ && shellMs < *shellMs_)
        return;
    if (shellMs_ && !paused_)
        now_ += shellMs - *shellMs_;
    shellMs_ = shellMs;
}

void Clock::look(const TimerBank& bank, double at) {
    for (int t = 1; t <= timerCount; ++t) {
        const TimerId id = TimerId(t);
        Slot& s = slots_[std::size_t(t)];
        if (!bank.running(id)) {
            s.scheduled = false;
        } else if (!s.scheduled || bank.starts(id) != s.starts) {
            // A changed start count also catches a timer stopped and started again between two
            // looks, which `running` alone would miss.
            s.scheduled = true;
            s.due = at + intervalMs(id);
            s.order = ++orders_;
            ++s.schedules;
        }
        s.starts = bank.starts(id);
    }
}

int Clock::nextDue(double by) const {
    int next = 0;
    for (int t = 1; t <= timerCount; ++t) {
        const Slot& s = slots_[std::size_t(t)];
        if (!s.scheduled || s.due > by)
            continue;
        // Slot 0 belongs to no timer; `next == 0` is tested first, so its due time is never
        // compared.
        const Slot& best = slots_[std::size_t(next)];
        if (next == 0 || s.due < best.due || (s.due == best.due && s.order < best.order))
            next = t;
    }
    return next;
}

void Clock::follow(double shellMs, const TimerBank& bank) {
    moveTo(shellMs);
    look(bank, now_);
}

std::optional<double> Clock::advanceTo(double shellMs, const TimerBank& bank, const Tick& tick) {
    follow(shellMs, bank);
    if (paused_)
        return std::nullopt;
    const double until = now_;
    for (int ran = 0; ran < tickGuard; ++ran) {
        const int t = nextDue(until);
        if (t == 0)
            break;
        Slot& s = slots_[std::size_t(t)];
        const double at = s.due;
        // Counted from the due time, not from `until`, so lateness does not add up: due at 100
        // with an interval of 50 and `until` 260, the ticks run at 100, 150, 200 and 250, and 40
        // is returned.
        s.due = at + intervalMs(TimerId(t));
        s.order = ++orders_;
        // During the tick the clock reads the tick's own time.
        now_ = at;
        tick(TimerId(t));
        look(bank, at);
    }
    now_ = until;
    return untilNextTick();
}

void Clock::pause(double shellMs) {
    if (paused_)
        return;
    // Must come before `paused_` is set, or the time up to the pause would be lost.
    moveTo(shellMs);
    paused_ = true;
}

void Clock::resume(double shellMs) {
    if (!paused_)
        return;
    // Set directly, not through `moveTo`, so the time away never reaches `now_`.
    shellMs_ = shellMs;
    paused_ = false;
}

std::optional<double> Clock::untilNextTick() const {
    if (paused_)
        return std::nullopt;
    std::optional<double> next;
    for (int t = 1; t <= timerCount; ++t) {
        const Slot& s = slots_[std::size_t(t)];
        if (s.scheduled)
            next = std::min(next.value_or(s.due), s.due);
    }
    if (next)
        return std::max(0.0, *next - now_);
    return std::nullopt;
}

} // namespace strativa
