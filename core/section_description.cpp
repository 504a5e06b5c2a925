// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "section_description.h"

#include "lesson.h"

using namespace Qt::StringLiterals;

namespace strativa {

QString describeSection(const Lesson& lesson) {
    if (!lesson.started())
        return u"まだ地層はありません。お勉強のＳＴＡＲＴで始まります。"_s;
    const SectionState& state = lesson.state();
    return u"地層は%1層です。%2。%3。最後のできごと%4。"_s.arg(
        QString::number(state.layerCount), state.onLand == 1 ? u"陸地です"_s : u"海の中です"_s,
        state.isFlat() ? u"地面は平らです"_s : u"地面はでこぼこです"_s,
        listText(lesson.stepEvent(lesson.stepCount())));
}

QString creatureName(IconAnimation::Creature creature) {
    switch (creature) {
    case IconAnimation::Creature::Fish: return u"魚"_s;
    case IconAnimation::Creature::Crow: return u"カラス"_s;
    case IconAnimation::Creature::None: break;
    }
    return {};
}

} // namespace strativa
