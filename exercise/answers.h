// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history_replayer.h"
#include "surface.h"

#include <vector>

namespace strativa::exercise {

// The matching rule: an answer is right when it leaves the identical final
// picture after the same number of steps.
bool sameSection(const Picture& target, int targetEvents, const Picture& picture, int events);

// Whether replaying `answer` gives the target's final picture with as many
// events as `target` has. A refused answer is never right.
bool answerIsRight(HistoryReplayer& replayer, const Events& target, const Picture& targetPicture,
                   const Events& answer);

// The smallest box holding every pixel in which the two pictures of one size
// differ; empty when they are identical. Pictures of two sizes differ in the
// box that holds both.
PixelBox differingArea(const Picture& a, const Picture& b);

// More right orders than this make an exercise too loose to mark fairly.
inline constexpr int mostRightOrders = 6;

struct RightOrders {
    // The history's own order first, then the others in the order of the
    // event codes, earliest event first.
    std::vector<Events> orders;
    bool complete = true; // false: the search stopped after more than `limit`
};

// Every order of the history's events (each as often as it has it) that the
// program takes for the history itself: carried out to the end, leaving the
// target picture. Found by trying the orders event after event from START,
// sharing the steps they have in common; a refused event ends its branch, and
// so does a state from which the events left cannot give the target (see
// answers.cpp). `limit` > 0 stops the search once more than that many are found.
RightOrders rightOrders(HistoryReplayer& replayer, const Events& events, const Picture& target,
                        int limit = 0);

// What a refused event does to a history: end it, as for an answer, or be
// left out, as when the pupil closes the caution box and goes on.
enum class Refused { EndsIt, LeftOut };

// Whether the history leaves exactly the target picture, as a replay would
// tell, but stopped as soon as the events left cannot give the target (the
// rule rightOrders prunes by).
bool givesPicture(HistoryReplayer& replayer, const Events& events, const Picture& target,
                  Refused refused);

// The picture of the history with every refused event left out; `complete`
// says whether none was.
struct PlayedPicture {
    Picture picture;
    bool complete = true;
};
PlayedPicture playLeavingOutRefused(HistoryReplayer& replayer, const Events& events);

// The neighbouring pairs (i, i + 1), given by i, whose swap gives the
// identical final picture, found by replaying. Two equal events are no pair.
std::vector<int> swappablePairs(HistoryReplayer& replayer, const Events& events,
                                const Picture& finalPicture);

// The history with each of `pairs` swapped, one order a pair, in their order.
std::vector<Events> swappedOrders(const Events& events, const std::vector<int>& pairs);

// The same pairs read off a complete list of right orders, with no replay.
std::vector<int> swappablePairsAmong(const Events& events, const std::vector<Events>& orders);

} // namespace strativa::exercise
