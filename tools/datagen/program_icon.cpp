// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_icon.h"

#include "colours.h"
#include "layer_colours.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace strativa::datagen {

namespace {

// The picture is designed on a 32-unit square and scaled to every size.
constexpr double design = 32.0;
constexpr int layers = 5;
constexpr double layerThickness = 4.6;
constexpr double foldHeight = 5.0;
constexpr QRgb frameColour = 0xff1a1a30u;

// The lower edge of the band above layer k (k = 0 is the bottom edge): an
// anticline, highest in the middle.
double boundary(int k, double x) {
    const double rise = foldHeight * (1.0 + std::cos(std::numbers::pi * (x - 16.0) / 16.0)) / 2.0;
    return design - layerThickness * k - rise * k / layers;
}

QPainterPath below(int k) {
    QPainterPath path;
    path.moveTo(0.0, design);
    for (int i = 0; i <= 64; ++i) {
        const double x = design * i / 64.0;
        path.lineTo(x, boundary(k, x));
    }
    path.lineTo(design, design);
    path.closeSubpath();
    return path;
}

} // namespace

QImage programIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / design, size / design);

    QPainterPath frame;
    frame.addRoundedRect(QRectF(1.0, 1.0, design - 2.0, design - 2.0), 5.0, 5.0);
    painter.setClipPath(frame);
    painter.fillRect(QRectF(0.0, 0.0, design, design), QColor::fromRgb(seaWater));
    const LayerColours colours;
    // Each region holds its layer and those below it, so the top layer goes first.
    for (int k = layers; k >= 1; --k)
        painter.fillPath(below(k), QColor::fromRgb(colours.layer(k)));
    painter.setClipping(false);

    painter.setPen(QPen(QColor::fromRgb(frameColour), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);
    painter.end();
    return image;
}

} // namespace strativa::datagen
