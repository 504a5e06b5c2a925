// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRgb>

namespace strativa {

// Open space is recognised by exact equality with one of these two colours.
inline constexpr QRgb seaWater = 0xff0000ffu; // (0,0,255)
inline constexpr QRgb sky = 0xff00ffffu;      // (0,255,255)
inline constexpr QRgb black = 0xff000000u;    // (0,0,0)

constexpr QRgb rgb(int r, int g, int b) {
    return 0xff000000u | (QRgb(r & 0xff) << 16) | (QRgb(g & 0xff) << 8) | QRgb(b & 0xff);
}

} // namespace strativa
