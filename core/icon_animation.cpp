// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon_animation.h"

#include "int16.h"

using namespace Qt::StringLiterals;

namespace strativa {

void IconAnimation::tick() {
    image1Visible_ = !image1Visible_;
    image2Visible_ = !image1Visible_;
    left_ = checked16(left_ - step);
    if (left_ < wrapBelow)
        left_ = startLeft;
}

void IconAnimation::hide() {
    image1Visible_ = false;
    image2Visible_ = false;
}

QString IconAnimation::frameFile(Creature creature, int frame) {
    switch (creature) {
    case Creature::Fish: return frame == 1 ? u"サカナ１.ICO"_s : u"サカナ２.ICO"_s;
    case Creature::Crow: return frame == 1 ? u"カラス１.ICO"_s : u"カラス２.ICO"_s;
    case Creature::None: break;
    }
    return {};
}

} // namespace strativa
