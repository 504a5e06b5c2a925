// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rgba_picture.h"

#include "picture.h"

#include <bit>
#include <cstring>

namespace strativa {

void RgbaPicture::copy(const Picture& picture, const PixelBox& part) {
    if (!bytes_) {
        bytes_.reset(new std::uint8_t[std::size_t(size) * size * 4]);
        copyWhole(picture);
        return;
    }
    const Rgb* pixels = picture.constBits();
    for (int y = part.top; y <= part.bottom; ++y) {
        const Rgb* from = pixels + std::size_t(y) * size;
        std::uint8_t* to = bytes_.get() + std::size_t(y) * size * 4;
        for (int x = part.left; x <= part.right; ++x) {
            const Rgb colour = from[x];
            // Opaque, whatever the alpha byte says.
            if constexpr (std::endian::native == std::endian::little) {
                // One store a pixel: a page's first run of this code is
                // not yet optimised, and each store counts.
                const std::uint32_t rgba = 0xff000000u | ((colour >> 16) & 0xffu) |
                                           (colour & 0xff00u) | ((colour & 0xffu) << 16);
                std::memcpy(to + 4 * x, &rgba, 4);
            } else {
                to[4 * x] = std::uint8_t(redOf(colour));
                to[4 * x + 1] = std::uint8_t(greenOf(colour));
                to[4 * x + 2] = std::uint8_t(blueOf(colour));
                to[4 * x + 3] = 0xff;
            }
        }
    }
}

bool RgbaPicture::copyWhole(const Picture& picture) {
    if (picture.width() != size || picture.height() != size)
        return false;
    copy(picture, PixelBox{0, 0, size - 1, size - 1});
    return true;
}

} // namespace strativa
