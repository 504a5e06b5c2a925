// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uplift.h"

#include "int16.h"
#include "lesson.h"

namespace strativa {

// Turns the water above and between the hills into sky, working from the top of the picture
// downward. A single counter, skyRow, serves both parts: full lines down to the highest point,
// then recolouring in the hollows. endAnimation sets the open space and restarts the Creature
// timer that prepare stopped.
std::string Uplift::refusal(const Lesson& lesson) const {
    return lesson.state().onLand == 1 ? "すでに隆起して、陸上になっています。" : std::string();
}

std::string Uplift::explanation() const {
    return "海水面が下がり地上にでてきました。";
}

void Uplift::prepare(Lesson& lesson) {
    lesson.icons().hide();
}

void Uplift::finishCommand(Lesson& lesson) {
    lesson.state().setGround(Ground::OnLand);
    lesson.playSound("awa.wav");
}

Operation::Progress Uplift::tick(Lesson& lesson) {
    SectionState& s = lesson.state();
    Surface& surface = lesson.surface();

    if (skyRow <= s.surfaceTop) {
        surface.drawLine(0, skyRow, Surface::size, skyRow, sky);
        skyRow = checked16(skyRow + 1);
    }

    // Between the highest and the lowest point only the water in the hollows
    // becomes sky; the rock of the hills stays.
    if (upliftPhase == Phase::DrainHollows && skyRow >= s.surfaceTop + 1 &&
        skyRow <= s.surfaceBottom) {
        surface.recolourRow(skyRow, s.mediumColour, sky);
        skyRow = checked16(skyRow + 1);
    }

    if (skyRow != s.surfaceBottom)
        return Progress::Running;
    // The crow comes in the tick that drains the last water, before the step
    // is kept.
    lesson.setOpenSpace(Ground::OnLand);
    lesson.icons().showFirstFrame();
    return Progress::Done;
}

void Uplift::reset() {
    upliftPhase = Phase::Idle;
    skyRow = 0;
}

} // namespace strativa
