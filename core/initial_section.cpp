// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "initial_section.h"

#include "colours.h"
#include "layer_colours.h"
#include "surface.h"

namespace strativa {

// Paints the water, then stacks the layers upward from the bottom row.
Picture initialSection(const LayerColours& colours) {
    Surface surface;
    surface.fillBox(0, 0, Surface::size - 1, initialSurfaceTop - 1, seaWater);
    for (int k = 1; k <= initialLayerCount; ++k) {
        // Layer 5 starts at size - 75, so it meets the water without gap or overlap only when the
        // size is 357.
        const int top = Surface::size - initialLayerRows * k;
        surface.fillBox(0, top, Surface::size - 1, top + initialLayerRows - 1, colours.layer(k));
    }
    return surface.image();
}

} // namespace strativa
