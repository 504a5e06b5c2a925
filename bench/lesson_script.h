// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

namespace strativa::bench {

// The fixed lesson of the replay and of the program probe, as the buttons
// pressed after START: 15 steps with all eight events, on flat and uneven
// ground, and three step backs (button 9). It ends with the fifteenth step.
inline constexpr std::array<int, 20> lessonButtons{
    1, // deposition, flat
    6, // fold
    5, // fault on the fold
    9, //   stepped back
    7, // volcanic ash filling the fold's hollows
    2, // uplift
    4, // erosion, flat
    5, // fault
    6, // fold after the fault
    9, //   stepped back
    8, // lava intrusion
    3, // subsidence, uneven
    1, // deposition filling the hollows
    2, // uplift
    9, //   stepped back
    7, // volcanic ash, flat
    2, // uplift
    4, // erosion
    3, // subsidence
    1, // deposition: the fifteenth step
};

} // namespace strativa::bench
