// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "deposition.h"

#include "int16.h"
#include "lesson.h"

namespace strativa {

namespace {
// A flat floor thus gains 3 * 15 = 45 rows and an uneven one 2 * 15 = 30 above its highest point.
constexpr int linesPerLayer = 15;
constexpr int flatLayers = 3;
constexpr int unevenLayers = 2;
} // namespace

std::string Deposition::refusal(const Lesson& lesson) const {
    return lesson.state().onLand == 1 ? "陸上では堆積は起こりません" : std::string();
}

std::string Deposition::explanation() const {
    return "海底や湖底などの流れのない水中で堆積します。 ";
}

// Volcanic ash leaves the surface one row above its top row; one row down,
// the new layers rest directly on the ash.
void Deposition::prepare(Lesson& lesson) {
    if (lesson.stepEvent(lesson.stepCount() - 1) == EventCode::VolcanicAsh)
        lesson.state().surfaceTop = checked16(lesson.state().surfaceTop + 1);
}

void Deposition::finishCommand(Lesson& lesson) {
    lesson.state().faultRun = 0;
    lesson.state().foldRun = 0;
}

Operation::Progress Deposition::tick(Lesson& lesson) {
    SectionState& s = lesson.state();

    // Each tick raises the top by one row and draws there, so a top at 200 ends at 155 after 45
    // ticks.
    if (depositionPhase == Phase::Flat) {
        s.surfaceTop = checked16(s.surfaceTop - 1);
        return drawLayerLine(lesson, flatLayers) ? Progress::Done : Progress::Running;
    }

    // Fills one row per tick from the lowest point up to the top row inclusive. With top 200 and
    // bottom 210, eleven ticks fill rows 210 to 200; the eleventh also draws the first layer line
    // at 199, and the fortieth ends at 170.
    if (depositionPhase == Phase::FillHollows) {
        if (fillRow <= s.surfaceBottom - s.surfaceTop) {
            lesson.playSound("back.wav");
            lesson.surface().recolourRow(s.surfaceBottom - fillRow, s.mediumColour,
                                         bandColour(fillRow));
            fillRow = checked16(fillRow + 1);
        }
        if (fillRow >= s.surfaceBottom - s.surfaceTop + 1) {
            s.surfaceTop = checked16(s.surfaceTop - 1);
            return drawLayerLine(lesson, unevenLayers) ? Progress::Done : Progress::Running;
        }
    }
    // Reached while hollows are still being filled, and when no phase has been chosen.
    return Progress::Running;
}

bool Deposition::drawLayerLine(Lesson& lesson, int layers) {
    if (layersDone == layers)
        return true;
    SectionState& s = lesson.state();
    if (linesInLayer < linesPerLayer) {
        lesson.surface().drawLine(0, s.surfaceTop, Surface::size, s.surfaceTop,
                                  lesson.colours().layer(s.layerCount + 1));
        // The layer being laid is not in `layerCount` until its last line is drawn, hence the + 1
        // for its colour.
        linesInLayer = checked16(linesInLayer + 1);
        // Levels the surface, so the fill test in `tick` stays false and its layer test stays true
        // on later ticks.
        s.surfaceBottom = s.surfaceTop;
        lesson.playSound("back.wav");
    }
    if (linesInLayer == linesPerLayer) {
        linesInLayer = 0;
        layersDone = checked16(layersDone + 1);
        s.layerCount = checked16(s.layerCount + 1);
    }
    return layersDone == layers;
}

// The counters must go back to zero as well: `layersDone` left at 3 would end the next flat
// deposition on its first tick with nothing drawn.
void Deposition::reset() {
    depositionPhase = Phase::Idle;
    layersDone = 0;
    linesInLayer = 0;
    fillRow = 0;
}

bool Deposition::atRest() const {
    return depositionPhase == Phase::Idle && layersDone == 0 && linesInLayer == 0 && fillRow == 0;
}

// Rows count from 0, so the first band has 21 rows, the next three 20 each, and the last takes
// everything from 81 up.
Rgb Deposition::bandColour(int fillRow) {
    if (fillRow <= 20)
        return rgb(80, 80, 255);
    if (fillRow <= 40)
        return rgb(255, 80, 80);
    if (fillRow <= 60)
        return rgb(200, 200, 80);
    if (fillRow <= 80)
        return rgb(80, 200, 80);
    return rgb(80, 200, 200);
}

} // namespace strativa
