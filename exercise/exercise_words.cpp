// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_words.h"

namespace strativa::exercise {

// Turns event codes into the words of an exercise file and back, both from the shared event table.
std::string eventWord(EventCode code) {
    return code == EventCode::None ? std::string() : std::string(eventInfo(code).word);
}

EventCode eventForWord(std::string_view word) {
    for (int button = 1; button <= operationCount; ++button) {
        const EventInfo& event = buttonEvent(button);
        // Either form must match exactly; the first button that fits decides.
        if (word == event.word || word == event.caption)
            return event.code;
    }
    return EventCode::None;
}

} // namespace strativa::exercise
