// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace strativa {

// The count and the pixels in one block: one allocation a picture.
Picture::Pixels* Picture::allocate(std::size_t count) {
    void* block =
        ::operator new(sizeof(Pixels) + count * sizeof(Rgb), std::align_val_t(alignof(Pixels)));
    // The count starts at 1, for the picture that takes the block; the pixels after the header
    // stay unset.
    return new (block) Pixels{{1}};
}

void Picture::release(Pixels* pixels) {
    // fetch_sub returns the count before the subtraction, so 1 means the last holder has gone and
    // the block can be freed.
    if (pixels && pixels->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        pixels->~Pixels();
        ::operator delete(pixels, std::align_val_t(alignof(Pixels)));
    }
}

Picture::Picture(int width, int height) {
    // A zero or negative size leaves a null picture of 0 × 0, so pixelCount() never sees a
    // negative side.
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    pixels_ = allocate(pixelCount());
}

Picture::Picture(int width, int height, Rgb colour) : Picture(width, height) {
    fill(colour);
}

Picture::Picture(const Picture& other) noexcept
    : pixels_(other.pixels_), width_(other.width_), height_(other.height_),
      dotsPerMeterX_(other.dotsPerMeterX_), dotsPerMeterY_(other.dotsPerMeterY_) {
    // Relaxed order is enough: the other picture holds a reference throughout, so the count cannot
    // reach zero meanwhile.
    if (pixels_)
        pixels_->refs.fetch_add(1, std::memory_order_relaxed);
}

// The source ends null and 0 × 0, so its destructor releases nothing.
Picture::Picture(Picture&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)), width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)), dotsPerMeterX_(other.dotsPerMeterX_),
      dotsPerMeterY_(other.dotsPerMeterY_) {}

Picture& Picture::operator=(const Picture& other) noexcept {
    if (this != &other) {
        // If both already share one block, its count goes from 2 to 3 and back to 2.
        if (other.pixels_)
            other.pixels_->refs.fetch_add(1, std::memory_order_relaxed);
        release(pixels_);
        pixels_ = other.pixels_;
        width_ = other.width_;
        height_ = other.height_;
        dotsPerMeterX_ = other.dotsPerMeterX_;
        dotsPerMeterY_ = other.dotsPerMeterY_;
    }
    return *this;
}

Picture& Picture::operator=(Picture&& other) noexcept {
    // Without this test, moving a picture onto itself could free its block and then keep the
    // dangling pointer.
    if (this != &other) {
        release(pixels_);
        pixels_ = std::exchange(other.pixels_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        dotsPerMeterX_ = other.dotsPerMeterX_;
        dotsPerMeterY_ = other.dotsPerMeterY_;
    }
    return *this;
}

Picture::~Picture() {
    release(pixels_);
}

// The acquire pairs with the release of the last other holder, so that its
// reads of the pixels are over before they are written here.
bool Picture::isDetached() const {
    return pixels_ && pixels_->refs.load(std::memory_order_acquire) == 1;
}

Rgb* Picture::bits() {
    if (!pixels_)
        return nullptr;
    // With two holders, this one moves to a new block with count 1 and the old block drops from 2
    // to 1.
    if (!isDetached()) {
        Pixels* own = allocate(pixelCount());
        std::memcpy(data(own), data(pixels_), sizeInBytes());
        // The old block is let go only after the copy, as it may be freed once this reference is
        // gone.
        release(std::exchange(pixels_, own));
    }
    return data(pixels_);
}

void Picture::fill(Rgb colour) {
    // A null picture has no pixels, and filling it does nothing.
    if (Rgb* p = bits())
        std::fill(p, p + pixelCount(), colour);
}

Picture Picture::copy() const {
    Picture copy;
    copy.dotsPerMeterX_ = dotsPerMeterX_;
    copy.dotsPerMeterY_ = dotsPerMeterY_;
    if (!pixels_)
        return copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.pixels_ = allocate(pixelCount());
    std::memcpy(data(copy.pixels_), data(pixels_), sizeInBytes());
    return copy;
}

bool Picture::operator==(const Picture& other) const {
    if (size() != other.size())
        return false;
    // Pictures sharing a block are equal without a look at the pixels; two null ones also stop
    // here, so memcmp gets no null pointer. The resolution is not compared.
    return pixels_ == other.pixels_ ||
           std::memcmp(constBits(), other.constBits(), sizeInBytes()) == 0;
}

} // namespace strativa
