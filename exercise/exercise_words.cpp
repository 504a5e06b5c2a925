// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_words.h"

#include <algorithm>

namespace strativa::exercise {

namespace {

// Translates between event codes and the names people write for them, with eventTable as the
// source for reading names. eventNamed scans the table in order and returns the first row that
// matches in the forms asked for; eventForWord narrows this to the exact forms of an exercise
// file. Only A to Z are folded, so the bytes of Japanese text in UTF-8 are compared unchanged.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only the aliases hold letters with a case, and they are ASCII.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Both ends are given, so texts of different length are unequal and a mere beginning of a name
    // does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

} // namespace

std::string eventWord(EventCode code) {
    return code == EventCode::None ? std::string() : std::string(eventInfo(code).word);
}

std::vector<std::string_view> otherNames(const EventInfo& event) {
    std::vector<std::string_view> names{event.alias};
    // The search through `names` also drops a caption that repeats the list's text or the alias.
    for (std::string_view form : {event.listWord, event.caption}) {
        if (!form.empty() && form != event.word &&
            std::find(names.begin(), names.end(), form) == names.end())
            names.push_back(form);
    }
    return names;
}

const EventInfo* eventNamed(std::string_view word, NameForms forms) {
    for (const EventInfo& event : eventTable) {
        if (word == event.word)
            return &event;
        if (forms == NameForms::FileWords && word == event.caption)
            return &event;
        if (forms == NameForms::EveryForm) {
            // otherNames leaves out forms equal to the word, which the first test has already
            // tried.
            for (std::string_view other : otherNames(event)) {
                if (sameIgnoringCase(word, other))
                    return &event;
            }
        }
    }
    return nullptr;
}

EventCode eventForWord(std::string_view word) {
    const EventInfo* event = eventNamed(word, NameForms::FileWords);
    return event ? event->code : EventCode::None;
}

} // namespace strativa::exercise
