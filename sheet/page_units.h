// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

// Every printed page is laid out in millimetres on A4 and drawn at one
// resolution, so that the worksheets, the marking pages and the results
// table line up when printed together.
namespace strativa::sheet {

inline constexpr int dpi = 300;

// Dots of the painter for millimetres on the page.
inline double mm(double v) {
    return v * dpi / 25.4;
}

// Millimetres on the page for dots of the painter.
inline double mmOfDots(double dots) {
    return dots * 25.4 / dpi;
}

inline QRectF box(double x, double y, double w, double h) {
    return {mm(x), mm(y), mm(w), mm(h)};
}

inline QPointF point(double x, double y) {
    return {mm(x), mm(y)};
}

// Pieces of a line of text, going on over the next line only between two
// pieces where the line would be `tooWide`, so that no piece is broken inside
// a word; a piece that starts a line leaves out its leading blank.
template <typename TooWide> QString piecesOnLines(const QStringList& pieces, TooWide tooWide) {
    QString text;
    qsizetype lineStart = 0;
    for (const QString& piece : pieces) {
        if (!text.isEmpty() && tooWide(text.mid(lineStart) + piece)) {
            text += u'\n';
            lineStart = text.size();
            text += piece.trimmed();
        } else {
            text += piece;
        }
    }
    return text;
}

} // namespace strativa::sheet
