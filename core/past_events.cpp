// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "past_events.h"

namespace strativa {

// The step number right-aligned in three characters, then the list text.
QString PastEvents::formatLine(int step, EventCode code) {
    return QStringLiteral("%1").arg(step, 3) + listText(code);
}

} // namespace strativa
