// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon_animation.h"

#include "int16.h"

using namespace Qt::StringLiterals;

namespace strativa {

void IconAnimation::tick() {
    firstVisible_ = !firstVisible_;
    secondVisible_ = !firstVisible_;
    left_ = checked16(left_ - step);
    if (left_ < wrapBelow)
        left_ = startLeft;
}

void IconAnimation::hide() {
    firstVisible_ = false;
    secondVisible_ = false;
}

QString IconAnimation::frameFile(Creature creature, Frame frame) {
    switch (creature) {
    case Creature::Fish: return frame == Frame::First ? u"サカナ１.ICO"_s : u"サカナ２.ICO"_s;
    case Creature::Crow: return frame == Frame::First ? u"カラス１.ICO"_s : u"カラス２.ICO"_s;
    case Creature::None: break;
    }
    return {};
}

} // namespace strativa
