// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layer_colours.h"
#include "snapshot_store.h"
#include "surface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;

// The surface writes pixels through pointers it keeps, and the snapshot store
// reads pictures into memory it keeps for reuse. Neither may ever write into
// a picture someone else still holds.

namespace {

const QRgb red = rgb(255, 0, 0);
const QRgb green = rgb(0, 255, 0);

QImage plain(QRgb colour) {
    QImage image(Surface::size, Surface::size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void drawOnEveryWay(Surface& surface) {
    surface.setPixel(10, 10, red);
    surface.drawLine(0, 20, Surface::size, 20, red);
    surface.drawLine(5, 30, 9, 40, red);
    surface.fillBox(0, 50, Surface::size, 51, red);
    surface.drawCircle(100, 100, 10, red);
}

} // namespace

class PictureMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void copyOfTheSurfaceStaysAsItWas();
    void pictureHandedInStaysAsItWas();
    void readOnlyPictureHandedInStaysAsItWas();
    void pictureReadIntoReusedMemorySparesEveryHeldPicture();
};

void PictureMemoryTest::copyOfTheSurfaceStaysAsItWas() {
    Surface surface;
    const QImage copy = surface.image();
    drawOnEveryWay(surface);
    QCOMPARE(copy, plain(Surface::background));
    QCOMPARE(surface.pixel(10, 10), red);
    QCOMPARE(surface.pixel(100, 100), Surface::initialFillColour);
}

void PictureMemoryTest::pictureHandedInStaysAsItWas() {
    Surface surface;
    const QImage given = plain(green);
    QVERIFY(surface.setImage(given));
    QCOMPARE(surface.pixel(10, 10), green);
    drawOnEveryWay(surface);
    QCOMPARE(given, plain(green));
    QCOMPARE(surface.pixel(10, 10), red);
    QCOMPARE(surface.pixel(11, 10), green);
}

// Wrapped around another picture's pixels and gone once handed in.
void PictureMemoryTest::readOnlyPictureHandedInStaysAsItWas() {
    const QImage source = plain(green);
    Surface surface;
    QVERIFY(surface.setImage(QImage(source.constBits(), source.width(), source.height(),
                                    source.bytesPerLine(), QImage::Format_RGB32)));
    drawOnEveryWay(surface);
    QCOMPARE(surface.pixel(10, 10), red);
    QCOMPARE(source, plain(green));
}

// Step 3's file is removed from outside, so its picture comes from memory and
// stays shared with the one who loaded it; dropping step 3 must not hand that
// memory out for the next picture read.
void PictureMemoryTest::pictureReadIntoReusedMemorySparesEveryHeldPicture() {
    QTemporaryDir dir;
    SnapshotStore store(dir.path(), dir.path());
    const LayerColours colours;
    store.load(1, colours); // a lesson starts: memory for its steps is made ready
    store.save(2, plain(green));
    store.save(3, plain(red));
    QVERIFY(store.waitForWrites());
    QVERIFY(QFile::remove(store.path(3)));
    const QImage shown = store.load(2, colours); // the spare memory is no longer full

    const QImage third = store.load(3, colours);
    QVERIFY(store.lastLoadFellBack());
    store.remove(3);
    const QImage second = store.load(2, colours);
    QVERIFY(!store.lastLoadFellBack());

    QCOMPARE(third, plain(red));
    QCOMPARE(second, plain(green));
    QCOMPARE(shown, plain(green));
}

QTEST_GUILESS_MAIN(PictureMemoryTest)
#include "tst_picture_memory.moc"
