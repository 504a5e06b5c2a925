// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

namespace strativa::helpshots {

// Swatches, one square for each colour, left to right and `perRow` to a row.
QImage swatchStrip(const QList<QRgb>& colours, int perRow = 12);

// The colour of every layer the program can lay, in the order laid: 1 to 27.
QList<QRgb> layerColourList();
// The bands that fill hollows, from the lowest row up.
QList<QRgb> hollowFillColourList();

// The section with a dashed line down each chosen column, and beside it the
// columnar section of each, drawn at the section's own scale and height;
// the ash beds of neighbouring columns are joined by dashed lines. The open
// space high above the ground is left out.
QImage columnPicture(const QImage& section, const QList<int>& columns);

} // namespace strativa::helpshots
