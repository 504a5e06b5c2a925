// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rgba_picture.h"

#include "picture.h"

namespace strativa {

RgbaPicture::RgbaPicture() : bytes_(std::size_t(size) * size * 4) {}

void RgbaPicture::copy(const Picture& picture, const PixelBox& part) {
    const Rgb* pixels = picture.constBits();
    for (int y = part.top; y <= part.bottom; ++y) {
        const Rgb* from = pixels + std::size_t(y) * size;
        std::uint8_t* to = bytes_.data() + std::size_t(y) * size * 4;
        for (int x = part.left; x <= part.right; ++x) {
            const Rgb colour = from[x];
            to[4 * x] = std::uint8_t(redOf(colour));
            to[4 * x + 1] = std::uint8_t(greenOf(colour));
            to[4 * x + 2] = std::uint8_t(blueOf(colour));
            to[4 * x + 3] = 0xff; // opaque, whatever the alpha byte says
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
