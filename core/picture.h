// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace strativa {

// A colour as 0xAARRGGBB; every pixel the core draws is opaque.
using Rgb = std::uint32_t;

constexpr int redOf(Rgb c) {
    return int((c >> 16) & 0xffu);
}
constexpr int greenOf(Rgb c) {
    return int((c >> 8) & 0xffu);
}
constexpr int blueOf(Rgb c) {
    return int(c & 0xffu);
}

// Width and height of a picture in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// A picture of width × height pixels, rows one after the other with no gap.
// Copies share the pixels; the first write through one of them gives it
// pixels of its own (the others stay as they were), so that the surface, the
// snapshots kept in memory and the writer thread can hold the same picture
// without copying it.
class Picture {
public:
    // 96 dots an inch, the resolution the bitmap files are written with.
    static constexpr int defaultDotsPerMeter = 3780;

    Picture() = default;
    // The pixels are left as the memory was: fill them before reading.
    Picture(int width, int height);
    Picture(int width, int height, Rgb colour);
    Picture(const Picture& other) noexcept;
    Picture(Picture&& other) noexcept;
    Picture& operator=(const Picture& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    ~Picture();

    bool isNull() const { return pixels_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    PictureSize size() const { return {width_, height_}; }
    std::ptrdiff_t bytesPerLine() const {
        return std::ptrdiff_t(width_) * std::ptrdiff_t(sizeof(Rgb));
    }
    std::size_t pixelCount() const { return std::size_t(width_) * std::size_t(height_); }
    std::size_t sizeInBytes() const { return pixelCount() * sizeof(Rgb); }

    const Rgb* constBits() const { return pixels_ ? data(pixels_) : nullptr; }
    const Rgb* bits() const { return constBits(); }
    // Pixels of this picture's own, copied first if they are shared.
    Rgb* bits();
    const Rgb* constScanLine(int y) const { return constBits() + std::ptrdiff_t(y) * width_; }
    const Rgb* scanLine(int y) const { return constScanLine(y); }
    Rgb* scanLine(int y) { return bits() + std::ptrdiff_t(y) * width_; }
    Rgb pixel(int x, int y) const { return constScanLine(y)[x]; }
    void setPixel(int x, int y, Rgb colour) { scanLine(y)[x] = colour; }
    void fill(Rgb colour);

    // Whether no other picture shares these pixels: writing them then copies
    // nothing.
    bool isDetached() const;
    // A copy with pixels of its own.
    Picture copy() const;

    int dotsPerMeterX() const { return dotsPerMeterX_; }
    int dotsPerMeterY() const { return dotsPerMeterY_; }
    void setDotsPerMeterX(int dots) { dotsPerMeterX_ = dots; }
    void setDotsPerMeterY(int dots) { dotsPerMeterY_ = dots; }

    // The same size and the same pixels.
    bool operator==(const Picture& other) const;

private:
    struct alignas(16) Pixels {
        std::atomic<long> refs;
    };
    static Rgb* data(Pixels* pixels) { return reinterpret_cast<Rgb*>(pixels + 1); }
    static Pixels* allocate(std::size_t count);
    static void release(Pixels* pixels);

    Pixels* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int dotsPerMeterX_ = defaultDotsPerMeter;
    int dotsPerMeterY_ = defaultDotsPerMeter;
};

} // namespace strativa
