// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colours.h"
#include "fold.h"
#include "lava_intrusion.h"
#include "layer_colours.h"
#include "mono_fill.h"
#include "solvability.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <numbers>
#include <vector>

using namespace strativa;
using namespace strativa::sheet;

// The black-and-white raster of a picture is drawn a run of rock at a time;
// each of its raster pixels must still be what the fills, the lines where
// rocks meet and the sea's wave make of that one pixel.

namespace {

constexpr int side = 357;

bool parted(QRgb a, QRgb b) {
    return a != b && !(exercise::isOpenSpace(a) && exercise::isOpenSpace(b));
}

// The first raster row or column of picture row or column p.
int rasterStart(int p, int raster, int picture) {
    return int((qint64(p) * raster + picture - 1) / picture);
}

bool inkByDefinition(const QImage& picture, QSize size, int u, int v) {
    const int x = int(qint64(u) * side / size.width());
    const int y = int(qint64(v) * side / size.height());
    const QRgb colour = picture.pixel(x, y) | 0xff000000u;
    if (monoInk(monoFillOf(colour), u, v))
        return true;
    if (y > 0 && v - rasterStart(y, size.height(), side) < 2 &&
        parted(picture.pixel(x, y - 1) | 0xff000000u, colour))
        return true;
    if (x > 0 && u - rasterStart(x, size.width(), side) < 2 &&
        parted(picture.pixel(x - 1, y) | 0xff000000u, colour))
        return true;
    if (!exercise::isOpenSpace(colour))
        return false;
    for (int row = 1; row < side; ++row) {
        if ((picture.pixel(x, row) | 0xff000000u) == seaWater &&
            (picture.pixel(x, row - 1) | 0xff000000u) == sky) {
            const double wave = rasterStart(row, size.height(), side) +
                                2.5 * std::sin(2 * std::numbers::pi * u / 40.0);
            return std::abs(v - wave) < 1.0;
        }
    }
    return false;
}

// Sky over a sea whose surface steps down, layers of every kind below it
// with a fault mark and a lava body, and a band of single pixels that part
// from each neighbour.
QImage section() {
    const LayerColours colours;
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            QRgb colour = colours.layer(1 + (y - 120) / 30);
            if (y < 60 + x / 12)
                colour = sky;
            else if (y < 120)
                colour = seaWater;
            else if (y >= 320)
                colour = Fold::basementColour;
            else if (y >= 300)
                colour = (x * 7 + y * 3) % 5 == 0 ? LayerColours::ashLight : LayerColours::ashDark;
            if (y >= 200 && y < 240 && std::abs(x - 180) < (y - 195))
                colour = LavaIntrusion::lavaColour;
            if (std::abs(x - (y - 100)) < 2 && y > 130 && y < 290)
                colour = black;
            if (y >= 290 && y < 294)
                colour = (x + y) % 3 == 0 ? seaWater : colours.layer(1 + (x % 4));
            picture.setPixel(x, y, colour);
        }
    }
    return picture;
}

} // namespace

class MonoFillTest : public QObject {
    Q_OBJECT
private slots:
    void everyRasterPixelIsAsItsPictureDefinesIt_data();
    void everyRasterPixelIsAsItsPictureDefinesIt();
};

void MonoFillTest::everyRasterPixelIsAsItsPictureDefinesIt_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("a step of the key, 40 mm") << QSize(945, 945);
    QTest::newRow("a width not a whole number of bytes") << QSize(1003, 611);
    QTest::newRow("one raster pixel a picture pixel") << QSize(side, side);
    QTest::newRow("smaller than the picture") << QSize(200, 150);
}

void MonoFillTest::everyRasterPixelIsAsItsPictureDefinesIt() {
    QFETCH(QSize, size);
    const QImage picture = section();
    const QImage raster = monoPicture(picture, size);
    QCOMPARE(raster.size(), size);
    QCOMPARE(raster.format(), QImage::Format_Mono);
    int wrong = 0;
    int inked = 0;
    for (int v = 0; v < size.height(); ++v) {
        for (int u = 0; u < size.width(); ++u) {
            const bool expected = inkByDefinition(picture, size, u, v);
            inked += expected;
            if ((raster.pixelIndex(u, v) == 0) != expected && ++wrong <= 5)
                qWarning("raster pixel %d,%d: %s", u, v, expected ? "white" : "inked");
        }
        // The bits past the right edge stay white, as the printer would show them.
        const uchar* row = raster.constScanLine(v);
        if (const int rest = size.width() % 8)
            QCOMPARE(row[size.width() / 8] & ((1 << (8 - rest)) - 1), (1 << (8 - rest)) - 1);
    }
    QCOMPARE(wrong, 0);
    QVERIFY(inked > size.width() * size.height() / 10);
}

QTEST_GUILESS_MAIN(MonoFillTest)
#include "tst_mono_fill.moc"
