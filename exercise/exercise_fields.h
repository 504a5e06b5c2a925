// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history_replayer.h"
#include "json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace strativa::exercise {

// The members the exercise, answer and class files share, read one way.

// A whole number a JSON reader keeps exactly (up to 2^53), or empty.
std::optional<std::int64_t> wholeNumber(const json::Value& value);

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
