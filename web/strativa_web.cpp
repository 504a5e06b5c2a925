// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The C interface of the web edition: the exports the page calls for the
// lesson (the exercises' are in strativa_web_exercise.cpp). One
// simulation lives for the life of the page, its snapshots in memory and no
// program folder (the initial section is built from the colours). Each export
// forwards to the core or the exercise flow, or hands bytes in and out:
// texts are UTF-8, valid until the next call; sounds and cautions wait in the
// core's queue until the page takes them. The page hands the clock its time
// after every call and frame and redraws what the core says changed.

#include "icon_animation.h"
#include "section_description.h"
#include "view_state.h"
#include "web_shell.h"

#include <emscripten/emscripten.h>

namespace strativa::web {

Shell* shell = nullptr;

namespace {

Lesson& lesson() {
    return shell->simulation.lesson();
}

char* room(std::string& input, int length) {
    input.assign(std::size_t(std::max(length, 0)), '\0');
    return input.data();
}

} // namespace

} // namespace strativa::web

using namespace strativa;
using namespace strativa::web;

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

} // extern "C"
