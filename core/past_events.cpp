// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "past_events.h"

namespace strativa {

// The step number right-aligned in three characters, then the list text.
std::string PastEvents::formatLine(int step, EventCode code) {
    std::string line = std::to_string(step);
    if (line.size() < 3)
        line.insert(0, 3 - line.size(), ' ');
    return line + listText(code);
}

} // namespace strativa
