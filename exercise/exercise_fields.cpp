// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_fields.h"

#include "exercise_words.h"

#include <cstdint>

namespace strativa::exercise {

// Reads and writes the values the exercise and class files have in common: whole numbers, UTF-8
// text and event words. File readers pass JSON values through wholeNumber and eventsOfWords, which
// report a value they cannot use and leave it to the caller whether to refuse the file.
// eventWordList goes the other way and writes events as the list of words that eventsOfWords takes
// once parsed. The functions share no state.
std::optional<std::int64_t> wholeNumber(const json::Value& value) {
    if (!value.isNumber())
        return std::nullopt;
    constexpr double exactLimit = 9007199254740992.0; // 2^53: every integer up to it is exact
    const double number = value.number();
    // The range is tested first because converting a double beyond the range of int64_t is
    // undefined. A fraction then fails the round trip: 2.5 becomes 2, which differs.
    if (number < -exactLimit || number > exactLimit || number != double(std::int64_t(number)))
        return std::nullopt;
    return std::int64_t(number);
}

std::vector<Utf8Character> utf8Characters(std::string_view text) {
    std::vector<Utf8Character> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = std::uint8_t(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        bool valid = length > 0 && i + length <= text.size() && !(length == 2 && lead < 0xC2);
        // The mask keeps the lead byte's payload bits. E5 A0 86 starts as 5, then becomes 0x160
        // and 0x5806 as each following byte adds six bits.
        std::int32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = std::uint8_t(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // A character must use its shortest form, or one code point could be spelled in several
        // ways; the two-byte case is already caught by the test for leads below C2.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (!valid || overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            // Stepping one byte, not `length`, lets decoding pick up at the next valid character:
            // E5 A0 'a' gives two entries of -1 and then 'a'.
            characters.push_back({-1, text.substr(i, 1)});
            ++i;
            continue;
        }
        characters.push_back({code, text.substr(i, length)});
        i += length;
    }
    return characters;
}

bool isUtf8(std::string_view text) {
    for (const Utf8Character& c : utf8Characters(text)) {
        if (c.code < 0)
            return false;
    }
    return true;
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
    // On failure `events` holds those before the unknown word. An empty list succeeds, so a caller
    // that needs at least one event has to check for that itself.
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
