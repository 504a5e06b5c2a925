// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "colours.h"
#include "history_replayer.h"

#include <array>
#include <string>
#include <vector>

namespace strativa::exercise {

// Why a history makes no fair exercise; the rules are tried in this order,
// the cheap ones first.
enum class Rejection {
    None,
    Refused,            // the lesson does not carry the history out
    OpenSpaceBelowRock, // sea or sky lies under rock in some column
    OtherOpenSpace,     // open space of the other medium: sea under the sky, or sky under the sea
    EventWithoutTrace,  // leaving one event out changes nothing
    LavaBodiesTouch,    // two intrusions of lava touch each other
    PairWithoutTrace,   // leaving two events out changes nothing
    TooManyAnswers,     // more than mostRightOrders orders give the picture
};
inline constexpr int rejectionCount = 8;

// A short English name for reports and benchmarks ("open space below rock").
std::string rejectionName(Rejection reason);

struct Solvability {
    Rejection rejection = Rejection::None;
    int event = -1; // the event concerned (0-based), when there is one
    Replay replay;  // the history's own replay
    // Every right order, the history's own first, when it is solvable.
    std::vector<Events> answers;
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

// Whether some open space has the colour of the medium the section does not
// end under: a line of sea water left under the sky reads as a surface.
bool openSpaceOfOtherMedium(const Picture& picture, Rgb medium);

// Checks the history against every rule, replaying it, every history with
// one or two of its events left out and every order of its events. Leaving
// events out gives a trace only when the picture differs: a later event
// refused without them is left out too, as when the pupil closes the
// caution box and goes on, so that 「隆起 沈降」 with nothing to show for the
// land is found out however it is left out.
Solvability checkSolvability(HistoryReplayer& replayer, const Events& events);

} // namespace strativa::exercise
