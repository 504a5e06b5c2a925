// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture.h"

#include <array>

namespace strativa {

// Layer k is drawn in entry k; entry 24 is the volcanic-ash grey.
class LayerColours {
public:
    static constexpr int entries = 24;
    static constexpr int ashEntry = 24;
    static constexpr Rgb ashLight = 0xffc0c0c0u; // (192,192,192)
    static constexpr Rgb ashDark = 0xffa0a0a0u;  // (160,160,160)

    LayerColours() { reset(); }

    void reset();
    // Layers past the table (25 and up) get colours of their own, unlike any
    // entry, the ash greys, sea water or sky.
    Rgb layer(int k) const;
    Rgb ash() const { return table_[ashEntry]; }
    void switchAsh();

private:
    std::array<Rgb, entries + 1> table_{};
};

} // namespace strativa
