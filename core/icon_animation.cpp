// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon_animation.h"

#include "int16.h"

namespace strativa {

// Moves the creature left and swaps its two frames on each tick. After hide() the next tick shows
// the first frame, and the position is kept.
void IconAnimation::tick() {
    firstVisible_ = !firstVisible_;
    secondVisible_ = !firstVisible_;
    left_ = checked16(left_ - step);
    // From 352 the 38th tick gives -28, which stays; the 39th gives -38 and wraps to 352.
    if (left_ < wrapBelow)
        left_ = startLeft;
}

void IconAnimation::hide() {
    firstVisible_ = false;
    secondVisible_ = false;
}

std::string IconAnimation::frameFile(Creature creature, Frame frame) {
    switch (creature) {
    case Creature::Fish: return frame == Frame::First ? "サカナ１.ICO" : "サカナ２.ICO";
    case Creature::Crow: return frame == Frame::First ? "カラス１.ICO" : "カラス２.ICO";
    case Creature::None: break;
    }
    return {};
}

} // namespace strativa
