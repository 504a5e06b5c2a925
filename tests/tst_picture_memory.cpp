// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"
#include "layer_colours.h"
#include "qt_bridge.h"
#include "snapshot_store.h"
#include "surface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;

// The surface writes pixels through pointers it keeps, while the pictures it
// hands out (the saved snapshots, the window's image) share its pixels. A
// picture handed out stays as it was, in memory and in its file, whatever is
// drawn afterwards.

namespace {

const Rgb red = rgb(255, 0, 0);
const Rgb green = rgb(0, 255, 0);

Picture plain(Rgb colour) {
    return Picture(Surface::size, Surface::size, colour);
}

void drawOnEveryWay(Surface& surface) {
    surface.setPixel(10, 10, red);
    surface.drawLine(0, 20, Surface::size, 20, red);
    surface.drawLine(5, 30, 9, 40, red);
    surface.fillBox(0, 50, Surface::size, 51, red);
    surface.drawCircle(100, 100, 10, red);
}

// A store writing to a folder of its own, with a lesson started on it.
struct StartedStore {
    QTemporaryDir dir;
    SnapshotStore store{toUtf8(dir.path()), toUtf8(dir.path())};
    const LayerColours colours;
    StartedStore() { store.load(1, colours); }
};

} // namespace

class PictureMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void copyOfTheSurfaceStaysAsItWas();
    void pictureHandedInStaysAsItWas();
    void readOnlyPictureHandedInStaysAsItWas();
    void imageOverTheSurfaceStaysAsItWas();
    void picturesHandedOutStayWhenAFileIsGone();
    void savedPictureStaysAsSavedWhileTheSurfaceDraws_data();
    void savedPictureStaysAsSavedWhileTheSurfaceDraws();
    void stepRemovedRightAfterItsSaveIsGone();
    void filesRemovedAndWrittenAgainKeepTheirOrder();
};

void PictureMemoryTest::copyOfTheSurfaceStaysAsItWas() {
    Surface surface;
    const Picture copy = surface.image();
    drawOnEveryWay(surface);
    QCOMPARE(copy, plain(Surface::background));
    QCOMPARE(surface.pixel(10, 10), red);
    QCOMPARE(surface.pixel(100, 100), Surface::initialFillColour);
}

void PictureMemoryTest::pictureHandedInStaysAsItWas() {
    Surface surface;
    const Picture given = plain(green);
    QVERIFY(surface.setImage(given));
    QCOMPARE(surface.pixel(10, 10), green);
    drawOnEveryWay(surface);
    QCOMPARE(given, plain(green));
    QCOMPARE(surface.pixel(10, 10), red);
    QCOMPARE(surface.pixel(11, 10), green);
}

// Wrapped as an image around another picture's pixels, and back, and gone
// once handed in.
void PictureMemoryTest::readOnlyPictureHandedInStaysAsItWas() {
    const Picture source = plain(green);
    Surface surface;
    QVERIFY(surface.setImage(toPicture(toQImage(source))));
    drawOnEveryWay(surface);
    QCOMPARE(surface.pixel(10, 10), red);
    QCOMPARE(source, plain(green));
}

// The window paints from an image over the surface's own pixels: drawing
// afterwards leaves that image as it was, and writing into the image leaves
// the surface as it was.
void PictureMemoryTest::imageOverTheSurfaceStaysAsItWas() {
    Surface surface;
    const QImage view = toQImage(surface.image());
    QCOMPARE(view.constBits(), reinterpret_cast<const uchar*>(surface.image().constBits()));
    drawOnEveryWay(surface);
    QCOMPARE(view, toQImage(plain(Surface::background)));
    QImage written = toQImage(surface.image());
    written.setPixel(10, 10, green);
    QCOMPARE(surface.pixel(10, 10), red);
    QCOMPARE(written.pixel(10, 10), green);
}

// Step 3's file is removed from outside, so its picture comes from memory;
// the pictures handed out meanwhile, and the files still there, stay as
// they were when step 3 goes.
void PictureMemoryTest::picturesHandedOutStayWhenAFileIsGone() {
    StartedStore started;
    SnapshotStore& store = started.store;
    const LayerColours& colours = started.colours;
    store.save(2, plain(green));
    store.save(3, plain(red));
    QVERIFY(store.waitForWrites());
    QVERIFY(QFile::remove(toQString(store.path(3))));
    const Picture shown = store.load(2, colours);

    const Picture third = store.load(3, colours);
    store.remove(3);
    const Picture second = store.load(2, colours);

    QCOMPARE(third, plain(red));
    QCOMPARE(second, plain(green));
    QCOMPARE(shown, plain(green));
    QVERIFY(store.waitForWrites());
    QCOMPARE(readBitmap(store.path(2), {Surface::size, Surface::size}, Links::Refuse),
             plain(green));
}

// The snapshot of a step is the picture when its animation ended: what is
// drawn on the surface next reaches neither the copy kept nor the file,
// whether the writer has begun, has finished or (in memory only) never runs.
void PictureMemoryTest::savedPictureStaysAsSavedWhileTheSurfaceDraws_data() {
    QTest::addColumn<bool>("inMemory");
    QTest::addColumn<bool>("waitFirst");
    QTest::newRow("file, drawn at once") << false << false;
    QTest::newRow("file, drawn once written") << false << true;
    QTest::newRow("memory only") << true << false;
}

void PictureMemoryTest::savedPictureStaysAsSavedWhileTheSurfaceDraws() {
    QFETCH(bool, inMemory);
    QFETCH(bool, waitFirst);
    QTemporaryDir dir;
    const std::string folder = toUtf8(dir.path());
    SnapshotStore store(folder, inMemory ? std::string() : folder);
    const LayerColours colours;
    Surface surface;
    QVERIFY(surface.setImage(plain(Surface::background)));
    surface.fillBox(0, 0, Surface::size, Surface::size, green); // as an animation draws
    store.save(2, surface.image());
    if (waitFirst)
        QVERIFY(store.waitForWrites());
    drawOnEveryWay(surface);
    QCOMPARE(surface.pixel(10, 10), red);
    QCOMPARE(surface.pixel(11, 10), green);

    QCOMPARE(store.load(2, colours), plain(green));
    QVERIFY(store.waitForWrites());
    QCOMPARE(store.load(2, colours), plain(green));
    if (inMemory)
        QVERIFY(QDir(dir.path()).isEmpty());
    else
        QCOMPARE(readBitmap(store.path(2), {Surface::size, Surface::size}, Links::Refuse),
                 plain(green));
    QVERIFY(surface.setImage(store.load(2, colours)));
    surface.setPixel(10, 10, red);
    QCOMPARE(store.load(2, colours), plain(green));
}

// A step removed soon after its save never comes back from memory.
void PictureMemoryTest::stepRemovedRightAfterItsSaveIsGone() {
    StartedStore started;
    SnapshotStore& store = started.store;
    const LayerColours& colours = started.colours;
    store.save(3, plain(red));
    store.remove(3);
    QVERIFY(store.load(3, colours) != plain(red));
    QVERIFY(store.waitForWrites());
    QVERIFY(!QFile::exists(toQString(store.path(3))));
}

// A new lesson's first steps are saved while the old lesson's files are
// still being removed behind them: each removal comes before the next file
// of its name, so the new files stay and the old ones go.
void PictureMemoryTest::filesRemovedAndWrittenAgainKeepTheirOrder() {
    StartedStore started;
    SnapshotStore& store = started.store;
    const LayerColours& colours = started.colours;
    for (int step = 2; step <= 6; ++step)
        store.save(step, plain(red));
    for (int step = 2; step <= 6; ++step)
        store.remove(step);
    store.save(2, plain(green));
    store.save(3, plain(green));
    store.remove(3);
    store.save(3, plain(Surface::background));
    QVERIFY(store.waitForWrites());

    QCOMPARE(QDir(started.dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"2TISOU.BMP"_s, u"3TISOU.BMP"_s}));
    QCOMPARE(store.load(2, colours), plain(green));
    QCOMPARE(store.load(3, colours), plain(Surface::background));
    QCOMPARE(readBitmap(store.path(2), {Surface::size, Surface::size}, Links::Refuse),
             plain(green));
    QCOMPARE(readBitmap(store.path(3), {Surface::size, Surface::size}, Links::Refuse),
             plain(Surface::background));
}

QTEST_GUILESS_MAIN(PictureMemoryTest)
#include "tst_picture_memory.moc"
