// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"
#include "qt_bridge.h"
#include "surface.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// Checks Surface pixel by pixel after drawing, clipping and recolouring, and checks that bitmap
// files survive writing and reading or are refused. The drawing tests paint in colours the
// untouched sea does not have and then count exact matches over the whole surface, so a stray
// pixel shows up as surely as a missing one. The file tests pass a QImage through toPicture and
// writeBitmap to disk and come back through readBitmap and toQImage. Each test builds its own
// surface or temporary directory, so no test depends on another having run.
const QRgb red = rgb(255, 0, 0);

// The comparison adds 0 or 1 for each pixel. It is exact on the whole QRgb value, alpha included,
// so near shades do not count.
int countPixels(const Surface& surface, QRgb colour) {
    int n = 0;
    for (int y = 0; y < Surface::size; ++y)
        for (int x = 0; x < Surface::size; ++x)
            n += surface.pixel(x, y) == colour;
    return n;
}

// The fixed seed makes every call return the same picture, so a failure can be repeated. Random
// pixels also expose swapped channels, flipped rows or a shifted row start, which a plain picture
// could hide.
QImage noise() {
    QImage image(Surface::size, Surface::size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    return image;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it supplies the rows for the slot of the same name without the suffix.
class SurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void startsPlainSeaBlue();
    void fullWidthLineCoversColumnsZeroTo356();
    void lineEndPointsAreBothPainted();
    void boxCornersAreBothIncluded();
    void writesOutsideArePassedOverAndReadsOutsideMatchNoColour();
    void circleOfRadiusTenIsSymmetricAndClipped();
    void circleIsFilledWithFillColourInsideOutline();
    void recolourRowTurnsOnlyOneColourOfOneRow();
    void bitmapRoundTripGivesBackEveryPixel();
    void truncatedOrWrongSizedBitmapIsRefused_data();
    void truncatedOrWrongSizedBitmapIsRefused();
    void indexedBitmapIsReadAsRgb();
    void pictureOfAnotherSizeIsRefused();
    void changedAreaCoversWhatWasDrawn();
};

void SurfaceTest::startsPlainSeaBlue() {
    Surface surface;
    QCOMPARE(countPixels(surface, seaWater), Surface::size * Surface::size);
    QCOMPARE(surface.fillColour(), rgb(128, 0, 0));
}

void SurfaceTest::fullWidthLineCoversColumnsZeroTo356() {
    Surface surface;
    // The end point x = 357 is one past the last column, so it is clipped and 357 pixels remain,
    // columns 0 to 356.
    surface.drawLine(0, 100, Surface::size, 100, red);
    QCOMPARE(countPixels(surface, red), Surface::size);
    QCOMPARE(surface.pixel(0, 100), red);
    QCOMPARE(surface.pixel(356, 100), red);
    QCOMPARE(surface.pixel(0, 99), seaWater);
    QCOMPARE(surface.pixel(0, 101), seaWater);
}

void SurfaceTest::lineEndPointsAreBothPainted() {
    Surface surface;
    // Drawn from right to left: columns 100, 99 and 98 make three pixels, so both ends count in
    // either direction.
    surface.drawLine(100, 50, 98, 50, black);
    QCOMPARE(countPixels(surface, black), 3);
    surface.drawLine(10, 340, 10, 357, red); // down to the bottom edge
    // Rows 340 to 356 are 17 pixels; the end point in row 357 falls outside.
    QCOMPARE(countPixels(surface, red), 17);
    QCOMPARE(surface.pixel(10, 356), red);
}

void SurfaceTest::boxCornersAreBothIncluded() {
    Surface surface;
    surface.fillBox(0, 200, Surface::size, 201, black);
    // Rows 200 and 201 are both filled, hence two full rows, 714 pixels.
    QCOMPARE(countPixels(surface, black), 2 * Surface::size);
    QCOMPARE(surface.pixel(356, 201), black);
    QCOMPARE(surface.pixel(0, 202), seaWater);
}

void SurfaceTest::writesOutsideArePassedOverAndReadsOutsideMatchNoColour() {
    Surface surface;
    surface.setPixel(-1, 0, red);
    surface.setPixel(357, 10, red);
    surface.setPixel(10, 357, red);
    surface.drawLine(0, -1, Surface::size, -1, red);
    surface.fillBox(-50, 400, 500, 500, red);
    QCOMPARE(countPixels(surface, red), 0);
    for (const QPoint p : {QPoint(-1, 0), QPoint(357, 0), QPoint(0, 357), QPoint(0, -1)}) {
        // Reading outside gives a value of its own that differs from the sea and from black, so
        // code comparing colours at the edge does not take the outside for either.
        QCOMPARE(surface.pixel(p.x(), p.y()), Surface::outside);
        QVERIFY(surface.pixel(p.x(), p.y()) != seaWater);
        QVERIFY(surface.pixel(p.x(), p.y()) != black);
    }
}

void SurfaceTest::circleOfRadiusTenIsSymmetricAndClipped() {
    Surface surface;
    surface.setFillColour(red);
    surface.drawCircle(100, 100, 10, red);
    QCOMPARE(countPixels(surface, red), 349);
    for (int d = -10; d <= 10; ++d) {
        QCOMPARE(surface.pixel(100 + d, 100), red);
        QCOMPARE(surface.pixel(100, 100 + d), red);
        // Compares the row seven above the centre with the row seven below it, mirrored left to
        // right.
        QCOMPARE(surface.pixel(100 + d, 93), surface.pixel(100 - d, 107));
    }
    QCOMPARE(surface.pixel(111, 100), seaWater);

    Surface edge;
    edge.setFillColour(red);
    // The centre lies 11 rows below the last row, 356, so the circle's top row is 357 and nothing
    // shows.
    edge.drawCircle(200, 367, 10, red); // touches the bottom edge from outside
    QCOMPARE(countPixels(edge, red), 0);
    edge.drawCircle(200, 366, 10, red); // only its top row, seven pixels, lies inside
    QCOMPARE(countPixels(edge, red), 7);
    QCOMPARE(edge.pixel(197, 356), red);
    QCOMPARE(edge.pixel(203, 356), red);
}

void SurfaceTest::circleIsFilledWithFillColourInsideOutline() {
    Surface surface;
    surface.setFillColour(black);
    surface.drawCircle(50, 50, 10, red);
    QCOMPARE(surface.pixel(50, 50), black);
    QCOMPARE(surface.pixel(60, 50), red);
    // The same total as the one-colour circle of this radius: a gap between outline and filling
    // would leave sea showing and lower the sum.
    QCOMPARE(countPixels(surface, red) + countPixels(surface, black), 349);
}

void SurfaceTest::recolourRowTurnsOnlyOneColourOfOneRow() {
    Surface surface;
    surface.fillBox(100, 200, 149, 201, red); // rock in rows 200 and 201
    surface.recolourRow(200, seaWater, sky);
    for (int x = 0; x < Surface::size; ++x) {
        const bool rock = x >= 100 && x <= 149;
        QCOMPARE(surface.pixel(x, 200), rock ? red : sky);
        QCOMPARE(surface.pixel(x, 201), rock ? red : seaWater);
    }
    // The rock covers columns 100 to 149, 50 pixels, so 307 of the row's 357 turn to sky.
    QCOMPARE(countPixels(surface, sky), Surface::size - 50);
    // Rows just above and just below the surface must be ignored, leaving the count as it was.
    surface.recolourRow(-1, seaWater, sky);
    surface.recolourRow(Surface::size, seaWater, sky);
    QCOMPARE(countPixels(surface, sky), Surface::size - 50);
}

void SurfaceTest::bitmapRoundTripGivesBackEveryPixel() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"5TISOU.BMP"_s);
    const QImage picture = noise();
    QVERIFY(writeBitmap(toUtf8(path), toPicture(picture)));
    // A row of 357 pixels at 3 bytes is 1071 bytes, padded to 1072; 357 rows make 382704, and the
    // 54 header bytes bring it to 382758.
    QCOMPARE(QFileInfo(path).size(), 382758);
    const auto back = readBitmap(toUtf8(path), {picture.width(), picture.height()});
    QVERIFY(back.has_value());
    QCOMPARE(toQImage(*back), picture);
}

void SurfaceTest::truncatedOrWrongSizedBitmapIsRefused_data() {
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("side");
    QTest::newRow("one byte short") << 1 << Surface::size;
    QTest::newRow("half of it") << 191379 << Surface::size;
    // Leaves just the 54 header bytes, with no pixel data behind them.
    QTest::newRow("header only") << 382758 - 54 << Surface::size;
    // Nothing is cut here: the file is complete, but its 100 by 100 picture is not the size the
    // reader is asked for.
    QTest::newRow("another size") << 0 << 100;
}

void SurfaceTest::truncatedOrWrongSizedBitmapIsRefused() {
    QFETCH(int, cut);
    QFETCH(int, side);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"2TISOU.BMP"_s);
    QVERIFY(writeBitmap(toUtf8(path), toPicture(noise().scaled(side, side))));
    QFile file(path);
    QVERIFY(file.resize(file.size() - cut));
    QVERIFY(!readBitmap(toUtf8(path), {Surface::size, Surface::size}).has_value());
}

void SurfaceTest::indexedBitmapIsReadAsRgb() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"1TISOU.BMP"_s);
    QImage indexed(Surface::size, Surface::size, QImage::Format_Indexed8);
    // Index 0 is the sea and index 1 is red, so filling with 0 and setting row 300 to 1 gives one
    // red line on water.
    indexed.setColorTable({seaWater, red});
    indexed.fill(0);
    for (int x = 0; x < Surface::size; ++x)
        indexed.setPixel(x, 300, 1);
    QVERIFY(indexed.save(path, "BMP"));
    const auto back = readBitmap(toUtf8(path), {indexed.width(), indexed.height()});
    QVERIFY(back.has_value());
    QCOMPARE(toQImage(*back).format(), QImage::Format_RGB32);
    QCOMPARE(toQImage(*back), indexed.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(back->pixel(5, 300), red);
    QCOMPARE(back->pixel(5, 299), seaWater);
}

void SurfaceTest::pictureOfAnotherSizeIsRefused() {
    Surface surface;
    surface.drawLine(0, 5, Surface::size, 5, red);
    QVERIFY(!surface.setImage(Picture(100, 100, black)));
    // The earlier line is still there, so a refused picture leaves the surface's contents
    // untouched.
    QCOMPARE(surface.pixel(3, 5), red);
}

void SurfaceTest::changedAreaCoversWhatWasDrawn() {
    Surface surface;
    // Discards whatever area a new surface already reports, so that the next call covers only the
    // two drawings below.
    surface.takeChanged();
    surface.drawLine(0, 40, Surface::size, 40, red);
    surface.setPixel(9, 300, red);
    const QRect changed = toQRect(surface.takeChanged());
    // One rectangle has to span both drawings, from row 40 to row 300. It may be larger than
    // needed; only missing a drawn pixel would fail.
    QVERIFY(changed.contains(QPoint(356, 40)));
    QVERIFY(changed.contains(QPoint(9, 300)));
    // Taking the area also resets it, so a second call with no drawing in between gives an empty
    // one.
    QVERIFY(surface.takeChanged().isEmpty());
}

// Runs with a QCoreApplication and so needs no display; QImage works without one.
QTEST_GUILESS_MAIN(SurfaceTest)
#include "tst_surface.moc"
