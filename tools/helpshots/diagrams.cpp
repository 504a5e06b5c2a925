// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagrams.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>

namespace strativa::helpshots {

namespace {

// Paints two cross-section pictures in memory at fixed pixel coordinates, with y growing downward.
// faultDiagram cuts a layered block along the line given by planeX, moves the left part up or down
// through the shift of drawBlock and adds arrows for the forces and the movement. sedimentDiagram
// paints sky, sea, floor and land, then scatters grains below the floor line. Later shapes cover
// earlier ones, so the painting order is part of the result.
constexpr int width = 300;
constexpr int height = 200;
constexpr int groundTop = 60;
constexpr int layerRows = 30;
constexpr int throw_ = 30;
const std::array<QColor, 7> layerColours{
    QColor(255, 100, 100), QColor(100, 200, 100), QColor(255, 230, 100), QColor(200, 120, 220),
    QColor(255, 160, 160), QColor(160, 230, 160), QColor(255, 240, 160)};

// The fault plane rises to the right: x of the plane at row y.
double planeX(double y) {
    // Gives 170 at row 60 and 105 at row 190: half a column to the left for each row down.
    return 170.0 - (y - groundTop) * 0.5;
}

// Layers of one block, shifted down by `shift` rows, clipped to the block.
void drawBlock(QPainter& painter, const QPainterPath& block, int shift) {
    painter.save();
    painter.setClipPath(block);
    // The seven layers must reach past the block's bottom at row 190 for both shifts: with -30
    // they run from row 0 to 210, with +30 from 60 to 270. The clip cuts off the rest.
    for (int k = 0; k < int(layerColours.size()); ++k) {
        const int top = groundTop - layerRows + shift + k * layerRows;
        painter.fillRect(0, top, width, layerRows, layerColours[k]);
    }
    painter.restore();
}

// The two points must differ, as their distance is a divisor. The head is 12 long and 14 wide and
// is filled with the brush the caller has set.
void drawArrow(QPainter& painter, QPointF from, QPointF to) {
    painter.drawLine(from, to);
    const QPointF dir = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF side(-dir.y(), dir.x());
    const QPolygonF head{to, to - dir * 12 + side * 7, to - dir * 12 - side * 7};
    painter.drawPolygon(head);
}

} // namespace

QImage faultDiagram(FaultKind kind) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const int bottom = height - 10;
    // A positive shift lowers the left block, so its surface lies at row 60 instead of 30; a
    // negative one raises it to row 0.
    const int shift = kind == FaultKind::Normal ? throw_ : -throw_;
    const int top = groundTop - layerRows;
    // The left block lies above the plane; the right one below it.
    QPainterPath left;
    left.moveTo(40, top + shift);
    left.lineTo(planeX(top + shift), top + shift);
    left.lineTo(planeX(bottom), bottom);
    left.lineTo(40, bottom);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(planeX(top), top);
    right.lineTo(width - 40, top);
    right.lineTo(width - 40, bottom);
    right.lineTo(planeX(bottom), bottom);
    right.closeSubpath();

    drawBlock(painter, right, 0);
    drawBlock(painter, left, shift);

    painter.setPen(QPen(Qt::black, 3));
    // The line starts at the higher of the two surfaces: row 30 for a lowered left block, row 0
    // for a raised one.
    const int planeTop = std::min(top, top + shift);
    painter.drawLine(QPointF(planeX(planeTop), planeTop), QPointF(planeX(bottom), bottom));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(left.united(right));

    // The forces on the two ends of the block.
    painter.setPen(QPen(QColor(200, 0, 0), 4));
    painter.setBrush(QColor(200, 0, 0));
    const double y = groundTop + 2.5 * layerRows;
    if (kind == FaultKind::Normal) {
        drawArrow(painter, {36, y}, {4, y});
        drawArrow(painter, {width - 36, y}, {width - 4, y});
    } else {
        drawArrow(painter, {4, y}, {36, y});
        drawArrow(painter, {width - 4, y}, {width - 36, y});
    }
    // Which way the block above the plane moved.
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::black);
    // At row 120 the plane is at 140, so x is 110. The arrow stays inside the left block and leans
    // the same way as the plane.
    const double x = planeX(groundTop + 60) - 30;
    if (kind == FaultKind::Normal)
        drawArrow(painter, {x, groundTop + 40}, {x - 12, groundTop + 76});
    else
        drawArrow(painter, {x - 12, groundTop + 76}, {x, groundTop + 40});
    return image;
}

QImage sedimentDiagram() {
    constexpr int w = 420;
    constexpr int h = 200;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The sea and its floor, deepening to the right.
    constexpr int seaLevel = 90;
    constexpr int shore = 150;
    // The rectangle reaches the bottom of the image; the floor painted next leaves a wedge of
    // water, 0 deep at the shore and 70 at the right edge.
    painter.fillRect(shore, seaLevel, w - shore, h - seaLevel, QColor(0, 0, 255));
    QPainterPath floor;
    floor.moveTo(shore, seaLevel);
    floor.lineTo(w, seaLevel + 70);
    floor.lineTo(w, h);
    floor.lineTo(shore, h);
    floor.closeSubpath();
    painter.fillPath(floor, QColor(150, 110, 70));

    // A mountain on the land, with its river running to the shore.
    QPainterPath land;
    land.moveTo(0, 30);
    land.lineTo(60, 20);
    land.quadTo(110, 70, shore, seaLevel);
    land.lineTo(shore, h);
    land.lineTo(0, h);
    land.closeSubpath();
    painter.fillPath(land, QColor(120, 170, 80));
    // Drawn after the land, which would otherwise cover it.
    painter.setPen(QPen(QColor(0, 0, 255), 5));
    painter.drawLine(QPointF(60, 22), QPointF(100, 58));
    painter.drawLine(QPointF(100, 58), QPointF(shore, seaLevel - 2));

    // Grains on the floor: coarse near the shore, fine far out.
    struct Zone {
        int from;
        int to;
        double radius;
        QColor colour;
    };
    const std::array<Zone, 3> zones{{{shore, shore + 80, 6.0, QColor(110, 110, 110)},
                                     {shore + 80, shore + 170, 2.5, QColor(230, 200, 120)},
                                     {shore + 170, w, 1.0, QColor(90, 60, 40)}}};
    // The fixed seed makes the grains fall the same way on each run.
    QRandomGenerator random(7);
    painter.setPen(Qt::NoPen);
    for (const Zone& zone : zones) {
        painter.setBrush(zone.colour);
        // The smaller the grains, the more are drawn: 106 at radius 6, 288 at 2.5 and 800 at 1.
        const int count = int((zone.to - zone.from) * 8 / zone.radius);
        for (int i = 0; i < count; ++i) {
            const double x = zone.from + random.bounded(zone.to - zone.from);
            // Follows the slope of the floor path, 70 rows over 270 columns: at x = 230 the floor
            // is near row 111. The dashed lines below use the same formula, so change all three
            // together.
            const double top = seaLevel + (x - shore) * 70.0 / (w - shore);
            const double y = top + zone.radius + random.bounded(14.0);
            painter.drawEllipse(QPointF(x, y), zone.radius, zone.radius);
        }
    }
    // Dashed lines between the three zones.
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    for (int x : {shore + 80, shore + 170}) {
        const double top = seaLevel + (x - shore) * 70.0 / (w - shore);
        painter.drawLine(QPointF(x, top - 30), QPointF(x, top + 24));
    }
    return image;
}

} // namespace strativa::helpshots
