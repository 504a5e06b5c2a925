// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "event_code.h"

using namespace Qt::StringLiterals;

namespace strativa {

QString listText(EventCode code) {
    if (code <= EventCode::None || int(code) > operationCount)
        return {}; // no event: nothing after the step number
    return u"："_s + QString::fromUtf16(eventInfo(code).listWord);
}

} // namespace strativa
