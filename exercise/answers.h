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

// The neighbouring pairs (i, i + 1), given by i, whose swap gives the
// identical final picture, found by replaying. Two equal events are no pair.
std::vector<int> swappablePairs(HistoryReplayer& replayer, const Events& events,
                                const Picture& finalPicture);

} // namespace strativa::exercise
