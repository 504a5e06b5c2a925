// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagrams.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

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

namespace {

struct Grain {
    QPointF at;
    double radius;
};

// Grains laid side by side without touching, each between the floor and the
// top of the blanket over it, drawn from a fixed seed so that the picture is
// the same at every build.
QList<Grain> scatterGrains(double from, double to, double radius, double spread,
                           const std::function<double(double)>& floorAt, double thickness,
                           QRandomGenerator& random) {
    QList<Grain> grains;
    const int tries = int((to - from) * thickness / (radius * radius)) * 40;
    for (int i = 0; i < tries; ++i) {
        const double r = radius * (1 - spread / 2 + spread * random.generateDouble());
        const double x = from + r + (to - from - 2 * r) * random.generateDouble();
        const double bottom = floorAt(x) - r - 0.5;
        const double top = floorAt(x) - thickness + r;
        if (top > bottom)
            continue;
        const double y = top + (bottom - top) * random.generateDouble();
        const bool clear = std::none_of(grains.begin(), grains.end(), [&](const Grain& g) {
            return std::hypot(g.at.x() - x, g.at.y() - y) < g.radius + r + 1.2;
        });
        if (clear)
            grains.append({{x, y}, r});
    }
    return grains;
}

} // namespace

QImage sedimentDiagram() {
    constexpr int w = 600;
    constexpr int h = 260;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The sea and its floor, deepening to the right.
    constexpr double seaLevel = 100;
    constexpr double shore = 170;
    constexpr double thickness = 30;
    auto floorAt = [](double x) {
        return seaLevel + thickness + 8 + (x - shore) * 90.0 / (w - shore);
    };
    painter.fillRect(QRectF(shore, seaLevel, w - shore, h - seaLevel), QColor(0, 0, 255));
    QPainterPath floor;
    floor.moveTo(shore, seaLevel);
    for (double x = shore; x <= w; x += 10)
        floor.lineTo(x, floorAt(x));
    floor.lineTo(w, h);
    floor.lineTo(shore, h);
    floor.closeSubpath();
    painter.fillPath(floor, QColor(150, 110, 70));

    // A mountain on the land, with its river running to the shore.
    QPainterPath land;
    land.moveTo(0, 40);
    land.lineTo(60, 26);
    land.quadTo(120, 80, shore, seaLevel);
    land.lineTo(shore, h);
    land.lineTo(0, h);
    land.closeSubpath();
    painter.fillPath(land, QColor(120, 170, 80));
    painter.setPen(QPen(QColor(0, 0, 255), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(62, 28), QPointF(110, 70));
    painter.drawLine(QPointF(110, 70), QPointF(shore, seaLevel - 2));

    // The blanket of sediment on the floor, pale so that its grains show:
    // gravel near the shore, sand farther out, mud in the deep.
    struct Zone {
        double from, to, radius, spread;
        QColor fill, edge;
    };
    const std::array<Zone, 3> zones{{
        {shore, shore + 150, 7.0, 0.5, QColor(150, 150, 150), QColor(70, 70, 70)},
        {shore + 150, shore + 300, 3.2, 0.3, QColor(240, 205, 90), QColor(150, 115, 30)},
        {shore + 300, double(w), 1.4, 0.2, QColor(110, 70, 40), QColor(110, 70, 40)},
    }};
    QPainterPath blanket;
    blanket.moveTo(shore, floorAt(shore) - thickness);
    for (double x = shore; x <= w; x += 10)
        blanket.lineTo(x, floorAt(x) - thickness);
    for (double x = w; x >= shore; x -= 10)
        blanket.lineTo(x, floorAt(x));
    blanket.closeSubpath();
    painter.fillPath(blanket, QColor(235, 225, 200));

    QRandomGenerator random(7);
    for (const Zone& zone : zones) {
        painter.setPen(QPen(zone.edge, zone.radius > 2 ? 1.2 : 0.1));
        painter.setBrush(zone.fill);
        for (const Grain& grain : scatterGrains(zone.from, zone.to, zone.radius, zone.spread,
                                                floorAt, thickness, random)) {
            // Pebbles are worn round but not quite circles.
            painter.drawEllipse(grain.at, grain.radius, grain.radius * 0.8);
        }
    }
    // Dashed lines between the three zones.
    painter.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
    for (double x : {shore + 150, shore + 300})
        painter.drawLine(QPointF(x, floorAt(x) - thickness - 24), QPointF(x, floorAt(x) + 4));
    return image;
}

namespace {

const QColor fossilInk(70, 55, 40);
const QColor fossilShell(225, 215, 190);

// The fossils are drawn in a box of `size` pixels centred on `at`.

// A branching coral: two stems that fork again and again, with round
// polyp ends.
void drawCoral(QPainter& p, QPointF at, double size) {
    p.save();
    p.translate(at);
    p.scale(size / 100, size / 100);
    QPen stem(fossilInk, 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const std::function<void(QPointF, double, double, int)> branch = [&](QPointF from, double angle,
                                                                         double length, int depth) {
        const QPointF to = from + QPointF(std::sin(angle), -std::cos(angle)) * length;
        stem.setWidthF(4 + depth * 2.5);
        p.setPen(stem);
        p.drawLine(from, to);
        if (depth == 0) {
            p.setPen(QPen(fossilInk, 2));
            p.setBrush(fossilShell);
            p.drawEllipse(to, 4, 4);
            return;
        }
        branch(to, angle - 0.5, length * 0.72, depth - 1);
        branch(to, angle + 0.4, length * 0.78, depth - 1);
    };
    branch({-4, 46}, -0.15, 26, 3);
    branch({4, 46}, 0.5, 20, 2);
    p.restore();
}

// A clam shell: a rounded triangle with growth lines round its beak.
void drawClam(QPainter& p, QPointF at, double size) {
    p.save();
    p.translate(at);
    p.scale(size / 100, size / 100);
    QPainterPath shell;
    shell.moveTo(0, -34);
    shell.cubicTo(30, -34, 46, 10, 38, 26);
    shell.cubicTo(26, 40, -26, 40, -38, 26);
    shell.cubicTo(-46, 10, -30, -34, 0, -34);
    p.setPen(QPen(fossilInk, 3));
    p.setBrush(fossilShell);
    p.drawPath(shell);
    p.setPen(QPen(fossilInk, 1.6));
    p.setBrush(Qt::NoBrush);
    for (double k : {0.35, 0.55, 0.75, 0.9}) {
        p.save();
        p.translate(0, -34);
        p.scale(k, k);
        p.translate(0, 34);
        p.drawPath(shell);
        p.restore();
    }
    p.restore();
}

// A trilobite from above: head shield, a body of segments in three lobes
// along its length, and a tail shield.
void drawTrilobite(QPainter& p, QPointF at, double size) {
    p.save();
    p.translate(at);
    p.scale(size / 100, size / 100);
    p.setPen(QPen(fossilInk, 3));
    p.setBrush(fossilShell);
    QPainterPath outline;
    outline.moveTo(-34, -20);
    outline.cubicTo(-34, -50, 34, -50, 34, -20);
    outline.cubicTo(30, 20, 14, 44, 0, 46);
    outline.cubicTo(-14, 44, -30, 20, -34, -20);
    p.drawPath(outline);
    // Head: the raised middle and the eyes.
    p.drawEllipse(QPointF(0, -30), 9, 12);
    p.drawEllipse(QPointF(-18, -28), 4, 4);
    p.drawEllipse(QPointF(18, -28), 4, 4);
    p.setPen(QPen(fossilInk, 2));
    p.drawLine(QPointF(-31, -16), QPointF(31, -16));
    // The three lobes and the segments across them.
    p.drawLine(QPointF(-9, -16), QPointF(-5, 40));
    p.drawLine(QPointF(9, -16), QPointF(5, 40));
    for (int k = 0; k < 9; ++k) {
        const double y = -10 + k * 5.5;
        const double half = 30 - k * k * 0.28;
        p.drawLine(QPointF(-half, y), QPointF(half, y));
    }
    p.restore();
}

// An ammonite: a flat spiral shell with ribs across its whorls.
void drawAmmonite(QPainter& p, QPointF at, double size) {
    p.save();
    p.translate(at);
    p.scale(size / 100, size / 100);
    auto radiusAt = [](double turn) { return 44 * std::exp(-0.32 * turn); };
    p.setPen(QPen(fossilInk, 3));
    p.setBrush(fossilShell);
    p.drawEllipse(QPointF(0, 0), radiusAt(0), radiusAt(0));
    QPainterPath spiral;
    constexpr double pi = 3.14159265358979;
    for (double t = 0; t < 5; t += 0.02) {
        const QPointF point(radiusAt(t + 1) * std::cos(2 * pi * t),
                            radiusAt(t + 1) * std::sin(2 * pi * t));
        t == 0 ? spiral.moveTo(point) : spiral.lineTo(point);
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(spiral);
    p.setPen(QPen(fossilInk, 1.5));
    for (double t = 0; t < 3; t += 1.0 / 24) {
        const QPointF dir(std::cos(2 * pi * t), std::sin(2 * pi * t));
        p.drawLine(dir * radiusAt(t + 1), dir * radiusAt(t));
    }
    p.restore();
}

// A high-spired snail shell (the shape of Vicarya): whorls stacked to a
// point, each with a row of knobs.
void drawSpiredShell(QPainter& p, QPointF at, double size) {
    p.save();
    p.translate(at);
    p.scale(size / 100, size / 100);
    p.rotate(-20);
    p.setPen(QPen(fossilInk, 3));
    p.setBrush(fossilShell);
    constexpr int whorls = 7;
    for (int k = whorls - 1; k >= 0; --k) {
        const double across = 6 + k * 5;
        const double y = -44 + k * 11.5;
        p.drawEllipse(QPointF(0, y), across, 8 + k * 0.6);
        for (int knob = -1; knob <= 1; ++knob)
            p.drawEllipse(QPointF(knob * across * 0.6, y - 3), 1.5 + k * 0.3, 1.5 + k * 0.3);
    }
    // The opening at the bottom.
    p.drawEllipse(QPointF(10, 38), 10, 8);
    p.restore();
}

QImage rockTile(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(205, 195, 170));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(11);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < w * h / 60; ++i) {
        painter.setBrush(QColor(180, 168, 140));
        painter.drawEllipse(QPointF(random.bounded(w), random.bounded(h)), 1.2, 1.2);
    }
    return image;
}

} // namespace

QImage fossilDiagram() {
    constexpr int size = 100;
    constexpr int gap = 14;
    constexpr int groupGap = 30;
    constexpr int w = 5 * size + 4 * gap + groupGap + 2 * gap;
    constexpr int h = size + 2 * gap;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage rock = rockTile(size, size);
    using Draw = void (*)(QPainter&, QPointF, double);
    const std::array<Draw, 5> fossils{drawCoral, drawClam, drawTrilobite, drawAmmonite,
                                      drawSpiredShell};
    for (int k = 0; k < int(fossils.size()); ++k) {
        // The two that tell the surroundings, then the three that tell the age.
        const double left = gap + k * (size + gap) + (k >= 2 ? groupGap : 0);
        painter.drawImage(QPointF(left, gap), rock);
        painter.setPen(QPen(QColor(120, 110, 90), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(left, gap, size, size));
        fossils[std::size_t(k)](painter, QPointF(left + size / 2.0, gap + size / 2.0), size * 0.8);
    }
    // A line between the two groups.
    painter.setPen(QPen(QColor(120, 120, 120), 2, Qt::DashLine));
    const double between = gap + 2 * (size + gap) + groupGap / 2.0 - gap / 2.0;
    painter.drawLine(QPointF(between, gap / 2.0), QPointF(between, h - gap / 2.0));
    return image;
}

QImage eraDiagram() {
    constexpr int w = 300;
    constexpr int layer = 70;
    constexpr int h = 3 * layer + 20;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From the top: the newest layers with Vicarya, then ammonites, then
    // trilobites at the bottom, in the order the layers were laid.
    using Draw = void (*)(QPainter&, QPointF, double);
    const std::array<std::pair<QColor, Draw>, 3> eras{{
        {QColor(255, 240, 160), drawSpiredShell},
        {QColor(160, 230, 160), drawAmmonite},
        {QColor(255, 160, 160), drawTrilobite},
    }};
    for (int k = 0; k < 3; ++k) {
        const QRectF band(20, 10 + k * layer, w - 40, layer);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(eras[std::size_t(k)].first);
        painter.drawRect(band);
        for (double x : {0.22, 0.55, 0.85})
            eras[std::size_t(k)].second(
                painter,
                QPointF(band.left() + band.width() * x, band.center().y() + (x == 0.55 ? 4 : -3)),
                layer * 0.78);
    }
    return image;
}

} // namespace strativa::helpshots
