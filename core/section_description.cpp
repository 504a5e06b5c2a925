// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "section_description.h"

#include "lesson.h"

namespace strativa {

// Puts a lesson's section and its creature into Japanese text, read from the lesson without
// changing it.
std::string describeSection(const Lesson& lesson) {
    if (!lesson.started())
        return "まだ地層はありません。お勉強のＳＴＡＲＴで始まります。";
    const SectionState& state = lesson.state();
    // Three layers, on land and flat, begin "地層は3層です。陸地です。地面は平らです。"; the step count picks the
    // latest event from the history.
    return "地層は" + std::to_string(state.layerCount) + "層です。" +
           (state.onLand == 1 ? "陸地です" : "海の中です") + "。" +
           (state.isFlat() ? "地面は平らです" : "地面はでこぼこです") + "。最後のできごと" +
           listText(lesson.stepEvent(lesson.stepCount())) + "。";
}

std::string creatureName(IconAnimation::Creature creature) {
    switch (creature) {
    case IconAnimation::Creature::Fish: return "魚";
    case IconAnimation::Creature::Crow: return "カラス";
    // None leaves the switch and gets the empty string below.
    case IconAnimation::Creature::None: break;
    }
    return {};
}

} // namespace strativa
