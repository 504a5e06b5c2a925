// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history_replayer.h"
#include "json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strativa::exercise {

// The members the exercise, answer and class files share, read one way.

// A whole number a JSON reader keeps exactly (up to 2^53), or empty.
std::optional<std::int64_t> wholeNumber(const json::Value& value);

// The characters of a text in UTF-8, each as its code point and its bytes;
// a byte that begins no valid character is one of its own, code point -1.
struct Utf8Character {
    std::int32_t code;
    std::string_view bytes;
};
std::vector<Utf8Character> utf8Characters(std::string_view text);
bool isUtf8(std::string_view text);

// Every event word, as a message lists them ("堆積、隆起、…").
std::string knownEventWords();

// The events a list of words names. False with the message when a word names
// no event, naming its place (from 1) in the list; `what` comes first in it
// ("2 番目のできごと" reads as `what` + "2 番目のできごと").
bool eventsOfWords(const json::Value::Array& words, Events& events, std::string& message,
                   const std::string& what = {});

// The words of the events as a JSON list: ["堆積", "隆起"].
std::string eventWordList(const Events& events);

} // namespace strativa::exercise
