// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "surface.h"

#include <algorithm>
#include <cstdlib>

namespace strativa {

Surface::Surface() : image_(size, size) {
    clear();
}

// bits() copies the pixels first when someone else still holds them, so
// writing through the pointer never reaches their picture.
void Surface::adoptPixels() {
    writable_ = image_.bits();
    pixels_ = writable_;
    stride_ = image_.width();
}

// A picture just handed in is read where it lies; it is copied only if it is
// still shared when the first pixel is written.
void Surface::sharePixels() {
    writable_ = nullptr;
    pixels_ = image_.constBits();
    stride_ = image_.width();
}

void Surface::drawLine(int x1, int y1, int x2, int y2, Rgb colour) {
    if (y1 == y2) {
        fillBox(x1, y1, x2, y2, colour);
        return;
    }
    // Bresenham for the general case; lines here are short or axis-parallel.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        setPixel(x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Surface::fillBox(int x1, int y1, int x2, int y2, Rgb colour) {
    const PixelBox box{std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
                       std::min(std::max(x1, x2), size - 1), std::min(std::max(y1, y2), size - 1)};
    if (box.isEmpty())
        return;
    const Rgb c = colour | 0xff000000u;
    Rgb* pixels = writablePixels();
    for (int y = box.top; y <= box.bottom; ++y) {
        Rgb* line = pixels + y * stride_;
        std::fill(line + box.left, line + box.right + 1, c);
    }
    touch(box.left, box.top, box.right, box.bottom);
}

void Surface::drawCircle(int cx, int cy, int radius, Rgb outline) {
    const int limit = radius * (radius + 1);
    const int inner = (radius - 1) * radius;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int d = dx * dx + dy * dy;
            if (d <= limit)
                setPixel(cx + dx, cy + dy, d > inner ? outline : fillColour_);
        }
    }
}

void Surface::recolourRow(int y, Rgb from, Rgb to) {
    for (int x = 0; x < size; ++x) {
        if (pixel(x, y) == from)
            setPixel(x, y, to);
    }
}

bool Surface::setImage(const Picture& image) {
    if (image.size() != image_.size())
        return false;
    image_ = image;
    sharePixels();
    touchAll();
    return true;
}

void Surface::clear() {
    image_.fill(background);
    adoptPixels();
    touchAll();
}

PixelBox Surface::takeChanged() {
    if (changedRight_ < 0)
        return {};
    const PixelBox changed{changedLeft_, changedTop_, changedRight_, changedBottom_};
    changedLeft_ = changedTop_ = size;
    changedRight_ = changedBottom_ = -1;
    return changed;
}

} // namespace strativa
