// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_words.h"

namespace strativa::exercise {

QString eventWord(EventCode code) {
    return code == EventCode::None ? QString() : QString::fromUtf8(eventInfo(code).word);
}

EventCode eventForWord(const QString& word) {
    for (int button = 1; button <= operationCount; ++button) {
        const EventInfo& event = buttonEvent(button);
        if (word == QString::fromUtf8(event.word) || word == QString::fromUtf8(event.caption))
            return event.code;
    }
    return EventCode::None;
}

} // namespace strativa::exercise
