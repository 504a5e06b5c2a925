// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_placement.h"

#include <QApplication>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {
// Looks for a free spot for a window by trying four positions round each rectangle to be kept
// clear, shifting each back inside the screen and taking the first that overlaps none of them.
// placeBeside() does this in up to three passes: clear of the whole lesson windows, then clear of
// their working parts only, and last beside the anchor whatever else that covers. A pass goes
// through its scales before the next begins, so a smaller picture is preferred to covering a
// window.
constexpr int gap = 8;

QRect movedInside(QRect rect, const QRect& screen) {
    // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919 a window 400
    // wide can start at 1520 at most. For a window wider than the screen the outer max wins and
    // keeps its left edge in view.
    rect.moveLeft(
        std::max(screen.left(), std::min(rect.left(), screen.right() - rect.width() + 1)));
    rect.moveTop(std::max(screen.top(), std::min(rect.top(), screen.bottom() - rect.height() + 1)));
    return rect;
}

std::array<QRect, 4> besideOf(const QRect& anchor, const QSize& size) {
    return {
        QRect(QPoint(anchor.right() + 1 + gap, anchor.top()), size),
        QRect(QPoint(anchor.left() - gap - size.width(), anchor.top()), size),
        QRect(QPoint(anchor.left(), anchor.bottom() + 1 + gap), size),
        QRect(QPoint(anchor.left(), anchor.top() - gap - size.height()), size),
    };
}

QRect onScreen(const QWidget& widget) {
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The other shown windows of the lesson: the exercise and the look-back.
QList<const QWidget*> otherWindows(const QWidget& window, const QWidget& anchor) {
    QList<const QWidget*> others;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        // A lesson window is recognised by its class also deriving from PictureScaling; other
        // top-level widgets may be covered.
        if (top != &window && top != &anchor && top->isVisible() &&
            dynamic_cast<const PictureScaling*>(top))
            others.append(top);
    }
    return others;
}
} // namespace

QRect besidePlacement(const QRect& anchor, const QSize& size, const QRect& screen) {
    for (const QRect& candidate : besideOf(anchor, size)) {
        const QRect inside = movedInside(candidate, screen);
        // Moving back inside can push the candidate onto the anchor, and a window larger than the
        // screen still sticks out, so both are checked after the move.
        if (!inside.intersects(anchor) && screen.contains(inside))
            return inside;
    }
    return movedInside(besideOf(anchor, size)[0], screen);
}

std::optional<Fitted> placementAvoiding(const QList<QRect>& keepClear,
                                        std::span<const double> scales,
                                        const std::function<QSize(double)>& sizeAt,
                                        const QRect& screen) {
    for (const double scale : scales) {
        const QSize size = sizeAt(scale);
        for (const QRect& near : keepClear) {
            for (const QRect& candidate : besideOf(near, size)) {
                const QRect inside = movedInside(candidate, screen);
                const bool clear =
                    std::none_of(keepClear.begin(), keepClear.end(),
                                 [&](const QRect& r) { return r.intersects(inside); });
                if (clear && screen.contains(inside))
                    return Fitted{inside, scale};
            }
        }
    }
    // Also the result for an empty keepClear, as candidates come only from its rectangles.
    return std::nullopt;
}

QList<QRect> wholeWindows(const QWidget& window, const QWidget& anchor) {
    QList<QRect> rects{anchor.frameGeometry()};
    for (const QWidget* other : otherWindows(window, anchor))
        rects.append(other->frameGeometry());
    return rects;
}

QList<QRect> workingParts(const QWidget& window, const QWidget& anchor) {
    static const QRegularExpression working(u"^(List1|Label2|Command[1-9])$"_s);
    QRect form;
    for (const QWidget* part : anchor.findChildren<QWidget*>(working))
        form |= onScreen(*part);
    QList<QRect> rects;
    if (!form.isEmpty())
        rects.append(form);
    for (const QWidget* other : otherWindows(window, anchor)) {
        if (const auto* target = other->findChild<QWidget*>(u"target"_s))
            rects.append(onScreen(*target));
    }
    return rects;
}

void placeBeside(QWidget& window, const QWidget& anchor) {
    const QScreen* screen = anchor.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize decoration = window.frameGeometry().size() - window.size();
    auto* scaling = dynamic_cast<PictureScaling*>(&window);
    // Resizes the real window at each trial, so the last call must be for the scale chosen. The
    // layout is activated first so that adjustSize() works from the new picture size.
    auto sizeAt = [&](double scale) {
        if (scaling) {
            scaling->setPictureScale(scale);
            if (window.layout())
                window.layout()->activate();
            window.adjustSize();
        }
        return window.size() + decoration;
    };
    const std::span<const double> scales = scaling ? std::span<const double>(pictureScales)
                                                   : std::span<const double>(pictureScales, 1);
    std::optional<Fitted> fitted =
        placementAvoiding(wholeWindows(window, anchor), scales, sizeAt, available);
    if (!fitted)
        fitted = placementAvoiding(workingParts(window, anchor), scales, sizeAt, available);
    if (!fitted)
        fitted = Fitted{besidePlacement(anchor.frameGeometry(), sizeAt(1), available), 1};
    sizeAt(fitted->scale);
    // The fitted position is that of the frame's corner, while move() sets pos(); the added offset
    // is zero where the two agree.
    window.move(fitted->frame.topLeft() + (window.pos() - window.frameGeometry().topLeft()));
}

} // namespace strativa
