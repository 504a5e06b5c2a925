// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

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

// The text appended to the step number in the list of past events.
QString listText(EventCode code);

} // namespace strativa
