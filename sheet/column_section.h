// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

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
// The rock's name written beside its run in a columnar section: 凝灰岩 for
// an ash bed, 火成岩 for the intrusion, empty for the others.
QString rockName(RockKind kind);

// Two different colours of the section so near that a pupil could not tell
// where they meet without a line drawn there.
bool lookAlike(QRgb a, QRgb b);

// A black run of a column is no layer but a line: an erosion surface runs
// on nearly level across the neighbouring columns, the trace of a fault
// climbs steeply.
enum class ColumnLine { Fault, ErosionSurface };
ColumnLine lineOf(const QImage& picture, int x, const Run& run);
QString lineName(ColumnLine line);

// The ash beds of a column, from the top.
QList<Run> ashBeds(const QImage& picture, int x);

// A correlation task for two columns: both cross every one of the history's
// `ashFalls` ash beds, so that the n-th bed from the top in one is the n-th
// in the other (layers are never overturned). The first such pair of the
// columns, given by their indices.
struct Correlation {
    int first = 0;
    int second = 0;
    QList<Run> firstBeds;
    QList<Run> secondBeds;
};
std::optional<Correlation> correlationOf(const QImage& picture, const QList<int>& columns,
                                         int ashFalls);

} // namespace strativa::sheet
