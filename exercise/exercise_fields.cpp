// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_fields.h"

#include "exercise_words.h"

namespace strativa::exercise {

std::optional<std::int64_t> wholeNumber(const json::Value& value) {
    if (!value.isNumber())
        return std::nullopt;
    constexpr double exactLimit = 9007199254740992.0; // 2^53: every integer up to it is exact
    const double number = value.number();
    if (number < -exactLimit || number > exactLimit || number != double(std::int64_t(number)))
        return std::nullopt;
    return std::int64_t(number);
}

std::string knownEventWords() {
    std::string words;
    for (int c = 1; c <= operationCount; ++c) {
        if (c > 1)
            words += "、";
        words += eventWord(EventCode(c));
    }
    return words;
}

bool eventsOfWords(const json::Value::Array& words, Events& events, std::string& message,
                   const std::string& what) {
    events.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i].string();
        const EventCode code = eventForWord(word);
        if (code == EventCode::None) {
            message = what + std::to_string(i + 1) + " 番目のできごと「" +
                      (words[i].isString() ? word : std::string("（文字ではありません）")) +
                      "」は、知らないできごとです。\n使えるのは " + knownEventWords() + " です。";
            return false;
        }
        events.push_back(code);
    }
    return true;
}

std::string eventWordList(const Events& events) {
    std::string list = "[";
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0)
            list += ", ";
        list += json::quoted(eventWord(events[i]));
    }
    return list + ']';
}

} // namespace strativa::exercise
