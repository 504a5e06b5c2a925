// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

namespace strativa::sheet {

// The black-and-white fill of each kind of rock, as a greyscale printer keeps
// it: each has its own share of ink and a shape of its own, large enough to
// survive a 200 dpi copier, so that the kinds stay apart on paper.
enum class MonoFill {
    Sky,       // white: nothing is there
    Sea,       // short horizontal strokes, as water is drawn
    Layer,     // every deposited layer in one even stipple that names no rock
    FillBands, // the bands that fill a hollow: diagonal lines
    AshLight,  // the two ash greys as rows of V marks (the usual sign of
    AshDark,   // volcanic ash), thin and bold
    Lava,      // crosses, the usual sign of igneous rock
    Basement,  // dense, with small white holes
    Black,     // fault marks and erosion surfaces stay black
};

MonoFill monoFillOf(QRgb colour);

// The fills are drawn at this resolution whatever the size on the page, so
// that a pattern looks the same in a large picture and a small one.
inline constexpr int monoDpi = 600;

// Whether the fill puts ink at point (u, v) of the page's raster.
bool monoInk(MonoFill fill, int u, int v);

// The picture redrawn in `size` raster pixels (monoDpi): every colour in its
// fill, a thin line where two colours meet and a wavy line at the sea's
// surface. Format_Mono, black 0 and white 1.
QImage monoPicture(const QImage& picture, QSize size);

// A swatch of one colour's fill.
QImage monoSwatch(QRgb colour, QSize size);

} // namespace strativa::sheet
