// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture.h"

namespace strativa {

// Open space is recognised by exact equality with one of these two colours.
inline constexpr Rgb seaWater = 0xff0000ffu; // (0,0,255)
inline constexpr Rgb sky = 0xff00ffffu;      // (0,255,255)
inline constexpr Rgb black = 0xff000000u;    // (0,0,0)

constexpr Rgb rgb(int r, int g, int b) {
    return 0xff000000u | (Rgb(r & 0xff) << 16) | (Rgb(g & 0xff) << 8) | Rgb(b & 0xff);
}

} // namespace strativa
