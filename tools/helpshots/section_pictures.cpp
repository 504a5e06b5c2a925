// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "section_pictures.h"

#include "colours.h"
#include "column_section.h"
#include "deposition.h"
#include "layer_colours.h"

#include <QPainter>

#include <algorithm>

namespace strativa::helpshots {

namespace {
constexpr int swatchSize = 24;
constexpr int columnWidth = 44;
// The space in pixels between the section and the first column, and between one column and the
// next.
constexpr int gap = 28;
// The rows of open space that columnPicture keeps above the highest ground.
constexpr int margin = 24;

// Searches row by row from the top and stops at the first pixel that is neither sea nor sky. A
// section without ground gives its height, one past the last row.
int highestGround(const QImage& section) {
    for (int y = 0; y < section.height(); ++y) {
        for (int x = 0; x < section.width(); ++x) {
            // The alpha byte is set to ff, so pixels that differ only in alpha compare alike.
            const QRgb colour = section.pixel(x, y) | 0xff000000u;
            if (colour != seaWater && colour != sky)
                return y;
        }
    }
    return section.height();
}
} // namespace

QImage swatchStrip(const QList<QRgb>& colours, int perRow) {
    const int count = int(colours.size());
    const int columns = std::min(count, perRow);
    // Rounds up, so a last row that is not full still gets its place: 27 colours at 12 to a row
    // give (27 + 11) / 12 = 3 rows. perRow must be above zero.
    const int rows = (count + perRow - 1) / perRow;
    // An outlined square covers 25 pixels, one more than swatchSize, so 4 extra pixels leave white
    // between neighbours.
    constexpr int pitch = swatchSize + 4;
    QImage image(columns * pitch, rows * pitch, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(96, 96, 96));
    for (int i = 0; i < count; ++i) {
        painter.setBrush(QColor(colours[i]));
        painter.drawRect(1 + (i % perRow) * pitch, 1 + (i / perRow) * pitch, swatchSize,
                         swatchSize);
    }
    return image;
}

QList<QRgb> layerColourList() {
    const LayerColours table;
    QList<QRgb> colours;
    // Layers are numbered from 1, and the count runs three past the number of entries in the
    // table.
    for (int k = 1; k <= LayerColours::entries + 3; ++k)
        colours.append(table.layer(k));
    return colours;
}

QList<QRgb> hollowFillColourList() {
    QList<QRgb> colours;
    for (int fillRow = 0; fillRow <= 200; ++fillRow) {
        const QRgb band = Deposition::bandColour(fillRow);
        // Only neighbouring rows of one colour are merged: rows coloured A, A, B, A give A, B, A.
        if (colours.isEmpty() || colours.last() != band)
            colours.append(band);
    }
    return colours;
}

QImage columnPicture(const QImage& section, const QList<int>& columns) {
    // Two columns add 2 * (44 + 28) + 14 = 158 pixels to the section's width; the last 14 are the
    // white edge on the right.
    const int width = section.width() + int(columns.size()) * (columnWidth + gap) + gap / 2;
    QImage image(width, section.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, section);
    QList<QList<sheet::Run>> ashBeds;
    for (int i = 0; i < columns.size(); ++i) {
        const int x = columns[i];
        // The runs are read from the section, not from the image, so the dashed lines drawn there
        // cannot break them up.
        const QList<sheet::Run> runs = sheet::columnRuns(section, x);
        painter.setPen(QPen(Qt::white, 2, Qt::DashLine));
        painter.drawLine(x, 0, x, section.height());
        const int left = section.width() + gap + i * (columnWidth + gap);
        painter.setPen(QPen(Qt::black, 1));
        for (const sheet::Run& run : runs) {
            painter.setBrush(QColor(run.colour));
            painter.drawRect(left, run.top, columnWidth, run.rows);
        }
        // A column without ash gets an empty list too, which keeps ashBeds[i] matched to
        // columns[i].
        ashBeds.append(QList<sheet::Run>());
        for (const sheet::Run& run : runs) {
            if (sheet::kindOf(run.colour) == sheet::RockKind::Ash)
                ashBeds.last().append(run);
        }
        // The same ash bed in the column before, joined at its top and bottom.
        if (i > 0 && ashBeds[i].size() == ashBeds[i - 1].size()) {
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            // The right edge of the column before, as columns stand one gap apart.
            const int before = left - gap;
            // Beds are paired by their order alone, which is why both columns must hold the same
            // number of them.
            for (int k = 0; k < ashBeds[i].size(); ++k) {
                const sheet::Run& a = ashBeds[i - 1][k];
                const sheet::Run& b = ashBeds[i][k];
                painter.drawLine(before, a.top, left, b.top);
                painter.drawLine(before, a.top + a.rows, left, b.top + b.rows);
            }
        }
    }
    // The top is cut off last, so everything above can be drawn at the section's own rows. Ground
    // at row 100 gives a cut at 76; ground at row 10 gives 0.
    const int top = std::max(0, highestGround(section) - margin);
    return image.copy(0, top, image.width(), image.height() - top);
}

} // namespace strativa::helpshots
