// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "subsidence.h"

#include "int16.h"
#include "lesson.h"

using namespace Qt::StringLiterals;

namespace strativa {

QString Subsidence::refusal(const Lesson& lesson) const {
    return lesson.state().underSea == 1 ? u"すでに沈降して、海中になっています"_s : QString();
}

QString Subsidence::explanation() const {
    return u"海水面が上昇し海底に沈みました。"_s;
}

void Subsidence::prepare(Lesson& lesson) {
    lesson.icons().hide();
    lesson.timers().stop(TimerId::Timer1);
}

void Subsidence::finish(Lesson& lesson) {
    lesson.state().onLand = 0;
    lesson.state().underSea = 1;
    lesson.playSound(u"awa.wav"_s);
}

void Subsidence::tick(Lesson& lesson) {
    SectionState& s = lesson.state();
    Surface& surface = lesson.surface();
    const int hollowRows = s.surfaceBottom - s.surfaceTop + 1;

    // In the hollows only the sky becomes water; the rock of the hills stays.
    if (subsidencePhase == 2 && floodRow <= hollowRows) {
        const int y = s.surfaceBottom - floodRow;
        for (int x = 0; x <= Surface::size; ++x) {
            if (surface.pixel(x, y) == s.mediumColour)
                surface.setPixel(x, y, seaWater);
        }
        floodRow = checked16(floodRow + 1);
    }

    if (floodRow == hollowRows) {
        subsidencePhase = 1;
        floodRow = 0;
    }

    // The last line, one row above the picture, only completes the count.
    if (subsidencePhase == 1) {
        if (waterRow <= s.surfaceTop + 1) {
            const int y = s.surfaceTop - waterRow - 1;
            surface.drawLine(0, y, Surface::size, y, seaWater);
            waterRow = checked16(waterRow + 1);
        }
        if (waterRow == s.surfaceTop + 1)
            endAnimation(lesson);
    }

    if (subsidencePhase == 3) {
        subsidencePhase = 0;
        lesson.finishStep();
    }
}

void Subsidence::endAnimation(Lesson& lesson) {
    lesson.state().mediumColour = seaWater;
    lesson.icons().load(IconAnimation::Creature::Fish);
    lesson.icons().showFirstFrame();
    lesson.timers().start(TimerId::Timer1);
    lesson.timers().stop(timer());
    waterRow = 0;
    subsidencePhase = 3;
}

void Subsidence::reset() {
    subsidencePhase = 0;
    floodRow = 0;
    waterRow = 0;
}

} // namespace strativa
