// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "int16.h"

#include <limits>

namespace strativa {

qint16 checked16(long long value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        qFatal("16-bit value out of range: %lld", value);
    return static_cast<qint16>(value);
}

} // namespace strativa
