// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture_view.h"

#include "accessible_roles.h"
#include "qt_bridge.h"
#include "surface.h"

#include <QPaintEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace strativa {

PictureView::PictureView(Surface& surface, QWidget* parent) : QFrame(parent), surface_(surface) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // One border pixel on each side: 357 + 2 = 359, so the picture fits inside unscaled.
    setFixedSize(Surface::size + 2, Surface::size + 2);
    // Qt then erases nothing before a paint, so paintEvent must cover every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    markAsPicture(this);
    setAccessibleName(u"地層の断面"_s);
}

// The part is in picture coordinates; the border shifts it by one, so picture pixel (0, 0) is
// widget pixel (1, 1).
void PictureView::repaintPart(const PixelBox& part) {
    const QRect changed = toQRect(part);
    if (!changed.isEmpty())
        update(changed.translated(1, 1));
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area(1, 1, Surface::size, Surface::size);
    const QRect dirty = event->rect().intersected(area);
    if (!dirty.isEmpty())
        painter.drawImage(dirty.topLeft(), toQImage(surface_.image()), dirty.translated(-1, -1));
    // QFrame::paintEvent opens its own painter, and a widget takes only one at a time.
    painter.end();
    if (!area.contains(event->rect()))
        QFrame::paintEvent(event);
}

} // namespace strativa
