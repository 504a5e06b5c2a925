// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solvability.h"

#include "answers.h"
#include "lava_intrusion.h"
#include "lesson.h"

#include <vector>

namespace strativa::exercise {

namespace {

using Mask = std::vector<bool>;

// Builds one flag per pixel, row after row, so pixel (x, y) sits at y * width + x, the index
// `owners` uses too. Alpha is forced to 0xff before comparing, so a pixel's alpha byte cannot hide
// lava.
Mask lavaMask(const Picture& picture) {
    Mask mask(std::size_t(picture.width()) * std::size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            mask[std::size_t(y * picture.width() + x)] =
                (picture.pixel(x, y) | 0xff000000u) == LavaIntrusion::lavaColour;
    }
    return mask;
}

// Lava does not move the ground, so leaving one intrusion out leaves the rest
// of the picture as it was: the lava that goes with it is that intrusion's
// own. Lava that stays whichever intrusion is left out lies where two
// overlap. `owners` holds, per lava pixel of the history, the intrusion that
// alone drew it, or -1.
bool lavaBodiesTouch(const Picture& picture, const std::vector<int>& owners) {
    const Mask lava = lavaMask(picture);
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto p = std::size_t(y * width + x);
            if (!lava[p])
                continue;
            // Each lava pixel must have one owner. A negative one means that no single intrusion's
            // removal cleared the pixel, which is taken as an overlap.
            const int owner = owners[p];
            if (owner < 0)
                return true;
            // Looks at all eight neighbours, so bodies that meet only at a corner count as
            // touching. The centre is visited too but does no harm, as it equals its own owner.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    // Owners are set on lava pixels alone, so a value of 0 or more is lava. A
                    // neighbour at -1 is passed over here; if it is lava, the outer loops judge it
                    // at its own position.
                    const int other = owners[std::size_t(ny * width + nx)];
                    if (other >= 0 && other != owner)
                        return true;
                }
            }
        }
    }
    return false;
}

} // namespace

std::string rejectionName(Rejection reason) {
    switch (reason) {
    case Rejection::None: return "none";
    case Rejection::Refused: return "refused or ended early";
    case Rejection::OpenSpaceBelowRock: return "open space below rock";
    case Rejection::OtherOpenSpace: return "open space of the other medium";
    case Rejection::EventWithoutTrace: return "event without a trace";
    case Rejection::LavaBodiesTouch: return "lava bodies touch";
    case Rejection::PairWithoutTrace: return "two events without a trace";
    case Rejection::TooManyAnswers: return "too many right orders";
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

// Scans each column from the top down. Once a rock pixel has been met, `rockAbove` stays true to
// the bottom, so sky, rock, sea gives true at the third pixel, while sky, sea, rock gives false.
bool openSpaceBelowRock(const Picture& picture) {
    for (int x = 0; x < picture.width(); ++x) {
        bool rockAbove = false;
        for (int y = 0; y < picture.height(); ++y) {
            const bool open = isOpenSpace(picture.pixel(x, y));
            if (open && rockAbove)
                return true;
            rockAbove = rockAbove || !open;
        }
    }
    return false;
}

bool openSpaceOfOtherMedium(const Picture& picture, Rgb medium) {
    medium |= 0xff000000u;
    // Any medium that is not sea water is treated as sky, which makes sea water the colour to look
    // for.
    const Rgb other = medium == seaWater ? sky : seaWater;
    for (int y = 0; y < picture.height(); ++y) {
        const Rgb* row = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            if ((row[x] | 0xff000000u) == other)
                return true;
        }
    }
    return false;
}

// The histories with one event left out are played from the last event to
// the first, so that each shares most of its steps with the one before.
Solvability checkSolvability(HistoryReplayer& replayer, const Events& events) {
    Solvability result;
    result.replay = replayer.play(events);
    if (!result.replay.accepted()) {
        result.rejection = Rejection::Refused;
        result.event = result.replay.refusedAt;
        return result;
    }
    const Picture& picture = result.replay.picture;
    if (openSpaceBelowRock(picture)) {
        result.rejection = Rejection::OpenSpaceBelowRock;
        return result;
    }
    // The medium is read from the replayer's current lesson, so this must come before the
    // shortened histories below are played and change that lesson.
    if (openSpaceOfOtherMedium(picture, replayer.lesson().state().mediumColour)) {
        result.rejection = Rejection::OtherOpenSpace;
        return result;
    }

    const Mask lava = lavaMask(picture);
    std::vector<int> owners(lava.size(), -1);
    bool anyLava = false;
    // The index is signed because the loop ends at -1; an unsigned one would wrap round. An empty
    // history skips the loop.
    for (auto i = std::ptrdiff_t(events.size()) - 1; i >= 0; --i) {
        Events without = events;
        without.erase(without.begin() + i);
        // Only a lava intrusion left out needs the whole replay, for the lava
        // that goes with it.
        if (events[std::size_t(i)] != EventCode::LavaIntrusion) {
            if (givesPicture(replayer, without, picture, Refused::LeftOut)) {
                result.rejection = Rejection::EventWithoutTrace;
                result.event = int(i);
                return result;
            }
            continue;
        }
        const PlayedPicture replay = playLeavingOutRefused(replayer, without);
        if (differingArea(replay.picture, picture).isEmpty()) {
            result.rejection = Rejection::EventWithoutTrace;
            result.event = int(i);
            return result;
        }
        // When a further event was refused, the lost lava need not be this intrusion's alone, so
        // the replay assigns no owners.
        if (!replay.complete)
            continue;
        anyLava = true;
        const Mask remaining = lavaMask(replay.picture);
        // Lava in the full picture that is gone without event i belongs to i.
        for (std::size_t p = 0; p < lava.size(); ++p) {
            if (lava[p] && !remaining[p])
                owners[p] = int(i);
        }
    }
    // Without a complete lava replay every owner is still -1, and the first lava pixel would pass
    // for an overlap.
    if (anyLava && lavaBodiesTouch(picture, owners)) {
        result.rejection = Rejection::LavaBodiesTouch;
        return result;
    }

    // Tries each pair i < j once, later pairs first: three events give (1, 2), (0, 2), (0, 1).
    // With fewer than two events there is no pair and the loop does not run.
    for (auto i = std::ptrdiff_t(events.size()) - 2; i >= 0; --i) {
        for (auto j = std::ptrdiff_t(events.size()) - 1; j > i; --j) {
            Events without = events;
            // The later event goes first, because erasing i moves everything behind it down by
            // one: with i = 1 and j = 3, the event at 3 would then be at 2.
            without.erase(without.begin() + j);
            without.erase(without.begin() + i);
            if (givesPicture(replayer, without, picture, Refused::LeftOut)) {
                result.rejection = Rejection::PairWithoutTrace;
                // Only the earlier event of the pair is reported.
                result.event = int(i);
                return result;
            }
        }
    }

    // The search is bounded by `mostRightOrders`; when it comes back incomplete, `answers` stays
    // empty and the history is rejected.
    RightOrders orders = rightOrders(replayer, events, picture, mostRightOrders);
    if (!orders.complete) {
        result.rejection = Rejection::TooManyAnswers;
        return result;
    }
    result.answers = std::move(orders.orders);
    return result;
}

} // namespace strativa::exercise
