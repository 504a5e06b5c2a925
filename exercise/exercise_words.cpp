// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_words.h"

#include <array>

namespace strativa::exercise {

namespace {

struct Words {
    EventCode code;
    const char16_t* word;
    const char16_t* caption;
};

constexpr std::array<Words, operationCount> words{{
    {EventCode::Deposition, u"堆積", u"堆積"},
    {EventCode::Uplift, u"隆起", u"隆起"},
    {EventCode::Subsidence, u"沈降", u"沈降"},
    {EventCode::Erosion, u"しん食", u"しん食"},
    {EventCode::Fault, u"断層", u"断層"},
    {EventCode::Fold, u"しゅう曲", u"しゅう曲"},
    {EventCode::VolcanicAsh, u"火山灰", u"火山活動（火山灰）"},
    {EventCode::LavaIntrusion, u"溶岩", u"火山活動（溶岩）"},
}};

} // namespace

QString eventWord(EventCode code) {
    for (const Words& w : words) {
        if (w.code == code)
            return QString::fromUtf16(w.word);
    }
    return {};
}

EventCode eventForWord(const QString& word) {
    for (const Words& w : words) {
        if (word == QString::fromUtf16(w.word) || word == QString::fromUtf16(w.caption))
            return w.code;
    }
    return EventCode::None;
}

} // namespace strativa::exercise
