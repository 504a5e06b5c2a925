// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace strativa {

// The code of each step, as stored in the step history.
enum class EventCode : std::int16_t {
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
// is the step back, which has code None and no timer. Texts are UTF-8.
struct EventInfo {
    EventCode code;
    const char* caption;     // on the button
    const char* word;        // the short word a teacher writes on a worksheet
    const char* listWord;    // after the step number in the list of past events
    const char* englishName; // in figures and reports
    const char* alias;       // the English word a teacher may write instead
    std::optional<TimerId> timer;
};

inline constexpr std::array<EventInfo, buttonCount> eventTable{{
    {EventCode::Deposition, "堆積", "堆積", "堆積", "deposition", "deposition",
     TimerId::Deposition},
    {EventCode::Uplift, "隆起", "隆起", "隆起", "uplift", "uplift", TimerId::Uplift},
    {EventCode::Subsidence, "沈降", "沈降", "沈降", "subsidence", "subsidence",
     TimerId::Subsidence},
    {EventCode::Erosion, "しん食", "しん食", "しん食", "erosion", "erosion", TimerId::Erosion},
    {EventCode::Fault, "断層", "断層", "断層", "fault", "fault", TimerId::Fault},
    {EventCode::Fold, "しゅう曲", "しゅう曲", "しゅう曲", "fold", "fold", TimerId::Fold},
    {EventCode::VolcanicAsh, "火山活動（火山灰）", "火山灰", "火山灰", "volcanic ash", "ash",
     TimerId::VolcanicAsh},
    {EventCode::LavaIntrusion, "火山活動（溶岩）", "溶岩", "溶岩進入", "lava intrusion", "lava",
     TimerId::LavaIntrusion},
    {EventCode::None, "１つ前にもどる", "もどる", "", "step back", "back", std::nullopt},
}};

constexpr const EventInfo& buttonEvent(int button) {
    return eventTable[std::size_t(button - 1)];
}

// The row of an event; None answers the step back's.
constexpr const EventInfo& eventInfo(EventCode code) {
    return code == EventCode::None ? buttonEvent(stepBackButton) : buttonEvent(int(code));
}

// The text appended to the step number in the list of past events.
std::string listText(EventCode code);

} // namespace strativa
