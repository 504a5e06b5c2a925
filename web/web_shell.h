// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the web edition's exports share: the one simulation of the page, its
// exercise flow and the buffers that hand bytes to the page and back.

#pragma once

#include "exercise_flow.h"
#include "queued_effects.h"
#include "rgba_picture.h"
#include "simulation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace strativa::web {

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

// Made by strativa_create, before any other call.
extern Shell* shell;

// Hands over what the page put in, leaving no bytes behind.
inline std::string taken(std::string& input) {
    return std::exchange(input, std::string());
}

// A box as left, top, width, height: all 0 for none.
inline std::array<std::int32_t, 4> numbersOf(const PixelBox& box) {
    if (box.isEmpty())
        return {};
    return {box.left, box.top, box.width(), box.height()};
}

// A text for the page, valid until the next call.
inline const char* answered(std::string text) {
    shell->answer = std::move(text);
    return shell->answer.c_str();
}

} // namespace strativa::web
