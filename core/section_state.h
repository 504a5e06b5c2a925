// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "colours.h"

#include <cstdint>

#include <array>

namespace strativa {

// A lesson holds at most this many steps, the initial section counting as 1.
inline constexpr int maxSteps = 15;

// Where the section lies after an uplift or a subsidence.
enum class Ground { UnderSea, OnLand };

// The numbers that describe the cross-section between events. Levels are
// picture rows growing downward: higher ground has a smaller row number.
struct SectionState {
    std::int16_t surfaceTop = 0;    // highest point of the ground surface
    std::int16_t surfaceBottom = 0; // lowest point; equal to surfaceTop when flat
    std::int16_t layerCount = 0;
    Rgb mediumColour = seaWater;
    std::int16_t onLand = 0;
    std::int16_t underSea = 0;
    std::int16_t faultRun = 0;
    std::int16_t foldRun = 0;

    bool isFlat() const { return surfaceTop == surfaceBottom; }
    void setGround(Ground ground) {
        onLand = ground == Ground::OnLand ? 1 : 0;
        underSea = ground == Ground::UnderSea ? 1 : 0;
    }
    bool operator==(const SectionState&) const = default;
};

// One entry per step number; entry 0 is never a step. The tables are named
// after the section state's fields they keep: the levels and the layer count
// a step left, recorded when the next step begins; the fault and fold runs
// only as a fault or a fold sets them (0 for any other step). A step back
// takes all of them from the entry of the step before.
struct StepHistory {
    static constexpr int size = maxSteps + 1;
    using Table = std::array<std::int16_t, size>;
    Table stepEvent{};
    Table surfaceTop{};
    Table surfaceBottom{};
    Table layerCount{};
    Table faultRun{};
    Table foldRun{};
};

} // namespace strativa
