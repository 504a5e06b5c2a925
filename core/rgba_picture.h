// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "surface.h"

#include <cstdint>
#include <memory>

namespace strativa {

class Picture;

// A picture of the section's size as a canvas takes it: bytes R, G, B, A,
// row by row, always opaque. It has no bytes until the first copy (a page
// keeps several, most of them never used, and each would cost a start
// half a megabyte to clear); from then on they stay where they are for its
// life, so that a shell may keep a view of them.
class RgbaPicture {
public:
    static constexpr int size = Surface::size;

    // Copies `part` of `picture`, which is of the section's size; the first
    // copy takes the whole picture, so that no byte is ever left unset.
    void copy(const Picture& picture, const PixelBox& part);
    // The whole of `picture`; false, with nothing copied, for a picture of
    // another size (none at all, say).
    bool copyWhole(const Picture& picture);
    // Null before the first copy.
    const std::uint8_t* data() const { return bytes_.get(); }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
};

} // namespace strativa
