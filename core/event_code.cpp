// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "event_code.h"

namespace strativa {

std::string listText(EventCode code) {
    if (code <= EventCode::None || int(code) > operationCount)
        return {}; // no event: nothing after the step number
    return std::string("：") + eventInfo(code).listWord;
}

} // namespace strativa
