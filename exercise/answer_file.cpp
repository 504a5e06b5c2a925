// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "answer_file.h"

#include "exercise_fields.h"
#include "json.h"
#include "section_state.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

namespace strativa::exercise {

namespace {

// Each part of a default file name; with the rest, far below the 255 bytes
// every file system allows.
constexpr std::size_t namePartLength = 30;

// Keeps the exercise that was read and leaves the attempt empty, so readable() is false while the
// exercise can still be opened.
AnswerRead attemptRefused(ExerciseRead exercise, AttemptProblem problem, std::string message) {
    AnswerRead read;
    read.exercise = std::move(exercise);
    read.problem = problem;
    read.message = std::move(message);
    return read;
}

// Besides the ASCII and C1 controls this covers the line and paragraph separators, the marks that
// change writing direction and the byte order mark, which are invisible yet can break or reorder
// the text around them.
bool isControl(std::int32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0xFEFF;
}

bool isTrimmed(std::int32_t code) {
    return code == ' ' || code == '.' || code == 0x3000; // 0x3000: the full-width blank
}

// Windows keeps these names for devices, whatever follows a dot.
bool isDeviceName(std::string_view name) {
    // Without a dot, find gives npos and the whole name is compared; "con.txt" becomes "CON".
    std::string base(name.substr(0, name.find('.')));
    std::transform(base.begin(), base.end(), base.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    static const std::array<std::string_view, 4> devices{"CON", "PRN", "AUX", "NUL"};
    if (std::find(devices.begin(), devices.end(), base) != devices.end())
        return true;
    // Exactly four characters, so COM1 to COM9 match but COM0 and COM10 do not.
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string nameAsWritten(std::string_view name) {
    std::string kept;
    std::size_t count = 0;
    for (const Utf8Character& c : utf8Characters(name)) {
        if (c.code < 0 || isControl(c.code))
            continue;
        // Counts characters, not bytes, and only those kept: dropped controls and invalid bytes
        // use up none of the 64.
        if (++count > largestAttemptName)
            break;
        kept += c.bytes;
    }
    return kept;
}

// A count of the file: a whole number from 0 up to `largest`.
bool countOf(const json::Value& value, std::int64_t largest, std::int64_t& into) {
    // An absent member reads as null and leaves the caller's default in place, so leaving it out
    // is no error.
    if (value.isNull())
        return true;
    const auto number = wholeNumber(value);
    if (!number || *number < 0 || *number > largest)
        return false;
    into = *number;
    return true;
}

bool flagOf(const json::Value& value, bool& into) {
    if (value.isNull())
        return true;
    if (!value.isBool())
        return false;
    into = value.boolean();
    return true;
}

} // namespace

// The name is stored as typed; answerJson() drops its controls and cuts it when writing.
Attempt attemptOf(const Lesson& lesson, const Comparison& latest, int differs, bool answerShown,
                  std::int64_t seconds, std::string name) {
    Attempt attempt;
    attempt.events = lessonEvents(lesson);
    attempt.solved = latest.verdict == Verdict::Solved;
    attempt.differs = differs;
    attempt.stepsBack = latest.stepsBackUsed;
    attempt.answerShown = answerShown;
    attempt.seconds = seconds;
    attempt.name = std::move(name);
    return attempt;
}

std::string answerJson(const Exercise& exercise, const Attempt& attempt) {
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    // Negative counts are raised to 0 because countOf() refuses them, which would make the whole
    // attempt unreadable.
    const std::string members =
        "{\"version\": " + std::to_string(attemptVersion) +
        ", \"name\": " + json::quoted(nameAsWritten(attempt.name)) +
        ", \"events\": " + eventWordList(attempt.events) + ", \"solved\": " + flag(attempt.solved) +
        ", \"differs\": " + std::to_string(std::max(attempt.differs, 0)) +
        ", \"stepsBack\": " + std::to_string(std::max(attempt.stepsBack, 0)) +
        ", \"answerShown\": " + flag(attempt.answerShown) +
        ", \"seconds\": " + std::to_string(std::max<std::int64_t>(attempt.seconds, 0)) + '}';
    // The exercise's own bytes, so that what a reader of exercises reads
    // is exactly the exercise file; its closing brace and line end go last.
    std::string json = exerciseJson(exercise);
    // Drops exactly the closing brace and the line end, so exerciseJson() must end in those two
    // bytes; the comma added next also needs at least one member before it.
    json.resize(json.size() - 2);
    return json + ",\n \"attempt\": " + members + "}\n";
}

AnswerRead parseAnswer(std::string_view text, const std::string& programDir) {
    json::Value document;
    json::ParseError error;
    if (!json::parse(text, document, error)) {
        // Text that is no JSON goes through parseExercise() as well, so the message is the one an
        // exercise file would get; only this path sets errorOffset.
        AnswerRead read;
        read.exercise = parseExercise(text, programDir);
        read.message = read.exercise.message;
        read.errorOffset = error.offset;
        return read;
    }
    ExerciseRead exercise = exerciseOfDocument(document, programDir);
    if (!exercise.exercise) {
        AnswerRead read;
        // Copied before the move on the next line takes the message away. The problem stays None
        // here: the empty exercise tells that the exercise failed, not the attempt.
        read.message = exercise.message;
        read.exercise = std::move(exercise);
        return read;
    }
    const json::Value& value = document.member("attempt");
    if (value.isNull())
        return attemptRefused(std::move(exercise), AttemptProblem::NoAttempt,
                              "このファイルはもんだいのファイルで、こたえは入っていません"
                              "（\"attempt\" がありません）。");
    const std::string damaged = "こたえ（\"attempt\"）の ";
    if (!value.isObject())
        return attemptRefused(std::move(exercise), AttemptProblem::Damaged,
                              "こたえ（\"attempt\"）が { … } になっていません。");
    const auto version = wholeNumber(value.member("version"));
    if (!version || *version < 1)
        return attemptRefused(std::move(exercise), AttemptProblem::Damaged,
                              damaged + "\"version\" が正しく書かれていません。");
    // Tested before the other members, so that a later version with a different layout is reported
    // as newer and not as damaged.
    if (*version > attemptVersion)
        return attemptRefused(std::move(exercise), AttemptProblem::NewerVersion,
                              "このこたえは新しい版（version " + std::to_string(*version) +
                                  "）で書かれています。\nこの Strativa で読めるのは version " +
                                  std::to_string(attemptVersion) + " のこたえです。");
    Attempt attempt;
    const json::Value& words = value.member("events");
    if (!words.isArray())
        return attemptRefused(std::move(exercise), AttemptProblem::Damaged,
                              damaged + "\"events\" に、できごとの並びが書かれていません。");
    // START is not in the list, hence one less than maxSteps.
    if (words.array().size() > std::size_t(maxSteps - 1))
        return attemptRefused(std::move(exercise), AttemptProblem::Damaged,
                              damaged + "できごとが " + std::to_string(words.array().size()) +
                                  " こあります。一回の授業でできるのは " +
                                  std::to_string(maxSteps - 1) + " こまでです。");
    if (std::string unknown; !eventsOfWords(words.array(), attempt.events, unknown, "こたえの "))
        return attemptRefused(std::move(exercise), AttemptProblem::UnknownEvent, unknown);

    // countOf() writes 64-bit numbers; the INT_MAX limit below makes the later narrowing to int
    // lossless.
    std::int64_t differs = 0;
    std::int64_t stepsBack = 0;
    constexpr std::int64_t largestSeconds = std::int64_t(1) << 53;
    struct Check {
        bool ok;
        const char* member;
    };
    const json::Value& name = value.member("name");
    // The checks all run while this list is built, filling the attempt as they go; the loop then
    // names the first one that failed. A partly filled attempt is never returned, since a refusal
    // leaves it behind.
    for (const Check& check :
         {Check{countOf(value.member("differs"), INT_MAX, differs), "differs"},
          Check{countOf(value.member("stepsBack"), INT_MAX, stepsBack), "stepsBack"},
          Check{countOf(value.member("seconds"), largestSeconds, attempt.seconds), "seconds"},
          Check{flagOf(value.member("solved"), attempt.solved), "solved"},
          Check{flagOf(value.member("answerShown"), attempt.answerShown), "answerShown"},
          Check{name.isNull() || name.isString(), "name"}}) {
        if (!check.ok)
            return attemptRefused(std::move(exercise), AttemptProblem::Damaged,
                                  damaged + '"' + check.member + "\" が正しく書かれていません。");
    }
    attempt.differs = int(differs);
    attempt.stepsBack = int(stepsBack);
    attempt.name = name.string();

    AnswerRead read;
    read.exercise = std::move(exercise);
    read.attempt = std::move(attempt);
    return read;
}

AnswerRead readAnswerFile(const std::string& path, const std::string& programDir,
                          const FailureWords& words) {
    std::string bytes;
    // A result here means the bytes could not be had; its message is copied up before the exercise
    // is moved, as in parseAnswer().
    if (std::optional<ExerciseRead> failed = readExerciseBytes(path, bytes, words)) {
        AnswerRead read;
        read.message = failed->message;
        read.exercise = std::move(*failed);
        return read;
    }
    return parseAnswer(bytes, programDir);
}

std::string safeFileNamePart(std::string_view text, std::size_t characters) {
    std::vector<std::string_view> kept;
    for (const Utf8Character& c : utf8Characters(text)) {
        if (c.code < 0 || isControl(c.code))
            continue;
        // The ASCII test must come first: narrowed to char, U+012F would become 0x2F and be taken
        // for a slash.
        const bool reserved = c.code < 0x80 && std::string_view("/\\:*?\"<>|").find(char(c.code)) !=
                                                   std::string_view::npos;
        kept.push_back(reserved ? std::string_view("_") : c.bytes);
    }
    auto trimmed = [](std::string_view bytes) {
        const auto one = utf8Characters(bytes);
        return one.size() == 1 && isTrimmed(one.front().code);
    };
    // Leading blanks and dots go before the length is counted, trailing ones after the cut, since
    // the cut can expose one: "abc.def" cut to 4 is "abc.", which ends as "abc".
    std::size_t first = 0;
    while (first < kept.size() && trimmed(kept[first]))
        ++first;
    std::size_t last = std::min(kept.size(), first + characters);
    while (last > first && trimmed(kept[last - 1]))
        --last;
    std::string part;
    for (std::size_t i = first; i < last; ++i)
        part += kept[i];
    return part;
}

std::string answerFileName(const Exercise& exercise, std::string_view pupilName) {
    std::string head;
    if (exercise.number) {
        const std::string digits = std::to_string(*exercise.number);
        // Pads to two digits: 7 gives "No07", 12 gives "No12" and 123 stays "No123". The size test
        // keeps the unsigned subtraction from wrapping on three or more digits.
        head = "No" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
    } else {
        head = safeFileNamePart(exercise.title, namePartLength);
    }
    // A title of nothing but blanks, dots or controls leaves an empty part.
    if (head.empty())
        head = "こたえ";
    const std::string name = safeFileNamePart(pupilName, namePartLength);
    std::string base = name.empty() ? head : head + '-' + name;
    // Tested on the joined name, since a pupil's name after the hyphen already makes it differ:
    // the title "con" alone becomes "con_", while "con-A" stays.
    if (isDeviceName(base))
        base += '_';
    return base + '.' + exerciseFileSuffix();
}

} // namespace strativa::exercise
