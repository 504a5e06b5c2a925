// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "erosion.h"

#include "int16.h"
#include "lesson.h"

namespace strativa {

namespace {
// Wears the land down one row a tick until surfaceTop has met surfaceBottom. prepare fixes the
// target level before the timer starts, tick calls cutRow until cutRows equals the distance
// between the two levels, and endCut makes them equal.
constexpr int flatCut = 10;

void drawBand(Surface& surface, int y) {
    surface.fillBox(0, y, Surface::size, y + 1, black);
}
} // namespace

std::string Erosion::refusal(const Lesson& lesson) const {
    return lesson.state().underSea == 1 ? "海中ではしん食は起こりません" : std::string();
}

std::string Erosion::explanation() const {
    return "地上にでると、雨、洪水などの流水で削られます。";
}

// From here until the last tick surfaceBottom is the level the cut goes down to.
void Erosion::prepare(Lesson& lesson) {
    SectionState& s = lesson.state();
    // A flat surface at row 100 gets target 110, so ten rows go; an uneven one keeps its
    // surfaceBottom as the target.
    if (s.isFlat())
        s.surfaceBottom = checked16(s.surfaceBottom + flatCut);
}

void Erosion::finishCommand(Lesson& lesson) {
    lesson.state().faultRun = 0;
    lesson.state().foldRun = 0;
}

Operation::Progress Erosion::tick(Lesson& lesson) {
    const int depth = lesson.state().surfaceBottom - lesson.state().surfaceTop;
    if (cutRows < depth)
        cutRow(lesson);
    if (cutRows != depth)
        return Progress::Running;
    endCut(lesson);
    return Progress::Done;
}

void Erosion::cutRow(Lesson& lesson) {
    const int y = lesson.state().surfaceTop + cutRows;
    drawBand(lesson.surface(), y);
    lesson.surface().drawLine(0, y, Surface::size, y, lesson.state().mediumColour);
    cutRows = checked16(cutRows + 1);
    lesson.playSound("back.wav");
}

// The band stays where the cut stopped, and the cut level is the surface.
void Erosion::endCut(Lesson& lesson) {
    SectionState& s = lesson.state();
    drawBand(lesson.surface(), s.surfaceTop + cutRows);
    s.surfaceTop = s.surfaceBottom;
}

} // namespace strativa
