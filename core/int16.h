// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <cstdint>

// Levels, counters and positions are signed 16-bit values. Every store goes
// through these helpers so that an overflow stops the program loudly instead
// of wrapping around silently.
namespace strativa {

std::int16_t checked16(long long value);

// Rounds to the nearest integer, a half going to the even neighbour, as every
// computed level and position is rounded.
inline std::int16_t roundHalfEven(double value) {
    return checked16(static_cast<long long>(std::nearbyint(value)));
}

} // namespace strativa
