// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"

#include <string>
#include <string_view>
#include <vector>

namespace strativa::exercise {

// The word an exercise file uses for an event: the button's caption, the two
// volcanic ones shortened to 火山灰 and 溶岩 as a teacher writes them.
std::string eventWord(EventCode code);

// Which forms of an event's name a reader takes.
enum class NameForms {
    // The word above or the button's full caption, exactly: an exercise file.
    FileWords,
    // Also the list's text and the English alias, in any case: the words a
    // teacher types for a worksheet.
    EveryForm,
};

// The row of eventTable (the eight operations, then the step back) whose name
// `word` is in one of `forms`; nullptr when it names none.
const EventInfo* eventNamed(std::string_view word, NameForms forms);

// The names EveryForm takes for an event beside its word, each once, in the
// order a list of them shows: the alias, then the list's text and the
// button's caption where they differ from the word.
std::vector<std::string_view> otherNames(const EventInfo& event);

// The event a word of an exercise file names, in its FileWords. None when it
// names no event (the step back is none).
EventCode eventForWord(std::string_view word);

} // namespace strativa::exercise
