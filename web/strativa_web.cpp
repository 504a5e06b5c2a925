// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The C interface of the web edition: the exports the page calls. One
// simulation lives for the life of the page, its snapshots in memory and no
// program folder (the initial section is built from the colours). Each export
// forwards to the core or the exercise flow, or hands bytes in and out:
// texts are UTF-8, valid until the next call; sounds and cautions wait in the
// core's queue until the page takes them. The page hands the clock its time
// after every call and frame and redraws what the core says changed.

#include "exercise_flow.h"
#include "exercise_texts.h"
#include "icon_animation.h"
#include "queued_effects.h"
#include "rgba_picture.h"
#include "section_description.h"
#include "simulation.h"
#include "view_state.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace {

using namespace strativa;

struct Shell {
    QueuedEffects effects;
    Simulation simulation{effects, std::string(), std::string()};
    exercise::ExerciseFlow flow{simulation, effects};
    RgbaPicture pixels;
    RgbaPicture target; // the exercise's
    RgbaPicture step;   // a past step's, for the look back
    std::array<std::int32_t, 11> changes{};
    std::array<std::int32_t, 4> difference{};
    QueuedEffects::Sound takenSound;
    // What the page hands in: a file's bytes and its name.
    std::string input;
    std::string inputName;
    std::string answer;     // the latest text made here for the page
    std::string file;       // the latest file made for the page to download
    std::string answerName; // the name of the latest answer file made
};

Shell* shell = nullptr;

Lesson& lesson() {
    return shell->simulation.lesson();
}

// Hands over what the page put in, leaving no bytes behind.
std::string taken(std::string& input) {
    return std::exchange(input, std::string());
}

// A box as left, top, width, height: all 0 for none.
std::array<std::int32_t, 4> numbersOf(const PixelBox& box) {
    if (box.isEmpty())
        return {};
    return {box.left, box.top, box.width(), box.height()};
}

// A text for the page, valid until the next call.
const char* answered(std::string text) {
    shell->answer = std::move(text);
    return shell->answer.c_str();
}

char* room(std::string& input, int length) {
    input.assign(std::size_t(std::max(length, 0)), '\0');
    return input.data();
}

} // namespace

extern "C" {

// Made once, before any other call.
EMSCRIPTEN_KEEPALIVE void strativa_create() {
    if (!shell) {
        shell = new Shell;
        shell->pixels.copyWhole(lesson().surface().image());
    }
}

EMSCRIPTEN_KEEPALIVE void strativa_start() {
    shell->simulation.start();
}

// Buttons 1 to 8 run their operation, 9 steps back.
EMSCRIPTEN_KEEPALIVE void strativa_press(int button) {
    shell->simulation.press(button);
}

EMSCRIPTEN_KEEPALIVE void strativa_toggle_sound() {
    shell->simulation.toggleSound();
}

EMSCRIPTEN_KEEPALIVE void strativa_exit() {
    shell->simulation.exitProgram();
}

// --- The clock -----------------------------------------------------------------

// The page's time, performance.now(): runs every tick due by then and
// answers how long until the next one falls due, or -1 when none will (no
// timer runs, or the clock is paused).
EMSCRIPTEN_KEEPALIVE double strativa_advance(double nowMs) {
    return shell->simulation.advanceTo(nowMs).value_or(-1);
}

// After a call: what it started is scheduled from now; nothing ticks.
EMSCRIPTEN_KEEPALIVE double strativa_follow(double nowMs) {
    shell->simulation.followClock(nowMs);
    return shell->simulation.clock().untilNextTick().value_or(-1);
}

// The page hidden (another tab, a closed lid): the clock stands still.
EMSCRIPTEN_KEEPALIVE void strativa_pause_clock(double nowMs) {
    shell->simulation.clock().pause(nowMs);
}

EMSCRIPTEN_KEEPALIVE void strativa_resume_clock(double nowMs) {
    shell->simulation.clock().resume(nowMs);
}

// --- What the page shows -------------------------------------------------------

// What changed since the latest call and what it shows now, as eleven
// numbers: ViewChanges::bits() (core/view_state.h), the first list line
// changed and the line count, the picture's changed part (left, top, width,
// height, copied into the pixels below), the sounds and cautions queued for
// the page, and the creature's place (left, top).
EMSCRIPTEN_KEEPALIVE const std::int32_t* strativa_take_view_changes() {
    const ViewChanges c = shell->simulation.takeViewChanges();
    if (!c.picture.isEmpty())
        shell->pixels.copy(lesson().surface().image(), c.picture);
    const auto [left, top, width, height] = numbersOf(c.picture);
    const int sounds = shell->effects.soundCount();
    const int cautions = shell->effects.cautionCount();
    shell->changes = {c.bits(), c.firstLine,    c.lineCount,       left, top, width, height, sounds,
                      cautions, c.creatureLeft, IconAnimation::top};
    return shell->changes.data();
}

// The picture: 357 x 357 pixels of 4 bytes, R, G, B, A.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* strativa_pixels() {
    return shell->pixels.data();
}

EMSCRIPTEN_KEEPALIVE int strativa_picture_size() {
    return RgbaPicture::size;
}

EMSCRIPTEN_KEEPALIVE const char* strativa_line(int index) {
    const auto& lines = lesson().pastEvents().lines();
    return index >= 0 && index < int(lines.size()) ? lines[std::size_t(index)].c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* strativa_explanation() {
    return lesson().explanation().c_str();
}

// The picture in words, for a screen reader, as of the latest look.
EMSCRIPTEN_KEEPALIVE const char* strativa_description() {
    return shell->simulation.view().description().c_str();
}

EMSCRIPTEN_KEEPALIVE int strativa_button_count() {
    return buttonCount;
}

EMSCRIPTEN_KEEPALIVE const char* strativa_caption(int button) {
    return button >= 1 && button <= buttonCount ? buttonEvent(button).caption : "";
}

EMSCRIPTEN_KEEPALIVE int strativa_animating() {
    return shell->simulation.animating() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* strativa_creature_name() {
    return answered(creatureName(lesson().icons().creature()));
}

// Frames 1 and 2.
EMSCRIPTEN_KEEPALIVE const char* strativa_frame_file(int frame) {
    using enum IconAnimation::Frame;
    return answered(lesson().icons().frameFile(frame == 2 ? Second : First));
}

// The oldest caution not yet taken, then the next; empty when none is left.
EMSCRIPTEN_KEEPALIVE const char* strativa_take_caution() {
    return answered(shell->effects.takeCaution());
}

// The file name of the oldest sound not yet taken; empty when none is left.
EMSCRIPTEN_KEEPALIVE const char* strativa_take_sound() {
    shell->takenSound = shell->effects.takeSound();
    return shell->takenSound.file.c_str();
}

// Whether the sound just taken is to be heard to its end before anything else.
EMSCRIPTEN_KEEPALIVE int strativa_taken_sound_waits() {
    return shell->takenSound.wait ? 1 : 0;
}

// --- Files handed in and made for the page --------------------------------------

// Room for a file's bytes the page hands in, and for its name's; valid until
// the next call into the core.
EMSCRIPTEN_KEEPALIVE char* strativa_input(int length) {
    return room(shell->input, length);
}

EMSCRIPTEN_KEEPALIVE char* strativa_input_name(int length) {
    return room(shell->inputName, length);
}

// The bytes of the latest file made for the page (strativa_lesson_file).
EMSCRIPTEN_KEEPALIVE const char* strativa_file() {
    return shell->file.data();
}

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
