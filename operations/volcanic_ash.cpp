// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "volcanic_ash.h"

#include "int16.h"
#include "lesson.h"

namespace strativa {

namespace {
constexpr int blanketRows = 20;
constexpr int coverRows = 5;
} // namespace

std::string VolcanicAsh::explanation() const {
    return "近くの火山が爆発して火山灰が降り積もりました。";
}

void VolcanicAsh::prepare(Lesson& lesson) {
    lesson.timers().stop(TimerId::Creature);
}

// Faults and folds become possible again. Their history entries stay as they
// are: a step back over the ash restores the counters of the step before it.
void VolcanicAsh::finish(Lesson& lesson) {
    lesson.state().faultRun = 0;
    lesson.state().foldRun = 0;
}

void VolcanicAsh::tick(Lesson& lesson) {
    SectionState& s = lesson.state();

    if (ashPhase == Phase::Blanket) {
        if (ashRow < blanketRows)
            drawAshLine(lesson, s.surfaceTop - ashRow);
        if (ashRow == blanketRows) {
            ashRow = 0;
            s.surfaceTop = checked16(s.surfaceTop - blanketRows);
            s.surfaceBottom = s.surfaceTop;
            ashPhase = Phase::Finishing;
        }
    }

    if (ashPhase == Phase::FillHollows) {
        const int depth = s.surfaceBottom - s.surfaceTop;
        if (ashRow < depth)
            fillHollowRow(lesson);
        if (ashRow >= depth && ashRow < depth + coverRows)
            drawAshLine(lesson, s.surfaceBottom - ashRow);
        if (ashRow == depth + coverRows) {
            ashRow = 0;
            ashPhase = Phase::Finishing;
            s.surfaceTop = checked16(s.surfaceTop - coverRows);
            s.surfaceBottom = s.surfaceTop;
        }
    }

    // The grey switches after the snapshot, so that this fall keeps its grey
    // and the next one is told apart from it.
    if (ashPhase == Phase::Finishing) {
        lesson.finishStep();
        ashPhase = Phase::Idle;
        lesson.timers().start(TimerId::Creature);
        lesson.timers().stop(timer());
        lesson.colours().switchAsh();
    }
}

void VolcanicAsh::drawAshLine(Lesson& lesson, int y) {
    lesson.surface().drawLine(0, y, Surface::size, y, lesson.colours().ash());
    ashRow = checked16(ashRow + 1);
    lesson.playSound("back.wav");
}

// Only open space takes ash: rock and fault marks in the row stay.
void VolcanicAsh::fillHollowRow(Lesson& lesson) {
    lesson.playSound("back.wav");
    const SectionState& s = lesson.state();
    lesson.surface().recolourRow(s.surfaceBottom - ashRow, s.mediumColour, lesson.colours().ash());
    ashRow = checked16(ashRow + 1);
}

void VolcanicAsh::reset() {
    ashPhase = Phase::Idle;
    ashRow = 0;
}

} // namespace strativa
