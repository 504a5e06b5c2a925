// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mono_fill.h"

#include "colours.h"
#include "column_section.h"
#include "layer_colours.h"
#include "solvability.h"

#include <QHash>

#include <cmath>
#include <numbers>
#include <vector>

namespace strativa::sheet {

namespace {

constexpr int lineWidth = 2; // raster pixels, about 0.08 mm

// Layer k's fill follows k's parity, so that neighbouring layers differ.
MonoFill layerFill(QRgb colour) {
    static const QHash<QRgb, int> firstLayer = [] {
        const LayerColours table;
        QHash<QRgb, int> first;
        for (int k = LayerColours::entries + 3; k >= 1; --k)
            first.insert(table.layer(k), k);
        return first;
    }();
    return firstLayer.value(colour, 1) % 2 == 1 ? MonoFill::LayerDots : MonoFill::LayerDashes;
}

QImage blankMono(QSize size) {
    QImage image(size, QImage::Format_Mono);
    // Black first: the PDF writer stores such an image as a one-bit mask,
    // losslessly, where it would store any other as JPEG.
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    return image;
}

void ink(uchar* row, int u) {
    row[u >> 3] &= uchar(~(0x80 >> (u & 7)));
}

// Where each raster pixel falls in the picture, along one side.
std::vector<int> pictureCoordinates(int rasterSize, int pictureSize) {
    std::vector<int> at(static_cast<std::size_t>(rasterSize));
    for (int i = 0; i < rasterSize; ++i)
        at[std::size_t(i)] = int(qint64(i) * pictureSize / rasterSize);
    return at;
}

// The first raster pixel of each picture pixel, along one side.
std::vector<int> rasterStarts(int rasterSize, int pictureSize) {
    std::vector<int> start(static_cast<std::size_t>(pictureSize) + 1);
    for (int p = 0; p <= pictureSize; ++p)
        start[std::size_t(p)] = int((qint64(p) * rasterSize + pictureSize - 1) / pictureSize);
    return start;
}

// The row of each column at which sea water lies under sky, or -1.
std::vector<int> seaSurfaceRows(const QImage& picture) {
    std::vector<int> rows(static_cast<std::size_t>(picture.width()), -1);
    for (int y = 1; y < picture.height(); ++y) {
        const auto* above = reinterpret_cast<const QRgb*>(picture.constScanLine(y - 1));
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (rows[std::size_t(x)] < 0 && (line[x] | 0xff000000u) == seaWater &&
                (above[x] | 0xff000000u) == sky)
                rows[std::size_t(x)] = y;
        }
    }
    return rows;
}

} // namespace

MonoFill monoFillOf(QRgb colour) {
    colour |= 0xff000000u;
    switch (kindOf(colour)) {
    case RockKind::Water:
    case RockKind::Sky: return MonoFill::Open;
    case RockKind::HollowFill: return MonoFill::FillBands;
    case RockKind::Ash:
        return colour == LayerColours::ashLight ? MonoFill::AshLight : MonoFill::AshDark;
    case RockKind::Lava: return MonoFill::Lava;
    case RockKind::Basement: return MonoFill::Basement;
    case RockKind::Black: return MonoFill::Black;
    case RockKind::Layer:
    case RockKind::Other: break;
    }
    return layerFill(colour);
}

// Ink shares: dots 6 %, dashes 9 %, bands 17 %, light ash 25 %, lava 31 %,
// dark ash 44 %, basement 75 %, black 100 %.
bool monoInk(MonoFill fill, int u, int v) {
    switch (fill) {
    case MonoFill::Open: return false;
    case MonoFill::LayerDots: {
        const int shift = (v / 16) % 2 * 8;
        return (u + shift) % 16 < 4 && v % 16 < 4;
    }
    case MonoFill::LayerDashes: {
        const int shift = (v / 16) % 2 * 8;
        return (u + shift) % 16 < 8 && v % 16 < 3;
    }
    case MonoFill::FillBands: return (u + v) % 12 < 2;
    case MonoFill::AshLight: return u % 4 < 2 && v % 4 < 2;
    case MonoFill::AshDark: return u % 3 < 2 && v % 3 < 2;
    case MonoFill::Lava: {
        const int a = std::abs(u % 12 - 6);
        const int b = std::abs(v % 12 - 6);
        return (a <= 1 && b <= 4) || (b <= 1 && a <= 4);
    }
    case MonoFill::Basement: return u % 8 >= 4 || v % 8 >= 4;
    case MonoFill::Black: return true;
    }
    return false;
}

QImage monoPicture(const QImage& source, QSize size) {
    const QImage picture = source.format() == QImage::Format_RGB32
                               ? source
                               : source.convertToFormat(QImage::Format_RGB32);
    QImage image = blankMono(size);
    const int width = picture.width();
    const int height = picture.height();
    const std::vector<int> xs = pictureCoordinates(size.width(), width);
    const std::vector<int> ys = pictureCoordinates(size.height(), height);
    const std::vector<int> left = rasterStarts(size.width(), width);
    const std::vector<int> top = rasterStarts(size.height(), height);
    const std::vector<int> seaRows = seaSurfaceRows(picture);

    QHash<QRgb, MonoFill> fills;
    std::vector<MonoFill> rowFills(static_cast<std::size_t>(width));
    int filledRow = -1;
    for (int v = 0; v < size.height(); ++v) {
        const int y = ys[std::size_t(v)];
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* above =
            y > 0 ? reinterpret_cast<const QRgb*>(picture.constScanLine(y - 1)) : nullptr;
        if (filledRow != y) {
            for (int x = 0; x < width; ++x) {
                const QRgb colour = line[x] | 0xff000000u;
                auto known = fills.constFind(colour);
                if (known == fills.cend())
                    known = fills.insert(colour, monoFillOf(colour));
                rowFills[std::size_t(x)] = *known;
            }
            filledRow = y;
        }
        const bool topEdge = v - top[std::size_t(y)] < lineWidth && above;
        uchar* row = image.scanLine(v);
        for (int u = 0; u < size.width(); ++u) {
            const int x = xs[std::size_t(u)];
            const QRgb colour = line[x] | 0xff000000u;
            bool inked = monoInk(rowFills[std::size_t(x)], u, v);
            if (!inked && topEdge) {
                const QRgb up = above[x] | 0xff000000u;
                inked =
                    up != colour && !(exercise::isOpenSpace(up) && exercise::isOpenSpace(colour));
            }
            if (!inked && x > 0 && u - left[std::size_t(x)] < lineWidth) {
                const QRgb before = line[x - 1] | 0xff000000u;
                inked = before != colour &&
                        !(exercise::isOpenSpace(before) && exercise::isOpenSpace(colour));
            }
            if (!inked && exercise::isOpenSpace(colour) && seaRows[std::size_t(x)] >= 0) {
                const double wave = top[std::size_t(seaRows[std::size_t(x)])] +
                                    2.5 * std::sin(2 * std::numbers::pi * u / 40.0);
                inked = std::abs(v - wave) < 1.0;
            }
            if (inked)
                ink(row, u);
        }
    }
    return image;
}

QImage monoSwatch(QRgb colour, QSize size) {
    QImage image = blankMono(size);
    const MonoFill fill = monoFillOf(colour);
    for (int v = 0; v < size.height(); ++v) {
        uchar* row = image.scanLine(v);
        for (int u = 0; u < size.width(); ++u) {
            if (monoInk(fill, u, v))
                ink(row, u);
        }
    }
    return image;
}

} // namespace strativa::sheet
