// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture.h"

namespace strativa {

class LayerColours;

// The picture of a new lesson: sea water down to row 281, then five layers of
// 15 rows, layer 1 at the bottom. The delivered "1TISOU.BMP" is made from it,
// and it stands in for that file when the file cannot be used.
inline constexpr int initialSurfaceTop = 282;
inline constexpr int initialLayerCount = 5;
inline constexpr int initialLayerRows = 15;

Picture initialSection(const LayerColours& colours);

} // namespace strativa
