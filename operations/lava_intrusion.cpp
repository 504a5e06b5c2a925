// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lava_intrusion.h"

#include "int16.h"
#include "lesson.h"

namespace strativa {

namespace {
constexpr int deepestSurface = 340;
// The first circle just touches the bottom edge; each next one lies two
// columns left and one row up.
constexpr int firstCentreX = 200;
constexpr int firstCentreY = 367;
} // namespace

std::string LavaIntrusion::refusal(const Lesson& lesson) const {
    if (lesson.state().surfaceBottom <= deepestSurface)
        return {};
    return "地下の深いところで溶岩の進入があったようです。\r"
           "画面に表示できませんでしたので無視します。";
}

std::string LavaIntrusion::explanation() const {
    return "火山活動で、溶岩が進入してきました。";
}

Operation::Progress LavaIntrusion::tick(Lesson& lesson) {
    const int circles = circleCount(lesson.state().surfaceBottom);
    Surface& surface = lesson.surface();
    surface.setFillColour(lavaColour);

    if (lavaStep < circles) {
        surface.drawCircle(firstCentreX - 2 * lavaStep, firstCentreY - lavaStep, radius,
                           lavaColour);
        lesson.playSound("back.wav");
        lavaStep = checked16(lavaStep + 1);
    }
    return lavaStep == circles ? Progress::Done : Progress::Running;
}

} // namespace strativa
