// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "int16.h"

#include "fatal.h"

#include <limits>

namespace strativa {

// Compares in the wide type before narrowing: 32767 passes, while 32768 ends in fatal(), which
// never returns, so the cast loses nothing.
std::int16_t checked16(long long value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        fatal("16-bit value out of range: %lld", value);
    return static_cast<std::int16_t>(value);
}

} // namespace strativa
