// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timers.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace strativa {

// The code of each step, as stored in the step history.
enum class EventCode : qint16 {
    None = 0,
    Deposition = 1,
    Uplift = 2,
    Subsidence = 3,
    Erosion = 4,
    Fault = 5,
    Fold = 6,
    VolcanicAsh = 7,
    LavaIntrusion = 8,
};

inline constexpr int operationCount = 8;

// The buttons from the top, numbered from 1: one per event in the order of the
// codes, then the step back.
inline constexpr int buttonCount = operationCount + 1;
inline constexpr int stepBackButton = buttonCount;

// Everything an event is called, and the timer of its animation. The last row
// is the step back, which has code None and no timer.
struct EventInfo {
    EventCode code;
    const char16_t* caption;  // on the button
    const char16_t* word;     // the short word a teacher writes on a worksheet
    const char16_t* listWord; // after the step number in the list of past events
    const char* englishName;  // in figures and reports
    const char* alias;        // the English word a teacher may write instead
    std::optional<TimerId> timer;
};

inline constexpr std::array<EventInfo, buttonCount> eventTable{{
    {EventCode::Deposition, u"堆積", u"堆積", u"堆積", "deposition", "deposition",
     TimerId::Deposition},
    {EventCode::Uplift, u"隆起", u"隆起", u"隆起", "uplift", "uplift", TimerId::Uplift},
    {EventCode::Subsidence, u"沈降", u"沈降", u"沈降", "subsidence", "subsidence",
     TimerId::Subsidence},
    {EventCode::Erosion, u"しん食", u"しん食", u"しん食", "erosion", "erosion", TimerId::Erosion},
    {EventCode::Fault, u"断層", u"断層", u"断層", "fault", "fault", TimerId::Fault},
    {EventCode::Fold, u"しゅう曲", u"しゅう曲", u"しゅう曲", "fold", "fold", TimerId::Fold},
    {EventCode::VolcanicAsh, u"火山活動（火山灰）", u"火山灰", u"火山灰", "volcanic ash", "ash",
     TimerId::VolcanicAsh},
    {EventCode::LavaIntrusion, u"火山活動（溶岩）", u"溶岩", u"溶岩進入", "lava intrusion", "lava",
     TimerId::LavaIntrusion},
    {EventCode::None, u"１つ前にもどる", u"もどる", u"", "step back", "back", std::nullopt},
}};

constexpr const EventInfo& buttonEvent(int button) {
    return eventTable[std::size_t(button - 1)];
}

// The row of an event; None answers the step back's.
constexpr const EventInfo& eventInfo(EventCode code) {
    return code == EventCode::None ? buttonEvent(stepBackButton) : buttonEvent(int(code));
}

// The text appended to the step number in the list of past events.
QString listText(EventCode code);

} // namespace strativa
