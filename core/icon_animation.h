// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace strativa {

// The fish or crow crossing the top of the picture. It lies above the picture
// and never touches it; the window draws the frame files named here.
class IconAnimation {
public:
    enum class Creature { None, Fish, Crow };
    // The two pictures the creature alternates between, one per tick.
    enum class Frame { First = 1, Second = 2 };
    static constexpr std::array<Frame, 2> frames{Frame::First, Frame::Second};

    static constexpr std::int16_t startLeft = 352;
    static constexpr std::int16_t top = 16;
    static constexpr std::int16_t step = 10;
    static constexpr std::int16_t wrapBelow = -32;
    static constexpr int iconSize = 32;

    void tick();
    void hide();
    void showFirstFrame() { firstVisible_ = true; }
    void load(Creature creature) {
        creature_ = creature;
        ++loads_;
    }

    std::int16_t left() const { return left_; }
    bool visible(Frame frame) const {
        return frame == Frame::First ? firstVisible_ : secondVisible_;
    }
    Creature creature() const { return creature_; }
    // Counts the loads, so that the window reads the files again at each one.
    unsigned loads() const { return loads_; }
    // The icon file of a frame of the creature.
    std::string frameFile(Frame frame) const { return frameFile(creature_, frame); }
    static std::string frameFile(Creature creature, Frame frame);

private:
    std::int16_t left_ = startLeft;
    bool firstVisible_ = false;
    bool secondVisible_ = false;
    Creature creature_ = Creature::None;
    unsigned loads_ = 0;
};

} // namespace strativa
