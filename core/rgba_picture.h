// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "surface.h"

#include <cstdint>
#include <vector>

namespace strativa {

class Picture;

// A picture of the section's size as a canvas takes it: bytes R, G, B, A,
// row by row, always opaque. Its bytes stay where they are for its life, so
// that a shell may keep a view of them.
class RgbaPicture {
public:
    static constexpr int size = Surface::size;

    RgbaPicture();
    // Copies `part` of `picture`, which is of the section's size.
    void copy(const Picture& picture, const PixelBox& part);
    // The whole of `picture`; false, with nothing copied, for a picture of
    // another size (none at all, say).
    bool copyWhole(const Picture& picture);
    const std::uint8_t* data() const { return bytes_.data(); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace strativa
