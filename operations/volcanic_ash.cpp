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

// Faults and folds become possible again. Their history entries stay as they
// are: a step back over the ash restores the counters of the step before it.
void VolcanicAsh::finishCommand(Lesson& lesson) {
    lesson.state().faultRun = 0;
    lesson.state().foldRun = 0;
}

Operation::Progress VolcanicAsh::tick(Lesson& lesson) {
    SectionState& s = lesson.state();

    if (ashPhase == Phase::Blanket) {
        if (ashRow < blanketRows)
            drawAshLine(lesson, s.surfaceTop - ashRow);
        if (ashRow == blanketRows)
            return endFall(lesson, blanketRows);
    }

    if (ashPhase == Phase::FillHollows) {
        const int depth = s.surfaceBottom - s.surfaceTop;
        if (ashRow < depth)
            fillHollowRow(lesson);
        if (ashRow >= depth && ashRow < depth + coverRows)
            drawAshLine(lesson, s.surfaceBottom - ashRow);
        if (ashRow == depth + coverRows)
            return endFall(lesson, coverRows);
    }
    return Progress::Running;
}

// The rows above the highest point make the new, flat surface. The picture
// already holds this fall's grey, so switching now keeps it and tells the
// next fall apart from it.
Operation::Progress VolcanicAsh::endFall(Lesson& lesson, int rows) {
    SectionState& s = lesson.state();
    s.surfaceTop = checked16(s.surfaceTop - rows);
    s.surfaceBottom = s.surfaceTop;
    lesson.colours().switchAsh();
    return Progress::Done;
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
