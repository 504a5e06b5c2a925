// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "colours.h"
#include "history_replayer.h"

#include <array>
#include <string>

namespace strativa::exercise {

// Why a history makes no fair exercise; the rules are tried in this order.
enum class Rejection {
    None,
    Refused,            // the lesson does not carry the history out
    OpenSpaceBelowRock, // sea or sky lies under rock in some column
    EventWithoutTrace,  // leaving one event out changes nothing
    LavaBodiesTouch,    // two intrusions of lava touch each other
};
inline constexpr int rejectionCount = 5;

// A short English name for reports and benchmarks ("open space below rock").
std::string rejectionName(Rejection reason);

struct Solvability {
    Rejection rejection = Rejection::None;
    int event = -1; // the event concerned (0-based), when there is one
    Replay replay;  // the history's own replay
    bool solvable() const { return rejection == Rejection::None; }
};

// Sea water or sky, whatever the pixel's alpha byte holds.
inline bool isOpenSpace(Rgb colour) {
    colour |= 0xff000000u;
    return colour == seaWater || colour == sky;
}

// Whether a pixel of open space, sea water or sky, lies below a rock pixel
// (any other colour) in the same column: a hollow the pupil cannot explain.
bool openSpaceBelowRock(const Picture& picture);

// Checks the history against the three rules, replaying it and every history
// with one of its events left out. A left-out event gives a trace when the
// picture differs or some later event is refused without it.
Solvability checkSolvability(HistoryReplayer& replayer, const Events& events);

} // namespace strativa::exercise
