// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "section_description.h"

#include "lesson.h"
#include "picture.h"

namespace strativa {

// Puts a section into a Japanese sentence. The lesson and step versions only gather the numbers;
// the four-argument version alone builds the wording, so a live section and a kept step read
// alike.
std::string describeSection(const Lesson& lesson) {
    if (!lesson.started())
        return "まだ地層はありません。お勉強のＳＴＡＲＴで始まります。";
    const SectionState& state = lesson.state();
    return describeSection(state.layerCount, state.onLand == 1, state.isFlat(),
                           lesson.stepEvent(lesson.stepCount()));
}

std::string describeSection(int layers, bool onLand, bool flat, EventCode lastEvent) {
    std::string words = "地層は" + std::to_string(layers) + "層です。" +
                        (onLand ? "陸地です" : "海の中です") + "。" +
                        (flat ? "地面は平らです" : "地面はでこぼこです") + "。";
    // With 3 layers, on land, flat and EventCode::None the result stays "地層は3層です。陸地です。地面は平らです。".
    if (lastEvent != EventCode::None)
        words += "最後のできごと" + listText(lastEvent) + "。";
    return words;
}

// A step's numbers are written into the history when the next step begins;
// the latest step's are still the lesson's own.
std::string describeStep(const Lesson& lesson, int step, const Picture& picture) {
    // The history has no sea-or-land table, so the top left pixel decides. The size checks come
    // first: an empty picture counts as sea and its pixels are not read.
    const bool onLand = picture.width() > 0 && picture.height() > 0 && picture.pixel(0, 0) == sky;
    if (step == lesson.stepCount()) {
        const SectionState& state = lesson.state();
        return describeSection(state.layerCount, onLand, state.isFlat(), lesson.stepEvent(step));
    }
    const StepHistory& history = lesson.history();
    // The tables are indexed unchecked, so the step must lie within the lesson.
    const auto at = std::size_t(step);
    return describeSection(history.layerCount[at], onLand,
                           history.surfaceTop[at] == history.surfaceBottom[at],
                           lesson.stepEvent(step));
}

std::string creatureName(IconAnimation::Creature creature) {
    switch (creature) {
    case IconAnimation::Creature::Fish: return "魚";
    case IconAnimation::Creature::Crow: return "カラス";
    // None leaves the switch for the empty string below.
    case IconAnimation::Creature::None: break;
    }
    return {};
}

} // namespace strativa
