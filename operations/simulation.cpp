// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "simulation.h"

#include "deposition.h"
#include "erosion.h"
#include "fault.h"
#include "fold.h"
#include "lava_intrusion.h"
#include "subsidence.h"
#include "uplift.h"
#include "volcanic_ash.h"

namespace strativa {

// Turns button presses and timer ticks into geological events on one shared lesson. A command
// checks for refusal, records the step, sets up the operation and starts its timer; ticks of that
// timer then advance the animation until the operation answers Done and the step is finished. The
// lesson's button flag keeps new commands out meanwhile, and its running timers tell which
// animation is live.
Simulation::Simulation(Effects& effects, std::string programDir, std::string snapshotDir)
    : lesson_(effects, std::move(programDir), std::move(snapshotDir)),
      operations_{std::make_unique<Deposition>(),  std::make_unique<Uplift>(),
                  std::make_unique<Subsidence>(),  std::make_unique<Erosion>(),
                  std::make_unique<Fault>(),       std::make_unique<Fold>(),
                  std::make_unique<VolcanicAsh>(), std::make_unique<LavaIntrusion>()} {}

Simulation::~Simulation() = default;

Operation& Simulation::operation(EventCode code) {
    // The array follows the event codes, which count from 1: code 1 is slot 0. The code is not
    // range-checked, so callers must pass a valid one.
    return *operations_[static_cast<int>(code) - 1];
}

void Simulation::start() {
    for (auto& op : operations_) {
        if (lesson_.timers().running(op->timer())) {
            lesson_.timers().stop(op->timer());
            // Counters left over would make the next run begin midway: with lavaStep at 5, an
            // intrusion would skip its first five circles.
            op->reset();
        }
    }
    lesson_.start(operation(EventCode::Deposition).explanation());
}

void Simulation::press(int button) {
    if (button == stepBackButton)
        stepBack();
    else if (button >= 1 && button <= operationCount)
        command(EventCode(button));
}

// The command frame shared by all eight operations.
void Simulation::command(EventCode code) {
    if (!lesson_.buttonsEnabled())
        return; // greyed out: before the first START, during an animation, after the end
    Operation& op = operation(code);
    lesson_.setButtonsEnabled(false);
    if (const std::string refusal = op.refusal(lesson_); !refusal.empty()) {
        lesson_.effects().caution(refusal);
        lesson_.setButtonsEnabled(true);
        return;
    }
    // Comes after the refusal check, so a refused event leaves no step, and before finishCommand,
    // where faults and folds store their run counters under the current step count.
    lesson_.recordStep(code);
    lesson_.setExplanation(op.explanation());
    if (op.pausesCreature())
        lesson_.timers().stop(TimerId::Creature);
    // Must precede the first tick: a fault computes its starting column here.
    op.prepare(lesson_);
    op.choosePhase(lesson_.state().isFlat());
    lesson_.timers().start(op.timer());
    lesson_.checkLessonEnd();
    op.finishCommand(lesson_);
}

void Simulation::stepBack() {
    if (lesson_.buttonsEnabled())
        lesson_.stepBack();
}

void Simulation::tick(TimerId id) {
    if (!lesson_.timers().running(id))
        return; // a tick that was already on its way when the timer stopped
    if (id == TimerId::Creature) {
        lesson_.tickIcons();
        return;
    }
    for (auto& op : operations_) {
        if (op->timer() == id) {
            if (op->tick(lesson_) == Operation::Progress::Done)
                endAnimation(*op);
            return;
        }
    }
}

// The end of every animation, after the tick that drew its last part.
void Simulation::endAnimation(Operation& op) {
    lesson_.timers().stop(op.timer());
    // Every operation counts from 0, so its next command relies on this.
    op.reset();
    if (op.pausesCreature())
        lesson_.timers().start(TimerId::Creature);
    lesson_.finishStep();
}

int Simulation::runToEnd(TimerId timer, int limit) {
    int ticks = 0;
    while (lesson_.timers().running(timer)) {
        // Tested before ticking, so an animation that needs exactly `limit` ticks still succeeds.
        // On -1 the timer is left running.
        if (ticks == limit)
            return -1;
        tick(timer);
        ++ticks;
    }
    return ticks;
}

int Simulation::perform(EventCode code, int limit) {
    command(code);
    // An intrusion with surfaceBottom at 340 draws 352 - 340 = 12 circles, one a tick, and gives
    // 12.
    return runToEnd(operation(code).timer(), limit);
}

bool Simulation::animating() const {
    for (const auto& op : operations_) {
        if (lesson_.timers().running(op->timer()))
            return true;
    }
    return false;
}

void Simulation::stopEverything() {
    for (int t = 1; t <= timerCount; ++t)
        lesson_.timers().stop(TimerId(t));
}

// The lesson's files are gone before the program says goodbye.
void Simulation::exitProgram() {
    lesson_.deleteSnapshots();
    lesson_.snapshots().waitForWrites();
    stopEverything();
    lesson_.playSound("owari.wav", true);
}

void Simulation::closeProgram() {
    lesson_.deleteSnapshots();
    lesson_.snapshots().waitForWrites();
    stopEverything();
}

} // namespace strativa
