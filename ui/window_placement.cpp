// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace strativa {

namespace {
constexpr int gap = 8;

// Shifts the rectangle without resizing it. With a screen spanning 0 to 1919, a width of 400 and
// left 1700, left becomes 1520. If it is larger than the screen, the outer max keeps its left or
// top edge visible.
QRect movedInside(QRect rect, const QRect& screen) {
    rect.moveLeft(
        std::max(screen.left(), std::min(rect.left(), screen.right() - rect.width() + 1)));
    rect.moveTop(std::max(screen.top(), std::min(rect.top(), screen.bottom() - rect.height() + 1)));
    return rect;
}
} // namespace

QRect besidePlacement(const QRect& anchor, const QSize& size, const QRect& screen) {
    // QRect::right() is the last pixel inside, hence the + 1: an anchor at 100, 400 wide, puts the
    // window at 508.
    const QRect right(QPoint(anchor.right() + 1 + gap, anchor.top()), size);
    const QRect candidates[] = {
        right,
        QRect(QPoint(anchor.left() - gap - size.width(), anchor.top()), size),
        QRect(QPoint(anchor.left(), anchor.bottom() + 1 + gap), size),
        QRect(QPoint(anchor.left(), anchor.top() - gap - size.height()), size),
    };
    for (const QRect& candidate : candidates) {
        const QRect inside = movedInside(candidate, screen);
        // Tested after the shift, which may have pushed the candidate back over the anchor.
        if (!inside.intersects(anchor) && screen.contains(inside))
            return inside;
    }
    return movedInside(right, screen);
}

void placeBeside(QWidget& window, const QWidget& anchor) {
    const QScreen* screen = anchor.screen();
    if (!screen)
        return;
    const QRect frame = window.frameGeometry();
    const QRect placed =
        besidePlacement(anchor.frameGeometry(), frame.size(), screen->availableGeometry());
    // Carries over any offset between pos() and the frame's corner.
    window.move(placed.topLeft() + (window.pos() - frame.topLeft()));
}

} // namespace strativa
