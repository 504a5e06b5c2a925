// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "column_section.h"

#include "colours.h"
#include "deposition.h"
#include "fold.h"
#include "lava_intrusion.h"
#include "layer_colours.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

bool isOpenSpace(QRgb colour) {
    return colour == seaWater || colour == sky;
}

// The colours the operations lay, asked of the operations themselves.
QSet<QRgb> layerColourSet() {
    const LayerColours table;
    QSet<QRgb> set;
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

QList<Run> columnRuns(const QImage& picture, int x) {
    QList<Run> runs;
    if (x < 0 || x >= picture.width())
        return runs;
    int y = 0;
    while (y < picture.height() && isOpenSpace(picture.pixel(x, y) | 0xff000000u))
        ++y;
    for (; y < picture.height(); ++y) {
        const QRgb colour = picture.pixel(x, y) | 0xff000000u;
        if (runs.isEmpty() || runs.last().colour != colour)
            runs.append({y, 0, colour});
        ++runs.last().rows;
    }
    return runs;
}

RockKind kindOf(QRgb colour) {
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

QString kindName(RockKind kind) {
    switch (kind) {
    case RockKind::Layer: return u"たい積した地層"_s;
    case RockKind::HollowFill: return u"くぼみをうめた地層"_s;
    case RockKind::Ash: return u"火山灰の層"_s;
    case RockKind::Lava: return u"溶岩"_s;
    case RockKind::Basement: return u"しゅう曲でもち上がった下の岩石"_s;
    case RockKind::Black: return u"しん食面・断層のあと"_s;
    case RockKind::Water: return u"海水"_s;
    case RockKind::Sky: return u"空気"_s;
    case RockKind::Other: return u"その他の岩石"_s;
    }
    return {};
}

} // namespace strativa::sheet
