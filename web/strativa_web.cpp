// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The C interface of the web edition: the page calls these through the
// WebAssembly module's exports. One simulation lives for the life of the
// page, with its snapshots in memory and no program folder (the initial
// section is built from the colours). Everything here reads the core or
// forwards to it; the page decides nothing about geology either.
//
// Texts are returned as UTF-8 and stay valid until the next call into the
// core. Sounds and cautions asked for by the core are queued here and taken
// by the page, which plays and shows them.
//
// Time is the core's clock: the page hands it the time after every call and
// every frame, the clock runs the ticks that fell due, and the page redraws
// what the core says changed.
//
// The exercises (もんだい) are the exercise library's flow, as on the
// desktop: the exports below only hand bytes in and out of it. A practice
// exercise is made on the page's one thread; the snapshots stay in memory.

#include "effects.h"
#include "event_code.h"
#include "exercise_flow.h"
#include "exercise_texts.h"
#include "icon_animation.h"
#include "paths.h"
#include "section_description.h"
#include "simulation.h"
#include "surface.h"
#include "timers.h"
#include "view_state.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace strativa;

struct Sound {
    std::string file;
    bool wait = false;
};

// The shell's effects: nothing is played or shown from inside the core's
// call; the page takes what was asked for once the call has returned. The
// caution box comes up over the page then, which is where the command frame
// would have waited for it: the frame's next step after the box only enables
// the buttons again.
class WebEffects final : public Effects {
public:
    void playSound(const std::string& path, bool wait) override {
        sounds.push_back({fileNameOf(path), wait});
    }
    void caution(const std::string& message) override { cautions.push_back(message); }

    std::deque<Sound> sounds;
    std::deque<std::string> cautions;
};

// The picture as the canvas wants it: bytes R, G, B, A, row by row.
constexpr int pictureSize = Surface::size;
using Rgba = std::array<std::uint8_t, std::size_t(pictureSize) * pictureSize * 4>;

struct Shell {
    WebEffects effects;
    Simulation simulation{effects, std::string(), std::string()};
    Rgba rgba{};
    // What the latest look found changed (strativa_take_view_changes).
    std::array<std::int32_t, 9> changes{};
    Sound takenSound;
    std::string takenCaution;
    std::string answer; // the latest text made here for the page

    exercise::ExerciseFlow flow{simulation, effects};
    // What the page hands in: a file's bytes and its name.
    std::string input;
    std::string inputName;
    Rgba target{};
    std::array<std::int32_t, 4> difference{};
    // A past step's picture, for the look back.
    Rgba step{};
    std::string file; // the latest file made for the page to download
};

Shell* shell = nullptr;

Lesson& lesson() {
    return shell->simulation.lesson();
}

IconAnimation::Frame frameOf(int frame) {
    return frame == 2 ? IconAnimation::Frame::Second : IconAnimation::Frame::First;
}

void copyRows(const Picture& picture, Rgba& rgba, int left, int top, int width, int height) {
    const Rgb* pixels = picture.constBits();
    for (int y = top; y < top + height; ++y) {
        const Rgb* from = pixels + std::size_t(y) * pictureSize + left;
        std::uint8_t* to = rgba.data() + (std::size_t(y) * pictureSize + left) * 4;
        for (int x = 0; x < width; ++x, to += 4) {
            const Rgb colour = from[x];
            to[0] = std::uint8_t(colour >> 16);
            to[1] = std::uint8_t(colour >> 8);
            to[2] = std::uint8_t(colour);
            to[3] = 0xff; // the picture is opaque, whatever its alpha byte says
        }
    }
}

void copyRows(int left, int top, int width, int height) {
    copyRows(lesson().surface().image(), shell->rgba, left, top, width, height);
}

// A whole picture of the section's size; false for any other picture.
bool copyPicture(const Picture& picture, Rgba& rgba) {
    if (picture.width() != pictureSize || picture.height() != pictureSize)
        return false;
    copyRows(picture, rgba, 0, 0, pictureSize, pictureSize);
    return true;
}

// Hands over what the page put in, leaving no bytes behind.
std::string taken(std::string& input) {
    std::string bytes = std::move(input);
    input = std::string();
    return bytes;
}

// A text for the page, valid until the next call.
const char* answered(std::string text) {
    shell->answer = std::move(text);
    return shell->answer.c_str();
}

} // namespace

extern "C" {

// Made once, before any other call.
EMSCRIPTEN_KEEPALIVE void strativa_create() {
    if (!shell) {
        shell = new Shell;
        copyRows(0, 0, pictureSize, pictureSize);
    }
}

EMSCRIPTEN_KEEPALIVE void strativa_start() {
    shell->simulation.start();
}

// Buttons 1 to 8 run their operation, 9 steps back.
EMSCRIPTEN_KEEPALIVE void strativa_press(int button) {
    if (button >= 1 && button <= buttonCount)
        shell->simulation.press(button);
}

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

// What changed since the latest call, as nine numbers: the flags (1 the
// buttons, 2 the explanation, 4 the list, 8 the sound switch, 16 the
// description, 32 the creature's files, 64 the creature's place or frames,
// 128 the picture), the first list line changed and the line count, the
// picture's changed part (left, top, width, height, copied into the pixels
// above), and the sounds and cautions queued for the page.
EMSCRIPTEN_KEEPALIVE const std::int32_t* strativa_take_view_changes() {
    const ViewChanges c = shell->simulation.takeViewChanges();
    const bool picture = !c.picture.isEmpty();
    const int flags = (c.buttons ? 1 : 0) | (c.explanation ? 2 : 0) | (c.lines ? 4 : 0) |
                      (c.soundOn ? 8 : 0) | (c.description ? 16 : 0) | (c.creatureFiles ? 32 : 0) |
                      (c.creature ? 64 : 0) | (picture ? 128 : 0);
    if (picture)
        copyRows(c.picture.left, c.picture.top, c.picture.width(), c.picture.height());
    shell->changes = {flags,
                      c.firstLine,
                      c.lineCount,
                      picture ? c.picture.left : 0,
                      picture ? c.picture.top : 0,
                      picture ? c.picture.width() : 0,
                      picture ? c.picture.height() : 0,
                      int(shell->effects.sounds.size()),
                      int(shell->effects.cautions.size())};
    return shell->changes.data();
}

EMSCRIPTEN_KEEPALIVE void strativa_toggle_sound() {
    shell->simulation.toggleSound();
}

EMSCRIPTEN_KEEPALIVE void strativa_exit() {
    shell->simulation.exitProgram();
}

// The picture: 357 x 357 pixels of 4 bytes, R, G, B, A.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* strativa_pixels() {
    return shell->rgba.data();
}

EMSCRIPTEN_KEEPALIVE int strativa_picture_size() {
    return pictureSize;
}

EMSCRIPTEN_KEEPALIVE int strativa_line_count() {
    return int(lesson().pastEvents().lines().size());
}

EMSCRIPTEN_KEEPALIVE const char* strativa_line(int index) {
    const auto& lines = lesson().pastEvents().lines();
    if (index < 0 || index >= int(lines.size()))
        return "";
    return lines[std::size_t(index)].c_str();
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
    if (button < 1 || button > buttonCount)
        return "";
    return buttonEvent(button).caption;
}

EMSCRIPTEN_KEEPALIVE int strativa_buttons_enabled() {
    return lesson().buttonsEnabled() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int strativa_started() {
    return lesson().started() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int strativa_lesson_ended() {
    return lesson().lessonEnded() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int strativa_sound_on() {
    return lesson().soundOn() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int strativa_animating() {
    return shell->simulation.animating() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int strativa_step_count() {
    return lesson().stepCount();
}

EMSCRIPTEN_KEEPALIVE const char* strativa_creature_name() {
    shell->answer = creatureName(lesson().icons().creature());
    return shell->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int strativa_creature_left() {
    return lesson().icons().left();
}

EMSCRIPTEN_KEEPALIVE int strativa_creature_top() {
    return IconAnimation::top;
}

// Frames 1 and 2.
EMSCRIPTEN_KEEPALIVE int strativa_frame_visible(int frame) {
    return lesson().icons().visible(frameOf(frame)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* strativa_frame_file(int frame) {
    shell->answer = lesson().icons().frameFile(frameOf(frame));
    return shell->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int strativa_caution_count() {
    return int(shell->effects.cautions.size());
}

// The oldest caution not yet taken, then the next; empty when none is left.
EMSCRIPTEN_KEEPALIVE const char* strativa_take_caution() {
    auto& cautions = shell->effects.cautions;
    shell->takenCaution.clear();
    if (!cautions.empty()) {
        shell->takenCaution = std::move(cautions.front());
        cautions.pop_front();
    }
    return shell->takenCaution.c_str();
}

EMSCRIPTEN_KEEPALIVE int strativa_sound_count() {
    return int(shell->effects.sounds.size());
}

// The file name of the oldest sound not yet taken; empty when none is left.
EMSCRIPTEN_KEEPALIVE const char* strativa_take_sound() {
    auto& sounds = shell->effects.sounds;
    shell->takenSound = {};
    if (!sounds.empty()) {
        shell->takenSound = std::move(sounds.front());
        sounds.pop_front();
    }
    return shell->takenSound.file.c_str();
}

// Whether the sound just taken is to be heard to its end before anything else.
EMSCRIPTEN_KEEPALIVE int strativa_taken_sound_waits() {
    return shell->takenSound.wait ? 1 : 0;
}

// --- Exercises ---------------------------------------------------------------

// Room for `length` bytes of a file the page hands in; valid until the next
// call into the core.
EMSCRIPTEN_KEEPALIVE char* strativa_input(int length) {
    shell->input.assign(std::size_t(std::max(length, 0)), '\0');
    return shell->input.data();
}

// Room for the UTF-8 bytes of the file's name.
EMSCRIPTEN_KEEPALIVE char* strativa_input_name(int length) {
    shell->inputName.assign(std::size_t(std::max(length, 0)), '\0');
    return shell->inputName.data();
}

// The most bytes an exercise file may have; a larger one is refused unread.
EMSCRIPTEN_KEEPALIVE int strativa_largest_exercise_file() {
    return int(exercise::largestExerciseFile);
}

// Opens the exercise file handed in: 1 when it was opened (a new lesson has
// started and the session is comparing), 0 when the file was refused, with
// a caution naming the problem queued and nothing else changed.
EMSCRIPTEN_KEEPALIVE int strativa_open_exercise() {
    return shell->flow.openBytes(taken(shell->input), taken(shell->inputName)) ? 1 : 0;
}

// A file the page could not read at all (a failed download), its reason
// handed in as the input's bytes and its name as the name: the caution the
// desktop gives for a file it cannot read.
EMSCRIPTEN_KEEPALIVE void strativa_exercise_unreadable() {
    shell->flow.refuseUnreadable(taken(shell->inputName), taken(shell->input));
}

// A new exercise of level 1 to 3 drawn from the seed (high and low 32 bits,
// at most 2^53 - 1), generated here and now: 1 when it was opened, 0 with a
// caution queued when none could be made, 0 alone for another level or seed.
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

EMSCRIPTEN_KEEPALIVE int strativa_exercise_event_count() {
    return shell->flow.eventCount();
}

// The target picture, R, G, B, A bytes as the lesson's picture.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* strativa_exercise_target() {
    copyPicture(shell->flow.target(), shell->target);
    return shell->target.data();
}

// Call after every click and tick: 1 when the lesson rests at a state not
// compared yet and has just been compared, 0 otherwise. A right answer asks
// for the chime (heard when sound is on).
EMSCRIPTEN_KEEPALIVE int strativa_exercise_observe() {
    return shell->flow.observe() ? 1 : 0;
}

// The latest comparison: 0 searching, 1 solved, 2 differs.
EMSCRIPTEN_KEEPALIVE int strativa_exercise_verdict() {
    return shell->flow.solved() ? 1 : shell->flow.differs() ? 2 : 0;
}

EMSCRIPTEN_KEEPALIVE int strativa_exercise_steps_back() {
    return shell->flow.comparison().stepsBackUsed;
}

// Where the pupil's picture differs: left, top, width, height (width 0 when
// it does not).
EMSCRIPTEN_KEEPALIVE const std::int32_t* strativa_exercise_difference() {
    const PixelBox box = shell->flow.difference();
    shell->difference =
        box.isEmpty() ? std::array<std::int32_t, 4>{0, 0, 0, 0}
                      : std::array<std::int32_t, 4>{box.left, box.top, box.width(), box.height()};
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

// The lesson's events as an exercise file, for 「いまのできごとをほぞん…」:
// its length, the bytes then at strativa_file(); 0 with a caution queued
// when there is nothing to save yet. It is titled after the name it is
// offered under, as the desktop titles a lesson saved into a file.
EMSCRIPTEN_KEEPALIVE int strativa_lesson_file() {
    shell->file = shell->flow.lessonFile(exercise::savedLessonFileName()).value_or(std::string());
    return int(shell->file.size());
}

EMSCRIPTEN_KEEPALIVE const char* strativa_file() {
    return shell->file.data();
}

// The name the saved lesson is offered under for the download.
EMSCRIPTEN_KEEPALIVE const char* strativa_lesson_file_name() {
    return answered(exercise::savedLessonFileName());
}

// --- A look back at a past step ------------------------------------------------

// Copies the picture of step 1 to the latest into the step's pixels: 1 when
// done, 0 for a step not in the list or the one still being drawn.
EMSCRIPTEN_KEEPALIVE int strativa_step_picture(int step) {
    const auto picture = exercise::lookBackPicture(shell->simulation, step);
    return picture && copyPicture(*picture, shell->step) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* strativa_step_pixels() {
    return shell->step.data();
}

} // extern "C"
