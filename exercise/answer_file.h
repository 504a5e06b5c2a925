// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_file.h"
#include "exercise_session.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace strativa::exercise {

// What a pupil did with an exercise, handed in as a file. Nothing else about
// the pupil is kept than the name or number the pupil typed.
struct Attempt {
    Events events;            // the pupil's events after START when saved
    bool solved = false;      // as the window said; a teacher's marking replays
    int differs = 0;          // times the comparison said ちがう
    int stepsBack = 0;        // steps taken back since the exercise began
    bool answerShown = false; // whether こたえを見る was opened
    std::int64_t seconds = 0; // time spent on it
    std::string name;         // a name or 出席番号 as typed; may be empty
    bool operator==(const Attempt&) const = default;
};

// The version of the "attempt" member. The file around it stays an exercise
// file of its own version, so that a program that knows no attempts still
// opens an answer file as the exercise.
inline constexpr int attemptVersion = 1;
// Longer names are cut when written; a file's longer one is refused.
inline constexpr std::size_t largestAttemptName = 64; // characters

enum class AttemptProblem {
    None,
    NoAttempt,    // an exercise file with no "attempt": not an answer
    NewerVersion, // an attempt of a later version
    Damaged,      // a member missing or of the wrong kind
    UnknownEvent,
};

// An answer file as read: the exercise as any exercise file gives it, and
// the attempt beside it. The exercise can be read when the attempt cannot.
struct AnswerRead {
    ExerciseRead exercise;
    std::optional<Attempt> attempt;
    AttemptProblem problem = AttemptProblem::None;
    std::string message; // in Japanese: the exercise's problem, or the attempt's
    // The byte, from 0, where a file that is no JSON stopped being read.
    std::optional<std::size_t> errorOffset;
    bool readable() const { return exercise.exercise && attempt; }
};

// The attempt of a pupil's lesson as it stands: its events after START, and
// from the latest comparison whether it was solved and the steps taken back;
// the rest is what the shell counted and what the pupil typed.
Attempt attemptOf(const Lesson& lesson, const Comparison& latest, int differs, bool answerShown,
                  std::int64_t seconds, std::string name);

// The answer file's bytes: the exercise file's, with "attempt" last. The
// name is cut to largestAttemptName characters; counts below 0 are written
// as 0.
std::string answerJson(const Exercise& exercise, const Attempt& attempt);

// Reads an answer file's bytes; `programDir` as for parseExercise.
AnswerRead parseAnswer(std::string_view json, const std::string& programDir);
// The same from a file, with the checks readExerciseFile makes.
AnswerRead readAnswerFile(const std::string& path, const std::string& programDir,
                          const FailureWords& words = englishFailureWords);

// The name an answer is offered under: "No07-名前.strativa" for sheet 7; the
// exercise's title instead of the number when it has none. Made safe for any
// file system: no separators, control or reserved characters, no name that
// Windows keeps for a device, no dot or blank at either end, and cut to a
// length every system takes.
std::string answerFileName(const Exercise& exercise, std::string_view pupilName);

// The text as a file name's part: every character no file system takes, or
// none takes well (/ \ : * ? " < > | and controls), made "_", blanks and
// dots trimmed off both ends, invalid UTF-8 dropped, and cut at a character
// to at most `characters`.
std::string safeFileNamePart(std::string_view text, std::size_t characters);

} // namespace strativa::exercise
