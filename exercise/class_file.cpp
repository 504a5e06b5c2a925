// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "class_file.h"

#include "exercise_fields.h"
#include "json.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace strativa::exercise {

namespace {

// Turns a class file's JSON into a ClassSet, or into a message saying what is wrong with it.
// readClassFile fetches the bytes and hands them to parseClassSet, which checks from the outside
// in: JSON, format name, version, sheet list, then sheet after sheet. The first failed check
// returns through refused, which leaves `set` empty, so a caller tells success by `set`. A level,
// a seed or a swappable pair with an unusable value is passed over instead.
ClassRead refused(std::string message) {
    ClassRead read;
    read.message = std::move(message);
    return read;
}

} // namespace

ClassRead parseClassSet(std::string_view text) {
    const std::string notClass = "このファイルはクラスのファイル（class.json）ではありません。\n";
    json::Value document;
    json::ParseError error;
    if (!json::parse(text, document, error)) {
        // The message counts bytes from 1 for the reader, while errorOffset keeps the parser's
        // count from 0.
        ClassRead read =
            refused(notClass + "JSON として読めませんでした（" + std::to_string(error.offset + 1) +
                    " バイト目：" + error.reason + "）。");
        read.errorOffset = error.offset;
        return read;
    }
    if (document.member("format").string() != classFormatName())
        return refused(notClass + "\"format\" が \"" + classFormatName() + "\" ではありません。");
    const auto version = wholeNumber(document.member("version"));
    if (!version || *version < 1)
        return refused(notClass + "\"version\" が正しく書かれていません。");
    // notClass is left out here: the format name matched, so this is a class file, just one too
    // new for this program.
    if (*version > classFileVersion)
        return refused("このクラスのファイルは新しい版（version " + std::to_string(*version) +
                       "）で作られています。");
    const json::Value& sheets = document.member("sheets");
    if (!sheets.isArray())
        return refused("\"sheets\" に、プリントの並びが書かれていません。");

    ClassSet set;
    // A level outside 1 to 3 leaves the 0 that means not known, and the sheets below take over the
    // same value.
    if (const auto level = wholeNumber(document.member("level"));
        level && *level >= 1 && *level <= 3)
        set.level = int(*level);
    if (const auto seed = wholeNumber(document.member("seed")); seed && *seed >= 0)
        set.seed = std::uint64_t(*seed);
    set.webUrl = document.member("web").string();
    for (std::size_t i = 0; i < sheets.array().size(); ++i) {
        const json::Value& sheet = sheets.array()[i];
        const std::string which = std::to_string(i + 1) + " 番目のプリント";
        const auto number = wholeNumber(sheet.member("number"));
        // wholeNumber lets through values up to 2^53, so the bound at INT_MAX is what keeps the
        // casts to int below exact.
        if (!number || *number < 1 || *number > INT_MAX)
            return refused(which + "の \"number\" が正しく書かれていません。");
        const std::string named = "No. " + std::to_string(*number);
        if (std::any_of(set.sheets.begin(), set.sheets.end(),
                        [&](const Exercise& e) { return e.number == int(*number); }))
            return refused(named + " のプリントが二つあります。");
        const json::Value& words = sheet.member("events");
        if (!words.isArray() || words.array().empty())
            return refused(named + " のプリントに、できごとが書かれていません。");
        Exercise exercise;
        exercise.level = set.level;
        exercise.number = int(*number);
        if (const auto seed = wholeNumber(sheet.member("seed")); seed && *seed >= 0)
            exercise.seed = std::uint64_t(*seed);
        if (std::string unknown;
            !eventsOfWords(words.array(), exercise.events, unknown, named + " のプリントの "))
            return refused(unknown);
        // The first index of a pair is enough, as i stands for i and i + 1. With 4 events, 0 to 2
        // are kept and 3 is dropped, since it has no event after it. The pairs are taken as
        // written, without a replay.
        for (const json::Value& pair : sheet.member("swappable").array()) {
            if (const auto first =
                    wholeNumber(pair.array().empty() ? json::Value() : pair.array()[0]);
                first && *first >= 0 && *first + 1 < std::int64_t(exercise.events.size()))
                exercise.swappable.push_back(int(*first));
        }
        set.sheets.push_back(std::move(exercise));
    }
    ClassRead read;
    read.set = std::move(set);
    return read;
}

ClassRead readClassFile(const std::string& path, const FailureWords& words) {
    std::string bytes;
    if (std::optional<ExerciseRead> failed = readExerciseBytes(path, bytes, words))
        return refused(failed->message);
    return parseClassSet(bytes);
}

} // namespace strativa::exercise
