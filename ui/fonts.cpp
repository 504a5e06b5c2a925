// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace strativa {

QFont uiFont(double pointSize) {
    QFont font;
    font.setFamilies(QStringList() << u"MotoyaLMaru"_s << u"Noto Sans CJK JP"_s << u"IPAPGothic"_s
                                   << u"VL PGothic"_s << u"Sans Serif"_s);
    font.setPointSizeF(pointSize);
    // Japanese captions need no shaping; skipping it keeps the repaint of the
    // nine buttons at the end of every animation cheap.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont serifFont(double pointSize) {
    QFont font;
    font.setFamilies(QStringList() << u"Liberation Serif"_s << u"DejaVu Serif"_s
                                   << u"Noto Serif CJK JP"_s << u"Serif"_s);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace strativa
