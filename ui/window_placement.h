// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>

class QWidget;

namespace strativa {

// Where a window of `size` (its frame included) goes beside `anchor` (a
// frame) on a screen whose usable area is `screen`: to its right, else to
// its left, else below, else above, the first that leaves the anchor
// uncovered inside the screen; when none does, to its right moved back into
// the screen.
QRect besidePlacement(const QRect& anchor, const QSize& size, const QRect& screen);

// Moves the shown `window` beside `anchor` on the anchor's screen.
void placeBeside(QWidget& window, const QWidget& anchor);

} // namespace strativa
