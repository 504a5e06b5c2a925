// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "column_section.h"

#include "colours.h"
#include "deposition.h"
#include "fold.h"
#include "lava_intrusion.h"
#include "layer_colours.h"
#include "solvability.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

// The colours the operations lay, asked of the operations themselves.
QSet<QRgb> layerColourSet() {
    const LayerColours table;
    QSet<QRgb> set;
    // Colours that come up under more than one number are kept once, as this is a set.
    for (int k = 1; k <= LayerColours::entries + 3; ++k)
        set.insert(table.layer(k));
    return set;
}

QSet<QRgb> hollowFillColourSet() {
    QSet<QRgb> set;
    for (int fillRow = 0; fillRow <= 200; ++fillRow)
        set.insert(Deposition::bandColour(fillRow));
    return set;
}

} // namespace

// Lists the stretches of one colour from the top down, beginning below the open space. Three rows
// of sky, two of one rock and four of another give runs with top 3 and 2 rows, then top 5 and 4
// rows. A column outside the picture gives an empty list. Pixels are read as 32-bit values, so the
// picture must have such a format.
QList<Run> columnRuns(const QImage& picture, int x) {
    QList<Run> runs;
    if (x < 0 || x >= picture.width())
        return runs;
    auto at = [&](int y) {
        // Alpha is forced to opaque, so that the top byte of a pixel cannot spoil a comparison of
        // colours.
        return reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x] | 0xff000000u;
    };
    int y = 0;
    // Only the open space at the top is skipped. Water or sky enclosed further down becomes a run
    // like any other.
    while (y < picture.height() && exercise::isOpenSpace(at(y)))
        ++y;
    for (; y < picture.height(); ++y) {
        const QRgb colour = at(y);
        if (runs.isEmpty() || runs.last().colour != colour)
            runs.append({y, 0, colour});
        ++runs.last().rows;
    }
    return runs;
}

RockKind kindOf(QRgb colour) {
    // Both sets are built once, on the first call. The order of the tests below decides for a
    // colour that belongs to several kinds: one found in both sets counts as hollow fill.
    static const QSet<QRgb> layers = layerColourSet();
    static const QSet<QRgb> fills = hollowFillColourSet();
    colour |= 0xff000000u;
    // Ash first: layer 24 of the table is drawn in the ash grey as well.
    if (colour == LayerColours::ashLight || colour == LayerColours::ashDark)
        return RockKind::Ash;
    if (colour == LavaIntrusion::lavaColour)
        return RockKind::Lava;
    if (colour == Fold::basementColour)
        return RockKind::Basement;
    if (colour == black)
        return RockKind::Black;
    if (colour == seaWater)
        return RockKind::Water;
    if (colour == sky)
        return RockKind::Sky;
    if (fills.contains(colour))
        return RockKind::HollowFill;
    if (layers.contains(colour))
        return RockKind::Layer;
    return RockKind::Other;
}

// The black line through the run is followed sideways, a row up or down at
// most per column: an erosion surface runs on nearly level, bent only by a
// fold, while a fault's trace climbs about a row per column or more, and a
// short mark is a fault's too.
ColumnLine lineOf(const QImage& picture, int x, const Run& run) {
    // At most 20 columns are followed to each side, so the span below is 40 at the most.
    constexpr int reach = 20;
    auto isBlack = [&](int column, int row) {
        return row >= 0 && row < picture.height() &&
               (reinterpret_cast<const QRgb*>(picture.constScanLine(row))[column] | 0xff000000u) ==
                   black;
    };
    // Returns how many columns the line could be followed and leaves its last row in `row`. The
    // same row is preferred, then the one above, then the one below; a gap or the picture's edge
    // ends the walk.
    auto follow = [&](int direction, int& row) {
        int steps = 0;
        for (int column = x + direction; steps < reach && column >= 0 && column < picture.width();
             column += direction, ++steps) {
            if (isBlack(column, row))
                continue;
            if (isBlack(column, row - 1))
                --row;
            else if (isBlack(column, row + 1))
                ++row;
            else
                break;
        }
        return steps;
    };
    const int middle = run.top + run.rows / 2;
    int leftRow = middle;
    int rightRow = middle;
    const int span = follow(-1, leftRow) + follow(1, rightRow);
    if (span < 6)
        return ColumnLine::Fault;
    // Whole-number form of a slope below 3/5. Over a span of 40, a difference of 23 rows gives 115
    // < 120, an erosion surface; 24 rows give 120, which is not less, so a fault.
    return std::abs(rightRow - leftRow) * 5 < span * 3 ? ColumnLine::ErosionSurface
                                                       : ColumnLine::Fault;
}

QString lineName(ColumnLine line) {
    return line == ColumnLine::Fault ? u"断層"_s : u"侵食面"_s;
}

// Two falls lying directly on each other count as two beds as long as their greys differ; with the
// same grey they would merge into one run.
QList<Run> ashBeds(const QImage& picture, int x) {
    QList<Run> beds;
    for (const Run& run : columnRuns(picture, x)) {
        if (kindOf(run.colour) == RockKind::Ash)
            beds.append(run);
    }
    return beds;
}

// Finds the first pair of columns that both show exactly `ashFalls` beds, so the two lists have
// equal length. With 2 falls and columns showing 2, 1 and 2 beds, the result is the pair 0 and 2,
// which are positions in `columns` and not x values.
std::optional<Correlation> correlationOf(const QImage& picture, const QList<int>& columns,
                                         int ashFalls) {
    // Without this, zero falls would match any two columns that have no ash.
    if (ashFalls <= 0)
        return std::nullopt;
    for (int i = 0; i < columns.size(); ++i) {
        const QList<Run> first = ashBeds(picture, columns[i]);
        if (first.size() != ashFalls)
            continue;
        for (int j = i + 1; j < columns.size(); ++j) {
            const QList<Run> second = ashBeds(picture, columns[j]);
            if (second.size() == ashFalls)
                return Correlation{i, j, first, second};
        }
    }
    return std::nullopt;
}

QString kindName(RockKind kind) {
    switch (kind) {
    case RockKind::Layer: return u"堆積した地層"_s;
    case RockKind::HollowFill: return u"くぼみをうめた地層"_s;
    case RockKind::Ash: return u"火山灰が固まった岩石（凝灰岩）"_s;
    case RockKind::Lava: return u"地層に貫入したマグマが固まった岩石（火成岩）"_s;
    case RockKind::Basement: return u"しゅう曲でもち上がった下の岩石"_s;
    case RockKind::Black: return u"侵食面・断層（線）"_s;
    case RockKind::Water: return u"海水"_s;
    case RockKind::Sky: return u"空（陸の上）"_s;
    case RockKind::Other: return u"その他の岩石"_s;
    }
    return {};
}

QString rockName(RockKind kind) {
    switch (kind) {
    case RockKind::Ash: return u"凝灰岩"_s;
    case RockKind::Lava: return u"火成岩"_s;
    default: return {};
    }
}

// Colours 40 or less apart, summed over the three channels: the basement
// and layer 8, the red band that fills a hollow and layer 5, and layers 9
// to 11 and their late repeats 21 to 23. The next nearest pairs are 60 apart.
bool lookAlike(QRgb a, QRgb b) {
    a |= 0xff000000u;
    b |= 0xff000000u;
    if (a == b)
        return false;
    const int apart = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                      std::abs(qBlue(a) - qBlue(b));
    return apart < 50;
}

} // namespace strativa::sheet
