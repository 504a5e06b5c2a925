// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "light_palette.h"

#include <QWidget>

namespace strativa {

// Qt's own light colours, as it shows them where the desktop has no theme,
// with the program's grey behind the controls. Neither the desktop nor the
// style is asked: a theme may change both.
QPalette lightPalette() {
    QPalette palette;
    const auto everywhere = [&](QPalette::ColorRole role, const QColor& colour) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, colour);
    };
    everywhere(QPalette::WindowText, Qt::black);
    everywhere(QPalette::Button, QColor(0xef, 0xef, 0xef));
    everywhere(QPalette::Light, Qt::white);
    everywhere(QPalette::Midlight, QColor(0xca, 0xca, 0xca));
    everywhere(QPalette::Dark, QColor(0x9f, 0x9f, 0x9f));
    everywhere(QPalette::Mid, QColor(0xb8, 0xb8, 0xb8));
    everywhere(QPalette::Text, Qt::black);
    everywhere(QPalette::BrightText, Qt::white);
    everywhere(QPalette::ButtonText, Qt::black);
    everywhere(QPalette::Base, Qt::white);
    everywhere(QPalette::Window, windowGrey);
    everywhere(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
    everywhere(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    everywhere(QPalette::HighlightedText, Qt::white);
    everywhere(QPalette::Link, Qt::blue);
    everywhere(QPalette::LinkVisited, Qt::magenta);
    everywhere(QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7));
    everywhere(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    everywhere(QPalette::ToolTipText, Qt::black);
    everywhere(QPalette::PlaceholderText, QColor(0, 0, 0, 0x80));

    // Greyed controls.
    const QColor greyedText(0xbe, 0xbe, 0xbe);
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
        palette.setColor(QPalette::Disabled, role, greyedText);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::Disabled, QPalette::Shadow, QColor(0xb1, 0xb1, 0xb1));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
    return palette;
}

void useLightPalette(QWidget* window) {
    window->setPalette(lightPalette());
}

} // namespace strativa
