// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "event_code.h"

using namespace Qt::StringLiterals;

namespace strativa {

QString listText(EventCode code) {
    switch (code) {
    case EventCode::Deposition: return u"：堆積"_s;
    case EventCode::Uplift: return u"：隆起"_s;
    case EventCode::Subsidence: return u"：沈降"_s;
    case EventCode::Erosion: return u"：しん食"_s;
    case EventCode::Fault: return u"：断層"_s;
    case EventCode::Fold: return u"：しゅう曲"_s;
    case EventCode::VolcanicAsh: return u"：火山灰"_s;
    case EventCode::LavaIntrusion: return u"：溶岩進入"_s;
    case EventCode::None: break;
    }
    return {};
}

} // namespace strativa
