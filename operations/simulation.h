// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "clock.h"
#include "lesson.h"
#include "operation.h"
#include "view_state.h"

#include <array>
#include <memory>
#include <optional>

namespace strativa {

// The lesson with its eight operations: every click and tick of the window
// enters here. Buttons 1 to 8 run the command frame of their operation,
// button 9 steps back.
class Simulation {
public:
    // An empty `snapshotDir` keeps every snapshot in memory only.
    Simulation(Effects& effects, std::string programDir, std::string snapshotDir);
    ~Simulation();

    // START. A running animation is abandoned first, so that it can never
    // draw on the new lesson or save its picture as the initial section.
    void start();
    void press(int button);
    void command(EventCode code);
    void stepBack();
    void tick(TimerId id);
    void toggleSound() { lesson_.toggleSound(); }
    // EXIT: the snapshots go, then the closing sound plays to its end.
    void exitProgram();
    // The main window is closed: the snapshots go, silently.
    void closeProgram();

    // Headless replays (tests, the worksheet, the help pictures): ticks the
    // timer at once until it stops, as the window's timer would in time.
    // Returns the ticks it took (0 if it was not running), or -1 if it had
    // not stopped after `limit` ticks.
    int runToEnd(TimerId timer, int limit = tickLimit);
    // Presses an operation's button and runs its animation to the end; 0 when
    // the operation was refused or could not start.
    int perform(EventCode code, int limit = tickLimit);

    // Far more ticks than the longest animation takes.
    static constexpr int tickLimit = 100000;

    // The shells' time (Clock): runs through tick() every tick due by
    // `shellMs` and answers how long until the next one is due.
    std::optional<double> advanceTo(double shellMs) {
        return clock_.advanceTo(shellMs, lesson_.timers(), [this](TimerId id) { tick(id); });
    }
    // After a call into the simulation: the time moves on and what the call
    // started is scheduled from then; nothing ticks.
    void followClock(double shellMs) { clock_.follow(shellMs, lesson_.timers()); }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    // What the pupil sees that changed since the latest call, the timers as
    // the clock last looked at them.
    ViewChanges takeViewChanges() { return view_.take(lesson_, clock_); }
    const ViewState& view() const { return view_; }

    bool animating() const;
    Lesson& lesson() { return lesson_; }
    const Lesson& lesson() const { return lesson_; }
    Operation& operation(EventCode code);

private:
    void stopEverything();

    Lesson lesson_;
    std::array<std::unique_ptr<Operation>, operationCount> operations_;
    Clock clock_;
    ViewState view_;
};

} // namespace strativa
