// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "timers.h"

#include <string>

namespace strativa {

class Lesson;

// One geological event: the parts of the command frame that are its own, and
// the tick of its animation. Phase and counters live in the operation, start
// at 0 and are set back to 0 by the animation's own last tick.
class Operation {
public:
    virtual ~Operation() = default;

    virtual EventCode code() const = 0;
    TimerId timer() const { return *eventInfo(code()).timer; }
    // The caution message when the event cannot happen now; empty when it can.
    virtual std::string refusal(const Lesson& lesson) const;
    virtual std::string explanation() const = 0;
    // Runs after the step is recorded and explained, before the timer starts.
    virtual void prepare(Lesson& lesson);
    // Operations with flat and uneven variants choose their phase here.
    virtual void choosePhase(bool flat);
    // Runs after the end-of-lesson rule: flags, counters, the command's sound.
    virtual void finish(Lesson& lesson);
    virtual void tick(Lesson& lesson) = 0;
    // Abandons a running animation (a new lesson began): phase and counters 0.
    virtual void reset() = 0;
};

} // namespace strativa
