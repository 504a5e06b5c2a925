// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace strativa {

// The grey behind every control of the program's windows.
inline constexpr QColor windowGrey{192, 192, 192};

// The program's colours are part of its design: black text on the grey
// background and on white lists and pages, whatever the desktop's theme.
// Every role of every group is set, so that nothing of a dark theme shows
// through; the controls keep the look of Qt's light colours.
QPalette lightPalette();

// Gives a window (and so its children) the light palette.
void useLightPalette(QWidget* window);

} // namespace strativa
