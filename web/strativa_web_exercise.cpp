// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exports for the 「もんだい」 window, links and answer files, and the look
// back at a past step: each forwards to the exercise flow.

#include "exercise_texts.h"
#include "web_shell.h"

#include <emscripten/emscripten.h>

#include <optional>

using namespace strativa;
using namespace strativa::web;

extern "C" {

// --- Exercises -------------------------------------------------------------------

// The most bytes an exercise file may have; a larger one is refused unread.
EMSCRIPTEN_KEEPALIVE int strativa_largest_exercise_file() {
    return int(exercise::largestExerciseFile);
}

// Opens the exercise file handed in: 1 when opened (a new lesson started and
// held against the target), 0 with a caution queued when it was refused.
EMSCRIPTEN_KEEPALIVE int strativa_open_exercise() {
    return shell->flow.openBytes(taken(shell->input), taken(shell->inputName)) ? 1 : 0;
}

// A file the page could not read at all (a failed download), its reason
// handed in as the input's bytes: the desktop's caution for such a file.
EMSCRIPTEN_KEEPALIVE void strativa_exercise_unreadable() {
    shell->flow.refuseUnreadable(taken(shell->inputName), taken(shell->input));
}

// A practice exercise of level 1 to 3 from the seed's high and low 32 bits,
// made here and now: 1 when opened, 0 with a caution when none could be
// made, 0 alone for another level or a seed above 2^53 - 1.
EMSCRIPTEN_KEEPALIVE int strativa_practice(int level, unsigned seedHigh, unsigned seedLow) {
    return shell->flow.openPractice(level, (std::uint64_t(seedHigh) << 32) | seedLow) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int strativa_exercise_active() {
    return shell->flow.active() ? 1 : 0;
}

// Closing the 「もんだい」 window: the lesson goes on freely.
EMSCRIPTEN_KEEPALIVE void strativa_exercise_end() {
    shell->flow.end();
}

EMSCRIPTEN_KEEPALIVE const char* strativa_exercise_title() {
    return answered(shell->flow.title());
}

// The target picture, R, G, B, A bytes as the lesson's picture.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* strativa_exercise_target() {
    shell->target.copyWhole(shell->flow.target());
    return shell->target.data();
}

// What a screen reader says of the target: its name, and its description.
EMSCRIPTEN_KEEPALIVE const char* strativa_exercise_target_name() {
    return answered(exercise::targetPictureName());
}

EMSCRIPTEN_KEEPALIVE const char* strativa_exercise_target_description() {
    return answered(shell->flow.targetDescription());
}

// After every click and tick: 1 when the lesson's resting state has just
// been compared (a right answer asks for the chime), 0 otherwise.
EMSCRIPTEN_KEEPALIVE int strativa_exercise_observe() {
    return shell->flow.observe() ? 1 : 0;
}

// The latest comparison: 0 searching, 1 solved, 2 differs.
EMSCRIPTEN_KEEPALIVE int strativa_exercise_verdict() {
    static_assert(int(exercise::Verdict::Solved) == 1 && int(exercise::Verdict::Differs) == 2);
    return int(shell->flow.comparison().verdict);
}

// Where the pupil's picture differs: left, top, width, height (all 0 if not).
EMSCRIPTEN_KEEPALIVE const std::int32_t* strativa_exercise_difference() {
    shell->difference = numbersOf(shell->flow.difference());
    return shell->difference.data();
}

// The window's lines, as the desktop's 「もんだい」 window words them.
EMSCRIPTEN_KEEPALIVE const char* strativa_exercise_count_text() {
    return answered(shell->flow.countText());
}

EMSCRIPTEN_KEEPALIVE const char* strativa_exercise_status_text() {
    return answered(shell->flow.statusText());
}

EMSCRIPTEN_KEEPALIVE const char* strativa_exercise_solved_text() {
    return answered(shell->flow.solvedText());
}

// The questions asked before the answer is shown and before Esc ends the
// exercise.
EMSCRIPTEN_KEEPALIVE const char* strativa_exercise_reveal_question() {
    return answered(exercise::revealQuestion());
}

EMSCRIPTEN_KEEPALIVE const char* strativa_exercise_end_question() {
    return answered(exercise::closeQuestion());
}

// The answer, the swappable events marked, as 「こたえを見る」 shows it.
EMSCRIPTEN_KEEPALIVE const char* strativa_exercise_answer() {
    return answered(shell->flow.answerText());
}

// The lesson's events as an exercise file titled after the name it is offered
// under, for 「いまのできごとをほぞん…」: its length, the bytes then at
// strativa_file(); 0 with a caution queued when there is nothing to save yet.
EMSCRIPTEN_KEEPALIVE int strativa_lesson_file() {
    shell->file = shell->flow.lessonFile(exercise::savedLessonFileName()).value_or(std::string());
    return int(shell->file.size());
}

// The name the saved lesson is offered under for the download.
EMSCRIPTEN_KEEPALIVE const char* strativa_lesson_file_name() {
    return answered(exercise::savedLessonFileName());
}

// --- Links and answers ---------------------------------------------------------

// Opens the exercise of the page's fragment ("#e=…") handed in as the input:
// 1 when opened, 0 with a caution queued for a damaged link, 0 alone for a
// fragment that carries no exercise.
EMSCRIPTEN_KEEPALIVE int strativa_open_link() {
    return shell->flow.openLink(taken(shell->input)) ? 1 : 0;
}

// 「こたえを見る」 was opened: the answer file says so.
EMSCRIPTEN_KEEPALIVE void strativa_exercise_answer_revealed() {
    shell->flow.answerRevealed();
}

// The name or 出席番号 the box offers: the one typed last, kept in memory.
EMSCRIPTEN_KEEPALIVE const char* strativa_pupil_name() {
    return answered(shell->flow.pupilName());
}

// The answer file for 「こたえをほぞん…」, the name typed handed in as the
// input's name and the page's time, performance.now(), for the time spent:
// its length, the bytes then at strativa_file() and its name at
// strativa_answer_file_name(); 0 while no exercise is played.
EMSCRIPTEN_KEEPALIVE int strativa_answer_file(double nowMs) {
    std::optional<exercise::Attempt> attempt = shell->flow.attempt(nowMs);
    shell->file.clear();
    if (attempt) {
        attempt->name = taken(shell->inputName);
        shell->answerName = shell->flow.answerFileName(*attempt);
        shell->file = shell->flow.answerFile(*attempt);
    }
    return int(shell->file.size());
}

EMSCRIPTEN_KEEPALIVE const char* strativa_answer_file_name() {
    return shell->answerName.c_str();
}

// --- A look back at a past step ------------------------------------------------

// Copies the picture of step 1 to the latest into the step's pixels: 1 when
// done, 0 for a step not in the list or the one still being drawn.
EMSCRIPTEN_KEEPALIVE int strativa_step_picture(int step) {
    const auto picture = exercise::lookBackPicture(shell->simulation, step);
    return picture && shell->step.copyWhole(*picture) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* strativa_step_pixels() {
    return shell->step.data();
}

} // extern "C"
