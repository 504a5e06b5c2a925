// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "light_palette.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace strativa {

QPalette lightPalette() {
    // The style's own palette is the light one it was drawn for; the desktop's
    // palette is not asked.
    const QPalette standard = QApplication::style()->standardPalette();
    QPalette palette;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = QPalette::ColorGroup(g);
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = QPalette::ColorRole(r);
            if (role != QPalette::NoRole)
                palette.setBrush(group, role, standard.brush(group, role));
        }
    }
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        palette.setColor(QPalette::ColorGroup(g), QPalette::Window, windowGrey);
        palette.setColor(QPalette::ColorGroup(g), QPalette::Base, Qt::white);
    }
    return palette;
}

void useLightPalette(QWidget* window) {
    window->setPalette(lightPalette());
}

} // namespace strativa
