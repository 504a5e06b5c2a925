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

// A fill as a 200 dpi copier keeps it: the ink of each 3 × 3 block of
// raster pixels, over a tile of the fill's whole period moved by (du, dv).
constexpr int tileAcross = 48, tileDown = 96;

std::vector<double> copied(MonoFill fill, int du, int dv) {
    std::vector<double> blocks;
    for (int j = 0; j < tileDown; j += 3) {
        for (int i = 0; i < tileAcross; i += 3) {
            int inked = 0;
            for (int v = j; v < j + 3; ++v) {
                for (int u = i; u < i + 3; ++u)
                    inked += monoInk(fill, u + du, v + dv);
            }
            blocks.push_back(inked / 9.0);
        }
    }
    return blocks;
}

// How far apart two fills stay on the copy however they fall on its grid:
// the least mean difference of their blocks over every shift of the second.
double leastDifference(MonoFill a, MonoFill b) {
    const std::vector<double> first = copied(a, 0, 0);
    double least = 1;
    for (int dv = 0; dv < tileDown; ++dv) {
        for (int du = 0; du < tileAcross; ++du) {
            const std::vector<double> second = copied(b, du, dv);
            double sum = 0;
            for (std::size_t k = 0; k < first.size(); ++k)
                sum += std::abs(first[k] - second[k]);
            least = std::min(least, sum / double(first.size()));
        }
    }
    return least;
}

} // namespace

class MonoFillTest : public QObject {
    Q_OBJECT
private slots:
    void everyRasterPixelIsAsItsPictureDefinesIt_data();
    void everyRasterPixelIsAsItsPictureDefinesIt();
    void fillsStayApartOnA200DpiCopy_data();
    void fillsStayApartOnA200DpiCopy();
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

void MonoFillTest::fillsStayApartOnA200DpiCopy_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<double>("apart");
    QTest::newRow("sea, sky") << int(MonoFill::Sea) << int(MonoFill::Sky) << 0.04;
    QTest::newRow("sea, layers") << int(MonoFill::Sea) << int(MonoFill::Layer) << 0.08;
    QTest::newRow("layers, bands") << int(MonoFill::Layer) << int(MonoFill::FillBands) << 0.08;
    QTest::newRow("light ash, lava") << int(MonoFill::AshLight) << int(MonoFill::Lava) << 0.15;
    QTest::newRow("dark ash, lava") << int(MonoFill::AshDark) << int(MonoFill::Lava) << 0.15;
    QTest::newRow("light ash, dark ash")
        << int(MonoFill::AshLight) << int(MonoFill::AshDark) << 0.15;
    QTest::newRow("light ash, bands") << int(MonoFill::AshLight) << int(MonoFill::FillBands) << 0.1;
    QTest::newRow("light ash, layers") << int(MonoFill::AshLight) << int(MonoFill::Layer) << 0.1;
    QTest::newRow("lava, basement") << int(MonoFill::Lava) << int(MonoFill::Basement) << 0.15;
}

void MonoFillTest::fillsStayApartOnA200DpiCopy() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(double, apart);
    const double least = leastDifference(MonoFill(a), MonoFill(b));
    QVERIFY2(least > apart, qPrintable(QString::number(least)));
}

QTEST_GUILESS_MAIN(MonoFillTest)
#include "tst_mono_fill.moc"
