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

#include "effects.h"
#include "event_code.h"
#include "icon_animation.h"
#include "section_description.h"
#include "simulation.h"
#include "surface.h"
#include "timers.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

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
        const std::size_t slash = path.find_last_of('/');
        sounds.push_back({slash == std::string::npos ? path : path.substr(slash + 1), wait});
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
    // left, top, width, height of the part copied by the latest take
    std::array<std::int32_t, 4> changed{};
    Sound takenSound;
    std::string takenCaution;
    std::string answer; // the latest text made here for the page
};

Shell* shell = nullptr;

Lesson& lesson() {
    return shell->simulation.lesson();
}

TimerId timerOf(int timer) {
    return TimerId(timer);
}

bool validTimer(int timer) {
    return timer >= 1 && timer <= timerCount;
}

IconAnimation::Frame frameOf(int frame) {
    return frame == 2 ? IconAnimation::Frame::Second : IconAnimation::Frame::First;
}

void copyRows(int left, int top, int width, int height) {
    const Rgb* pixels = lesson().surface().image().constBits();
    for (int y = top; y < top + height; ++y) {
        const Rgb* from = pixels + std::size_t(y) * pictureSize + left;
        std::uint8_t* to = shell->rgba.data() + (std::size_t(y) * pictureSize + left) * 4;
        for (int x = 0; x < width; ++x, to += 4) {
            const Rgb colour = from[x];
            to[0] = std::uint8_t(colour >> 16);
            to[1] = std::uint8_t(colour >> 8);
            to[2] = std::uint8_t(colour);
            to[3] = 0xff; // the picture is opaque, whatever its alpha byte says
        }
    }
}

} // namespace

extern "C" {

// Made once, before any other call.
EMSCRIPTEN_KEEPALIVE void strativa_create() {
    if (!shell) {
        shell = new Shell;
        copyRows(0, 0, pictureSize, pictureSize);
        lesson().surface().takeChanged();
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

EMSCRIPTEN_KEEPALIVE void strativa_step_back() {
    shell->simulation.stepBack();
}

EMSCRIPTEN_KEEPALIVE void strativa_tick(int timer) {
    if (validTimer(timer))
        shell->simulation.tick(timerOf(timer));
}

EMSCRIPTEN_KEEPALIVE void strativa_toggle_sound() {
    shell->simulation.toggleSound();
}

EMSCRIPTEN_KEEPALIVE void strativa_exit() {
    shell->simulation.exitProgram();
}

EMSCRIPTEN_KEEPALIVE void strativa_close() {
    shell->simulation.closeProgram();
}

// The picture: 357 x 357 pixels of 4 bytes, R, G, B, A.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* strativa_pixels() {
    return shell->rgba.data();
}

EMSCRIPTEN_KEEPALIVE int strativa_picture_size() {
    return pictureSize;
}

// Copies what changed since the last take into the pixels above and answers
// its rectangle as four numbers: left, top, width, height (width 0: nothing).
EMSCRIPTEN_KEEPALIVE const std::int32_t* strativa_take_changed() {
    const auto part = lesson().surface().takeChanged();
    if (part.isEmpty()) {
        shell->changed = {0, 0, 0, 0};
    } else {
        shell->changed = {part.left, part.top, part.width(), part.height()};
        copyRows(part.left, part.top, part.width(), part.height());
    }
    return shell->changed.data();
}

// The whole picture again, as after a new page.
EMSCRIPTEN_KEEPALIVE void strativa_copy_all() {
    copyRows(0, 0, pictureSize, pictureSize);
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

// The picture in words, for a screen reader.
EMSCRIPTEN_KEEPALIVE const char* strativa_description() {
    shell->answer = describeSection(lesson());
    return shell->answer.c_str();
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

EMSCRIPTEN_KEEPALIVE int strativa_timer_count() {
    return timerCount;
}

EMSCRIPTEN_KEEPALIVE int strativa_timer_interval(int timer) {
    return validTimer(timer) ? intervalMs(timerOf(timer)) : 0;
}

EMSCRIPTEN_KEEPALIVE int strativa_timer_running(int timer) {
    return validTimer(timer) && lesson().timers().running(timerOf(timer)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE unsigned strativa_timer_starts(int timer) {
    return validTimer(timer) ? lesson().timers().starts(timerOf(timer)) : 0;
}

// The creature: 0 none, 1 fish, 2 crow.
EMSCRIPTEN_KEEPALIVE int strativa_creature() {
    return int(lesson().icons().creature());
}

// Counts the loads of the creature's pictures; a new count means new files.
EMSCRIPTEN_KEEPALIVE unsigned strativa_creature_loads() {
    return lesson().icons().loads();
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

EMSCRIPTEN_KEEPALIVE int strativa_creature_size() {
    return IconAnimation::iconSize;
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

} // extern "C"
