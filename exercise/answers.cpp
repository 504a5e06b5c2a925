// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "answers.h"

#include "colours.h"
#include "fold.h"
#include "lava_intrusion.h"
#include "lesson.h"
#include "solvability.h"

#include <algorithm>
#include <array>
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

std::vector<Events> swappedOrders(const Events& events, const std::vector<int>& pairs) {
    std::vector<Events> orders;
    for (int i : pairs) {
        orders.push_back(events);
        std::swap(orders.back()[std::size_t(i)], orders.back()[std::size_t(i) + 1]);
    }
    return orders;
}

std::vector<int> swappablePairsAmong(const Events& events, const std::vector<Events>& orders) {
    std::vector<int> pairs;
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        if (events[i] == events[i + 1])
            continue;
        Events swapped = events;
        std::swap(swapped[i], swapped[i + 1]);
        if (std::find(orders.begin(), orders.end(), swapped) != orders.end())
            pairs.push_back(int(i));
    }
    return pairs;
}

namespace {

using Counts = std::array<int, operationCount + 1>; // indexed by event code

// Whether the events left could still turn the lesson's picture into the
// target, judged by what they cannot change. Deposition, ash, uplift and
// subsidence write whole rows only at or above the highest point of the
// ground (which they only raise) and otherwise recolour open space alone;
// an erosion cuts no deeper than two rows below the lowest point, which
// sinks 10 rows for a cut into flat ground; a fault lowers either point by
// 20 rows at most, and moves rock only left of its trace, which starts at
// half the height of the highest point (at most column 178, and 200 on
// ground at row 356) and leans one column right per row upward; a fold moves every column up or
// down by its own fixed offset and lowers the lowest point by 20 rows; lava may cover anything with
// itself. So rock below all those rows and right of any trace must already be the target's, moved
// by the fold still to come, or lava there. Two folds left are not judged.
bool targetStillReachable(const Lesson& lesson, const Counts& left, const Picture& target) {
    using enum EventCode;
    // The fold's offsets, asked of it once. Column 0 is the one it leaves
    // where it is.
    static const std::array<int, Surface::size> foldOffsets = [] {
        std::array<int, Surface::size> offsets{};
        for (int x = 1; x < Surface::size; ++x)
            offsets[std::size_t(x)] = Fold::offsetAt(x);
        return offsets;
    }();
    const int folds = left[std::size_t(Fold)];
    if (folds > 1)
        return true;
    const Picture& picture = lesson.surface().image();
    if (picture.size() != target.size())
        return true;
    const SectionState& s = lesson.state();
    const int erosions = left[std::size_t(Erosion)];
    const int faults = left[std::size_t(Fault)];
    // A fold arches the highest point up and the lowest one down.
    const int lowestWritten = erosions > 0
                                  ? s.surfaceBottom + 20 * (faults + folds) + 10 * erosions + 1
                                  : s.surfaceTop + 20 * faults;
    const bool lava = left[std::size_t(LavaIntrusion)] > 0;
    const int last = Surface::size - 1;
    // Rows near the bottom take the basement a fold lifts, or leave the picture.
    const int lowestKept = folds > 0 ? last - 21 : last;
    // A fault's trace starts at half the height of the highest point at the
    // time, which lies no deeper than the rows written; one at row 356 leans
    // two columns a row.
    const int traceStart = lowestWritten <= 355 ? (std::max(0, lowestWritten) + 1) / 2 : 178;
    const int lowestTrace = lowestWritten <= 355 ? traceStart : 200;
    auto keptRight = [&](int y) {
        return faults > 0 ? std::max(lowestTrace, traceStart + last - y) : -1;
    };
    for (int y = std::max(0, lowestWritten + 1); y <= lowestKept; ++y) {
        const Rgb* now = picture.constScanLine(y);
        for (int x = keptRight(y) + 1; x < picture.width(); ++x) {
            if (isOpenSpace(now[x]))
                continue;
            const int to = folds > 0 ? y - foldOffsets[std::size_t(x)] : y;
            if (to <= lowestWritten || to > lowestKept || x <= keptRight(to))
                continue;
            const Rgb wanted = target.pixel(x, to);
            if (now[x] == wanted || (lava && (wanted | 0xff000000u) == LavaIntrusion::lavaColour))
                continue;
            return false;
        }
    }
    return true;
}

struct OrderSearch {
    HistoryReplayer& replayer;
    const Picture& target;
    std::size_t length;
    int limit;
    Counts left{};
    Events order;
    std::vector<Events> found;

    bool full() const { return limit > 0 && int(found.size()) > limit; }

    void explore() {
        if (order.size() == length) {
            if (differingArea(replayer.lesson().surface().image(), target).isEmpty())
                found.push_back(order);
            return;
        }
        if (!targetStillReachable(replayer.lesson(), left, target))
            return;
        for (int c = 1; c <= operationCount && !full(); ++c) {
            if (left[std::size_t(c)] == 0)
                continue;
            replayer.play(order); // back to this branch's state
            const auto code = EventCode(c);
            if (!replayer.accepts(code))
                continue;
            order.push_back(code);
            --left[std::size_t(c)];
            if (replayer.play(order).accepted())
                explore();
            ++left[std::size_t(c)];
            order.pop_back();
        }
    }
};

} // namespace

// From the steps this history shares with the one played before, event by
// event, so that a state that can no longer give the target ends it early.
bool givesPicture(HistoryReplayer& replayer, const Events& events, const Picture& target,
                  Refused refused) {
    const Events& before = replayer.played();
    std::size_t i = 0;
    while (i < before.size() && i < events.size() && before[i] == events[i])
        ++i;
    Events done(events.begin(), events.begin() + std::ptrdiff_t(i));
    replayer.play(done);
    Counts left{};
    for (std::size_t k = i; k < events.size(); ++k)
        ++left[std::size_t(events[k])];
    for (; i < events.size(); ++i) {
        // Events that will be left out only make less change.
        if (!targetStillReachable(replayer.lesson(), left, target))
            return false;
        --left[std::size_t(events[i])];
        if (!replayer.accepts(events[i])) {
            if (refused == Refused::EndsIt)
                return false;
            continue;
        }
        done.push_back(events[i]);
        if (!replayer.play(done).accepted())
            return false;
    }
    return differingArea(replayer.lesson().surface().image(), target).isEmpty();
}

PlayedPicture playLeavingOutRefused(HistoryReplayer& replayer, const Events& events) {
    PlayedPicture played;
    Events done;
    replayer.play(done);
    for (EventCode code : events) {
        if (!replayer.accepts(code)) {
            played.complete = false;
            continue;
        }
        done.push_back(code);
        replayer.play(done);
    }
    played.picture = replayer.lesson().surface().image();
    return played;
}

RightOrders rightOrders(HistoryReplayer& replayer, const Events& events, const Picture& target,
                        int limit) {
    OrderSearch search{replayer, target, events.size(), limit, {}, {}, {}};
    for (EventCode code : events)
        ++search.left[std::size_t(code)];
    replayer.play({});
    search.explore();
    RightOrders result;
    result.complete = !search.full();
    result.orders = std::move(search.found);
    const auto own = std::find(result.orders.begin(), result.orders.end(), events);
    if (own != result.orders.end())
        std::rotate(result.orders.begin(), own, own + 1);
    return result;
}

} // namespace strativa::exercise
