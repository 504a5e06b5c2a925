// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "colours.h"

#include "picture.h"

#include <algorithm>
#include <cstddef>

namespace strativa {

// A box of pixels given by its corners, both included; empty when it holds
// no pixel.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool isEmpty() const { return right < left || bottom < top; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool operator==(const PixelBox&) const = default;
};

// The persistent 357 x 357 picture of the cross-section. Coordinates are
// pixels, y growing downward; every write outside the picture is clipped and
// every read outside it answers `outside`, which equals no colour.
class Surface {
public:
    static constexpr int size = 357;
    static constexpr Rgb outside = 0x00000000u;
    static constexpr Rgb background = seaWater;
    static constexpr Rgb initialFillColour = 0xff800000u; // (128,0,0)

    Surface();

    Rgb pixel(int x, int y) const {
        if (!inside(x, y))
            return outside;
        return pixels_[y * stride_ + x];
    }
    void setPixel(int x, int y, Rgb colour) {
        if (!inside(x, y))
            return;
        writablePixels()[y * stride_ + x] = colour | 0xff000000u;
        touch(x, y, x, y);
    }
    // Both end points are painted, as the line primitive of the window does.
    void drawLine(int x1, int y1, int x2, int y2, Rgb colour);
    // A box given by two corners, both included.
    void fillBox(int x1, int y1, int x2, int y2, Rgb colour);
    // A circle outlined in `outline` and filled with the fill colour: the
    // pixels with dx² + dy² <= r(r + 1), symmetric about the centre.
    void drawCircle(int cx, int cy, int radius, Rgb outline);
    // Row y with every pixel of colour `from` turned to `to`: how open space in
    // a hollow is filled, flooded or drained while the rock beside it stays.
    void recolourRow(int y, Rgb from, Rgb to);
    void setFillColour(Rgb colour) { fillColour_ = colour; }
    Rgb fillColour() const { return fillColour_; }

    // Replaces the whole content, sharing the picture's pixels until the next
    // write; a picture of another size is refused.
    bool setImage(const Picture& image);
    void clear();
    // The picture shown. A copy taken of it (a saved snapshot, the window's
    // image) shares its pixels and keeps them as they were: the next write
    // here copies the picture first.
    const Picture& image() const { return image_; }

    // The part changed since the last call, for repainting only that.
    PixelBox takeChanged();

private:
    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < size && y < size; }
    // The animations read and set a few hundred single pixels a tick, so the
    // pixels are reached through pointers kept beside the image. Before the
    // first write after the image was shared (handed in, or a copy taken by
    // someone else) the surface takes pixels of its own.
    Rgb* writablePixels() {
        if (!writable_ || !image_.isDetached())
            adoptPixels();
        return writable_;
    }
    void adoptPixels();
    void sharePixels();
    void touch(int x1, int y1, int x2, int y2) {
        changedLeft_ = std::min(changedLeft_, x1);
        changedTop_ = std::min(changedTop_, y1);
        changedRight_ = std::max(changedRight_, x2);
        changedBottom_ = std::max(changedBottom_, y2);
    }
    void touchAll() { touch(0, 0, size - 1, size - 1); }

    Picture image_;
    const Rgb* pixels_ = nullptr;
    Rgb* writable_ = nullptr;      // null until the pixels are this surface's own
    std::ptrdiff_t stride_ = size; // pixels from one row to the next
    Rgb fillColour_ = initialFillColour;
    int changedLeft_ = size, changedTop_ = size, changedRight_ = -1, changedBottom_ = -1;
};

} // namespace strativa
