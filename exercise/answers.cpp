// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "answers.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace strativa::exercise {

// Judges an answer by its outcome: a list of events is replayed and the picture it leaves is
// compared pixel by pixel with the wanted one. The comparisons go through differingArea, whose
// empty box means identical pictures. The same test, run on a list with two neighbours exchanged,
// finds the pairs whose order does not matter. Replays go through the caller's replayer, and a
// refused one never counts as a match.
bool sameSection(const Picture& target, int targetEvents, const Picture& picture, int events) {
    return events == targetEvents && differingArea(target, picture).isEmpty();
}

bool answerIsRight(HistoryReplayer& replayer, const Events& target, const Picture& targetPicture,
                   const Events& answer) {
    if (answer.size() != target.size())
        return false;
    const Replay replay = replayer.play(answer);
    return replay.accepted() &&
           sameSection(targetPicture, int(target.size()), replay.picture, int(answer.size()));
}

namespace {

PixelBox wholeOf(const Picture& picture) {
    return {0, 0, picture.width() - 1, picture.height() - 1};
}

PixelBox united(const PixelBox& a, const PixelBox& b) {
    // An empty box must not take part in the minimum: its default corner (0, 0) would pull {5, 5,
    // 9, 9} out to {0, 0, 9, 9}.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

PixelBox differingArea(const Picture& a, const Picture& b) {
    if (a.size() != b.size())
        return united(wholeOf(a), wholeOf(b));
    const auto rowBytes = std::size_t(a.width()) * sizeof(Rgb);
    PixelBox area;
    for (int y = 0; y < a.height(); ++y) {
        const Rgb* rowA = a.constScanLine(y);
        const Rgb* rowB = b.constScanLine(y);
        if (std::memcmp(rowA, rowB, rowBytes) == 0)
            continue;
        int left = 0;
        // Neither this scan nor the one from the right needs a bound, since memcmp has shown that
        // the row holds a differing pixel.
        while (rowA[left] == rowB[left])
            ++left;
        int right = a.width() - 1;
        while (rowA[right] == rowB[right])
            --right;
        area = united(area, PixelBox{left, y, right, y});
    }
    return area;
}

// Walked from the end, so that each variant shares all but the last few
// steps with the one before.
std::vector<int> swappablePairs(HistoryReplayer& replayer, const Events& events,
                                const Picture& finalPicture) {
    std::vector<int> pairs;
    // The index is signed so that a list of no or one event starts below 0 and is not walked at
    // all.
    for (auto i = std::ptrdiff_t(events.size()) - 2; i >= 0; --i) {
        const auto at = std::size_t(i);
        if (events[at] == events[at + 1])
            continue;
        Events swapped = events;
        std::swap(swapped[at], swapped[at + 1]);
        const Replay replay = replayer.play(swapped);
        // The walk goes downward, so inserting at the front leaves the indices in rising order.
        if (replay.accepted() && differingArea(replay.picture, finalPicture).isEmpty())
            pairs.insert(pairs.begin(), int(i));
    }
    return pairs;
}

} // namespace strativa::exercise
