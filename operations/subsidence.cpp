// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "subsidence.h"

#include "int16.h"
#include "lesson.h"

namespace strativa {

// Floods the section with sea water in two stages, hollows first on uneven ground, then everything
// above the highest point. choosePhase picks the first stage, tick carries out one row at a time,
// and endAnimation switches the open space to water and brings the icons back. prepare stops the
// Creature timer and endAnimation restarts it.
std::string Subsidence::refusal(const Lesson& lesson) const {
    return lesson.state().underSea == 1 ? "すでに沈降して、海中になっています" : std::string();
}

std::string Subsidence::explanation() const {
    return "海水面が上昇し海底に沈みました。";
}

void Subsidence::prepare(Lesson& lesson) {
    lesson.icons().hide();
}

void Subsidence::finishCommand(Lesson& lesson) {
    lesson.state().setGround(Ground::UnderSea);
    lesson.playSound("awa.wav");
}

Operation::Progress Subsidence::tick(Lesson& lesson) {
    SectionState& s = lesson.state();
    Surface& surface = lesson.surface();
    const int hollowRows = s.surfaceBottom - s.surfaceTop + 1;

    // In the hollows only the sky becomes water; the rock of the hills stays.
    if (subsidencePhase == Phase::FloodHollows && floodRow <= hollowRows) {
        surface.recolourRow(s.surfaceBottom - floodRow, s.mediumColour, seaWater);
        floodRow = checked16(floodRow + 1);
    }

    if (floodRow == hollowRows) {
        subsidencePhase = Phase::FloodAbove;
        floodRow = 0;
    }

    if (subsidencePhase != Phase::FloodAbove)
        return Progress::Running;
    // The last line, one row above the picture, only completes the count.
    if (waterRow <= s.surfaceTop + 1) {
        const int y = s.surfaceTop - waterRow - 1;
        surface.drawLine(0, y, Surface::size, y, seaWater);
        waterRow = checked16(waterRow + 1);
    }
    if (waterRow != s.surfaceTop + 1)
        return Progress::Running;
    // The fish comes in the tick that floods the last row, before the step
    // is kept.
    lesson.setOpenSpace(Ground::UnderSea);
    lesson.icons().showFirstFrame();
    return Progress::Done;
}

void Subsidence::reset() {
    subsidencePhase = Phase::Idle;
    floodRow = 0;
    waterRow = 0;
}

} // namespace strativa
