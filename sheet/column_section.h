// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

namespace strativa::sheet {

// Rows of one colour in a column of the section.
struct Run {
    int top = 0;
    int rows = 0;
    QRgb colour = 0;
    bool operator==(const Run&) const = default;
};

// A column of the picture as a columnar section: from the ground surface (the
// first row from the top that is neither sea water nor sky) down to the
// bottom row, cut into runs of one colour. Empty for a column outside the
// picture or one with no ground.
QList<Run> columnRuns(const QImage& picture, int x);

// What a colour of the section stands for, as the legend names it.
enum class RockKind { Layer, HollowFill, Ash, Lava, Basement, Black, Water, Sky, Other };

RockKind kindOf(QRgb colour);
QString kindName(RockKind kind);

} // namespace strativa::sheet
