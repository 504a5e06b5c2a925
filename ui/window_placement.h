// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QRect>

#include <functional>
#include <optional>
#include <span>

class QWidget;

namespace strativa {

// Where a window of `size` (its frame included) goes beside `anchor` (a
// frame) on a screen whose usable area is `screen`: to its right, else to
// its left, else below, else above, the first that leaves the anchor
// uncovered inside the screen; when none does, to its right moved back into
// the screen.
QRect besidePlacement(const QRect& anchor, const QSize& size, const QRect& screen);

// A window whose picture may be drawn smaller where the screen has no room
// for it at its real size.
class PictureScaling {
public:
    virtual void setPictureScale(double scale) = 0;

protected:
    ~PictureScaling() = default;
};

// The scales a picture window tries, largest first.
inline constexpr double pictureScales[] = {1.0, 0.9, 0.8, 0.75, 0.7, 0.6, 0.5};

struct Fitted {
    QRect frame;
    double scale = 1;
};
// Where a window goes inside `screen` so that it covers none of `keepClear`:
// beside one of them (right, left, below, above, in that order, the first
// rectangle first), at the largest of `scales` at which `sizeAt` (its frame
// at that scale) leaves room. Empty when there is room at none.
std::optional<Fitted> placementAvoiding(const QList<QRect>& keepClear,
                                        std::span<const double> scales,
                                        const std::function<QSize(double)>& sizeAt,
                                        const QRect& screen);

// What `anchor` (Form1) and the other windows of the lesson must keep in
// sight, in screen coordinates: first everything (their frames), then only
// what the pupil works with (Form1's list and buttons, the exercise's target).
QList<QRect> wholeWindows(const QWidget& window, const QWidget& anchor);
QList<QRect> workingParts(const QWidget& window, const QWidget& anchor);

// Moves the shown `window` beside `anchor` on the anchor's screen, covering
// neither it nor the other lesson windows where there is room, else none of
// their working parts; a PictureScaling window draws its picture smaller
// when that makes room.
void placeBeside(QWidget& window, const QWidget& anchor);

} // namespace strativa
