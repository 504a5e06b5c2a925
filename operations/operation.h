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
// at 0 and are set back to 0 by reset(), which the frame calls when the
// animation ends and START calls when it abandons one.
class Operation {
public:
    // What a tick of the animation reports to the frame.
    enum class Progress { Running, Done };

    virtual ~Operation() = default;

    virtual EventCode code() const = 0;
    TimerId timer() const { return *eventInfo(code()).timer; }
    // The caution message when the event cannot happen now; empty when it can.
    virtual std::string refusal(const Lesson& lesson) const;
    virtual std::string explanation() const = 0;
    // Whether the creature stands still while this animation runs: the frame
    // stops its timer at the command and starts it again at the end.
    virtual bool pausesCreature() const = 0;
    // Runs after the step is recorded and explained, before the timer starts.
    virtual void prepare(Lesson& lesson);
    // Operations with flat and uneven variants choose their phase here.
    virtual void choosePhase(bool flat);
    // The last part of the command, after the end-of-lesson rule and before
    // the first tick: flags, counters, the command's sound.
    virtual void finishCommand(Lesson& lesson);
    // One tick of the animation; the one that draws the last of it answers
    // Done, and the frame ends the step.
    virtual Progress tick(Lesson& lesson) = 0;
    // Phase and counters back to 0.
    virtual void reset() = 0;
    // Whether phase and counters are all 0, as they are whenever the
    // animation does not run.
    virtual bool atRest() const = 0;
};

} // namespace strativa
