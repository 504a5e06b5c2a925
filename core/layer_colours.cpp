// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layer_colours.h"

#include "colours.h"

namespace strativa {

namespace {

// clang-format off
constexpr std::array<Rgb, LayerColours::entries + 1> startTable{
    0,
    rgb(255, 0, 0),     rgb(0, 255, 0),     rgb(255, 255, 0),   rgb(255, 0, 255),
    rgb(255, 100, 100), rgb(100, 255, 100), rgb(255, 255, 100), rgb(255, 100, 255),
    rgb(255, 160, 160), rgb(160, 255, 160), rgb(255, 255, 160), rgb(255, 160, 255),
    rgb(255, 0, 0),     rgb(0, 255, 0),     rgb(255, 255, 0),   rgb(255, 0, 255),
    rgb(255, 100, 100), rgb(100, 255, 100), rgb(255, 255, 100), rgb(255, 100, 255),
    rgb(255, 150, 150), rgb(150, 255, 150), rgb(255, 255, 150), LayerColours::ashLight,
};
// clang-format on

// Orange, lavender and pale brown: none of them occurs in the table.
constexpr std::array<Rgb, 3> beyondTable{rgb(255, 180, 80), rgb(180, 140, 255), rgb(210, 170, 120)};

} // namespace

// Restores the starting colours, undoing any ash switch. Lookups by layer number read this table,
// whose entry 0 only pads it so that layer k sits at index k.
void LayerColours::reset() {
    table_ = startTable;
}

Rgb LayerColours::layer(int k) const {
    if (k >= 1 && k <= entries)
        return table_[k];
    // Layer 25 takes index 0 and layer 27 index 2; layer 28 wraps to index 0 again.
    if (k > entries)
        return beyondTable[(k - entries - 1) % beyondTable.size()];
    // Zero and negative numbers get layer 1's colour.
    return table_[1];
}

// Changes what both ash() and layer(24) return from now on, since they read the same entry.
void LayerColours::switchAsh() {
    table_[ashEntry] = ash() == ashLight ? ashDark : ashLight;
}

} // namespace strativa
