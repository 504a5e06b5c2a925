// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"

#include <string>
#include <string_view>

namespace strativa::exercise {

// The word an exercise file uses for an event: the button's caption, the two
// volcanic ones shortened to 火山灰 and 溶岩 as a teacher writes them.
std::string eventWord(EventCode code);

// The event a word of an exercise file names: the word above or the button's
// full caption. None when it names no event.
EventCode eventForWord(std::string_view word);

} // namespace strativa::exercise
