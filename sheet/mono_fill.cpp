// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mono_fill.h"

#include "colours.h"
#include "column_section.h"
#include "layer_colours.h"
#include "solvability.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace strativa::sheet {

namespace {

constexpr int lineWidth = 2; // raster pixels, about 0.08 mm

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
    case RockKind::Water: return MonoFill::Sea;
    case RockKind::Sky: return MonoFill::Sky;
    case RockKind::HollowFill: return MonoFill::FillBands;
    case RockKind::Ash:
        return colour == LayerColours::ashLight ? MonoFill::AshLight : MonoFill::AshDark;
    case RockKind::Lava: return MonoFill::Lava;
    case RockKind::Basement: return MonoFill::Basement;
    case RockKind::Black: return MonoFill::Black;
    case RockKind::Layer:
    case RockKind::Other: break;
    }
    return MonoFill::Layer;
}

namespace {

// A V in a cell 24 raster pixels wide and 16 high (1 mm by 0.7 mm), its
// strokes `thickness` wide; every other row of cells is moved half a cell.
bool onV(int u, int v, double thickness) {
    const int shift = (v / 16) % 2 * 12;
    const double x = (u + shift) % 24 + 0.5, y = v % 16 + 0.5;
    // The two strokes from (4, 3) down to (12, 13) and up to (20, 3).
    const double side = x < 12 ? 4 : 20;
    const double dx = 12 - side, dy = 10;
    const double t = std::clamp(((x - side) * dx + (y - 3) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - side - t * dx, y - 3 - t * dy) <= thickness / 2;
}

} // namespace

// Ink shares: sea 6 %, layers 11 %, bands 17 %, light ash 24 %, lava 38 %,
// dark ash 51 %, basement 75 %, black 100 %.
bool monoInk(MonoFill fill, int u, int v) {
    switch (fill) {
    case MonoFill::Sky: return false;
    case MonoFill::Sea: {
        const int shift = (v / 24) % 2 * 12;
        return (u + shift) % 24 < 16 && v % 24 < 2;
    }
    // A square grid of fine dots, which a copier keeps as an even grey.
    case MonoFill::Layer: return u % 6 < 2 && v % 6 < 2;
    case MonoFill::FillBands: return (u + v) % 12 < 2;
    case MonoFill::AshLight: return onV(u, v, 3.2);
    case MonoFill::AshDark: return onV(u, v, 6.5);
    case MonoFill::Lava: {
        // A cross of arms 7 pixels wide in every cell of 24 (1 mm).
        const int a = std::abs(u % 24 - 12);
        const int b = std::abs(v % 24 - 12);
        return (a <= 3 && b <= 9) || (b <= 3 && a <= 9);
    }
    case MonoFill::Basement: return u % 8 >= 4 || v % 8 >= 4;
    case MonoFill::Black: return true;
    }
    return false;
}

namespace {

// Every fill repeats itself every 48 raster pixels across and 96 down (the
// least common multiple of its patterns' periods). A class set has hundreds
// of millions of raster pixels, but a picture row is a few runs of one rock
// each: a run is copied from its fill's row in this table, two periods long
// so that a copy of up to one period may start anywhere in the first.
constexpr int fillCount = int(MonoFill::Black) + 1;
constexpr int periodAcross = 48;
constexpr int periodDown = 96;

using FillRow = std::array<std::uint8_t, 2 * periodAcross>; // 1 where there is ink
using FillTable = std::array<std::array<FillRow, fillCount>, periodDown>;

const FillTable& fillTable() {
    static const FillTable table = [] {
        FillTable t{};
        for (int v = 0; v < periodDown; ++v) {
            for (int f = 0; f < fillCount; ++f) {
                for (int u = 0; u < 2 * periodAcross; ++u)
                    t[std::size_t(v)][std::size_t(f)][std::size_t(u)] =
                        monoInk(MonoFill(f), u, v) ? 1 : 0;
            }
        }
        return t;
    }();
    return table;
}

void copyFill(std::uint8_t* row, const FillRow& fill, int from, int to) {
    for (int u = from; u < to;) {
        const int count = std::min(to - u, periodAcross);
        std::memcpy(row + u, fill.data() + u % periodAcross, std::size_t(count));
        u += count;
    }
}

// Whether two neighbouring colours are parted by a line: all but sea and sky.
bool parted(QRgb a, QRgb b) {
    return a != b && !(exercise::isOpenSpace(a) && exercise::isOpenSpace(b));
}

// A pixel of a picture row with a line or the wave to draw over its fill,
// along its raster columns.
struct Mark {
    int from = 0, to = 0;
    bool partedFromAbove = false;
    bool partedFromLeft = false;
    int waveRow = -1; // the raster row of the sea's surface above open space
};

// Eight raster pixels a byte, the first the highest bit, ink 0.
void packRow(const std::uint8_t* inked, int width, uchar* out) {
    for (int u = 0; u < width; u += 8) {
        unsigned bits = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Each byte's 0 or 1 lands on its own bit of the highest byte:
            // the products of the other bytes all fall on other bits.
            std::uint64_t eight = 0;
            std::memcpy(&eight, inked + u, sizeof eight);
            bits = unsigned((eight * 0x8040201008040201u) >> 56);
        } else {
            for (int i = 0; i < 8; ++i)
                bits = (bits << 1) | inked[u + i];
        }
        out[u >> 3] = uchar(~bits);
    }
}

} // namespace

QImage monoPicture(const QImage& source, QSize size) {
    const QImage picture = source.format() == QImage::Format_RGB32
                               ? source
                               : source.convertToFormat(QImage::Format_RGB32);
    QImage image = blankMono(size);
    const int width = picture.width();
    const int rasterWidth = size.width();
    const std::vector<int> ys = pictureCoordinates(size.height(), picture.height());
    const std::vector<int> left = rasterStarts(rasterWidth, width);
    const std::vector<int> top = rasterStarts(size.height(), picture.height());
    const std::vector<int> seaRows = seaSurfaceRows(picture);
    const FillTable& fills = fillTable();

    std::vector<double> waveOffset(static_cast<std::size_t>(rasterWidth));
    for (int u = 0; u < rasterWidth; ++u)
        waveOffset[std::size_t(u)] = 2.5 * std::sin(2 * std::numbers::pi * u / 40.0);

    QHash<QRgb, MonoFill> fillOf;
    std::vector<std::uint8_t> rowFills(static_cast<std::size_t>(width));
    std::vector<Mark> marks;
    // Past the right edge up to the next whole byte: never inked, so white.
    std::vector<std::uint8_t> inked(static_cast<std::size_t>(rasterWidth) + 8, 0);
    int rowOf = -1;
    for (int v = 0; v < size.height(); ++v) {
        const int y = ys[std::size_t(v)];
        if (rowOf != y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            const auto* above =
                y > 0 ? reinterpret_cast<const QRgb*>(picture.constScanLine(y - 1)) : nullptr;
            // The wave swings 2.5 rows either side of the sea's surface.
            const int waveFrom = top[std::size_t(y)] - 3, waveTo = top[std::size_t(y) + 1] + 2;
            marks.clear();
            for (int x = 0; x < width; ++x) {
                const QRgb colour = line[x] | 0xff000000u;
                auto known = fillOf.constFind(colour);
                if (known == fillOf.cend())
                    known = fillOf.insert(colour, monoFillOf(colour));
                rowFills[std::size_t(x)] = std::uint8_t(*known);
                Mark mark{left[std::size_t(x)], left[std::size_t(x) + 1]};
                mark.partedFromAbove = above && parted(above[x] | 0xff000000u, colour);
                mark.partedFromLeft = x > 0 && parted(line[x - 1] | 0xff000000u, colour);
                const int sea = seaRows[std::size_t(x)];
                if (exercise::isOpenSpace(colour) && sea >= 0 &&
                    top[std::size_t(sea)] >= waveFrom && top[std::size_t(sea)] <= waveTo)
                    mark.waveRow = top[std::size_t(sea)];
                if (mark.partedFromAbove || mark.partedFromLeft || mark.waveRow >= 0)
                    marks.push_back(mark);
            }
            rowOf = y;
        }

        const auto& fillRows = fills[std::size_t(v % periodDown)];
        for (int x = 0; x < width;) {
            int end = x + 1;
            while (end < width && rowFills[std::size_t(end)] == rowFills[std::size_t(x)])
                ++end;
            copyFill(inked.data(), fillRows[rowFills[std::size_t(x)]], left[std::size_t(x)],
                     left[std::size_t(end)]);
            x = end;
        }
        // A line along the top and the left side where two rocks meet.
        const bool topLine = v - top[std::size_t(y)] < lineWidth;
        for (const Mark& mark : marks) {
            if (topLine && mark.partedFromAbove)
                std::fill(inked.begin() + mark.from, inked.begin() + mark.to, std::uint8_t(1));
            else if (mark.partedFromLeft)
                std::fill(inked.begin() + mark.from,
                          inked.begin() + std::min(mark.to, mark.from + lineWidth),
                          std::uint8_t(1));
            if (mark.waveRow >= 0) {
                for (int u = mark.from; u < mark.to; ++u) {
                    if (std::abs(v - (mark.waveRow + waveOffset[std::size_t(u)])) < 1.0)
                        inked[std::size_t(u)] = 1;
                }
            }
        }
        packRow(inked.data(), rasterWidth, image.scanLine(v));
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
