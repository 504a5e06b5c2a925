// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"
#include "qt_bridge.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// Checks the program's bitmap writer and reader against Qt's own BMP handler, which serves as the
// reference on both sides. Seeded random pictures go through writeBitmap and the file is compared
// byte for byte with what QImage saves. In the other direction, BMP bytes made by Qt or built
// field by field are put on disk, and readBitmap must agree with Qt on whether they load and on
// each pixel. The remaining tests cover replacing a file, refused writes and checking a written
// file. Because the seed is fixed, two calls of the same size and format give equal pictures.
QImage noise(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    return image.convertToFormat(format);
}

// The reference bytes: Qt's BMP writer run into memory, so the expected file needs no place on
// disk.
QByteArray imageWriterBytes(const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return buffer.data();
}

// QVERIFY and QCOMPARE return from this helper only, so after a failure here the calling test is
// marked failed but still runs on. The file is closed when the helper returns, so the bytes are on
// disk for whoever opens the path next.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray asByteArray(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A bitmap of 5 x 3 pixels (rows padded, an odd width) with the given fields;
// `extra` follows the 40-byte header (bit masks, the rest of a longer header,
// a palette), then rows of random bytes. The pixels start after `extra`
// unless `pixelOffset` says otherwise.
QByteArray craftedBitmap(int bits, int compression, int headerSize, const QByteArray& extra,
                         int coloursUsed = 0, int height = 3, int pixelOffset = 0) {
    const int width = 5;
    // Rows are padded to whole 32-bit words: 5 pixels of 1 bit take 4 bytes, of 8 bits take 8, and
    // of 24 bits take 16 (15 used).
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    // A negative height marks a top-down bitmap, so the amount of pixel data depends on its
    // absolute value.
    const qsizetype pixelBytes = stride * std::abs(height);
    // The 14-byte file header and the first 40 bytes of the info header. Fields not set below stay
    // zero.
    QByteArray bytes(54, '\0');
    char* h = bytes.data();
    h[0] = 'B';
    h[1] = 'M';
    // A given pixelOffset changes only what the header claims. The pixel rows are still appended
    // after `extra`.
    const qsizetype offset = pixelOffset ? pixelOffset : 54 + extra.size();
    qToLittleEndian<quint32>(quint32(54 + extra.size() + pixelBytes), h + 2);
    qToLittleEndian<quint32>(quint32(offset), h + 10);
    // A size above 40 must be matched by `extra`: a 108-byte header needs 68 more bytes before the
    // pixels, a 124-byte one 84.
    qToLittleEndian<quint32>(quint32(headerSize), h + 14);
    qToLittleEndian<qint32>(width, h + 18);
    qToLittleEndian<qint32>(height, h + 22);
    qToLittleEndian<quint16>(1, h + 26);
    qToLittleEndian<quint16>(quint16(bits), h + 28);
    qToLittleEndian<quint32>(quint32(compression), h + 30);
    qToLittleEndian<quint32>(quint32(pixelBytes), h + 34);
    qToLittleEndian<qint32>(1234, h + 38);
    qToLittleEndian<qint32>(4321, h + 42);
    qToLittleEndian<quint32>(quint32(coloursUsed), h + 46);
    bytes += extra;
    // The seed depends on the layout, so each layout gets the same pixel bytes in every run and a
    // failure can be repeated.
    QRandomGenerator random(quint32(bits * 1000 + headerSize));
    for (qsizetype i = 0; i < pixelBytes; ++i)
        bytes += char(random.generate());
    return bytes;
}

// Lays the values out little-endian whatever the host's byte order. As a palette entry, 0x00102030
// becomes the bytes 30 20 10 00, that is blue, green, red and a spare byte.
QByteArray words(std::initializer_list<quint32> values) {
    QByteArray bytes;
    for (quint32 value : values) {
        char word[4];
        qToLittleEndian<quint32>(value, word);
        bytes.append(word, 4);
    }
    return bytes;
}

// The same picture stored top-down: rows in reading order, negative height.
QByteArray topDown(const QByteArray& bottomUp, int width, int height) {
    // Works only for 24-bit files whose pixels start at byte 54. A width of 357 takes 1071 bytes,
    // padded to 1072.
    const qsizetype stride = ((qsizetype(width) * 24 + 31) / 32) * 4;
    QByteArray bytes = bottomUp.left(54);
    qToLittleEndian<qint32>(-height, bytes.data() + 22);
    // The last row stored in a bottom-up file is the top of the picture, so it has to be copied
    // first.
    for (int i = height - 1; i >= 0; --i)
        bytes += bottomUp.mid(54 + i * stride, stride);
    return bytes;
}

} // namespace

class BitmapFileTest : public QObject {
    Q_OBJECT
private slots:
    void writtenFileHoldsTheImageWritersBytes_data();
    void writtenFileHoldsTheImageWritersBytes();
    void readPixelsAreTheImageReadersPixels_data();
    void readPixelsAreTheImageReadersPixels();
    void newerPictureReplacesTheFileWhole();
    void failedWriteLeavesNoFileBehind();
    void fileHoldsOnlyTheBytesWritten_data();
    void fileHoldsOnlyTheBytesWritten();

private:
    // One folder for the whole run, deleted with the test object. The tests share it, so each
    // works under file names of its own.
    QTemporaryDir dir_;
};

// Snapshots and the delivered section must stay byte for byte what the
// image writer makes: 24-bit rows bottom-up, padded to four bytes.
// A picture is always written with 24 bits a pixel: an image of another
// format comes in as its RGB32 form, whose bytes the image writer gives.
void BitmapFileTest::writtenFileHoldsTheImageWritersBytes_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QImage>("writtenAs");
    const auto row = [](const char* name, const QImage& image, const QImage& writtenAs) {
        QTest::newRow(name) << image << writtenAs;
    };
    row("section size", noise(357, 357), noise(357, 357));
    row("rows padded by 3 bytes", noise(5, 3), noise(5, 3));
    row("one pixel", noise(1, 1), noise(1, 1));
    QImage dense = noise(8, 8);
    // The resolution is part of the BMP header, so it has to survive toPicture for the bytes to
    // match. The two values differ so that swapped axes would show.
    dense.setDotsPerMeterX(1234);
    dense.setDotsPerMeterY(4321);
    row("own resolution", dense, dense);
    row("with alpha", noise(7, 4, QImage::Format_ARGB32), noise(7, 4, QImage::Format_ARGB32));
    // Reducing to a palette changes colours, so the expected picture is derived from the indexed
    // image and not from the original noise.
    const QImage indexed = noise(6, 6, QImage::Format_Indexed8);
    row("indexed", indexed, indexed.convertToFormat(QImage::Format_RGB32));
}

void BitmapFileTest::writtenFileHoldsTheImageWritersBytes() {
    QFETCH(QImage, image);
    QFETCH(QImage, writtenAs);
    const QString path = dir_.filePath(u"written.bmp"_s);
    QVERIFY(writeBitmap(toUtf8(path), toPicture(image)));
    QCOMPARE(test::fileBytes(path), imageWriterBytes(writtenAs));
}

void BitmapFileTest::readPixelsAreTheImageReadersPixels_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("readable");
    const QImage picture = noise(357, 357);
    const QByteArray bottomUp = imageWriterBytes(picture);
    QTest::newRow("bottom-up") << bottomUp << picture.size() << true;
    QTest::newRow("top-down") << topDown(bottomUp, 357, 357) << picture.size() << true;
    QTest::newRow("odd width") << imageWriterBytes(noise(5, 3)) << QSize(5, 3) << true;
    QTest::newRow("indexed") << imageWriterBytes(noise(9, 9, QImage::Format_Indexed8))
                             << QSize(9, 9) << true;
    // The layouts a paint program may save the initial section in.
    const QSize small(5, 3);
    // Two palette entries make 8 bytes, so the pixels of the 8-bit rows below really start at byte
    // 62, also where the header says 54.
    const QByteArray twoColours = words({0x00102030u, 0x00f0e0d0u});
    QTest::newRow("1 bit") << craftedBitmap(1, 0, 40, twoColours, 2) << small << true;
    // With a single palette entry, each set bit in the random rows is an index past the palette.
    QTest::newRow("1 bit, one colour")
        << craftedBitmap(1, 0, 40, words({0x00405060u}), 1) << small << true;
    QTest::newRow("4 bits, indexes past the palette")
        << craftedBitmap(4, 0, 40, words({0x00112233u, 0x00445566u, 0x00778899u}), 3) << small
        << true;
    QTest::newRow("8 bits, indexes past the palette")
        << craftedBitmap(8, 0, 40, twoColours, 2) << small << true;
    QTest::newRow("8 bits, top-down")
        << craftedBitmap(8, 0, 40, twoColours, 2, -3) << small << true;
    QTest::newRow("8 bits, pixels said to start in the palette")
        << craftedBitmap(8, 0, 40, twoColours, 2, 3, 54) << small << true;
    QTest::newRow("16 bits 5-5-5") << craftedBitmap(16, 0, 40, {}) << small << true;
    // The three words are the red, green and blue masks, placed directly after the 40-byte header.
    QTest::newRow("16 bits, fields 5-6-5")
        << craftedBitmap(16, 3, 40, words({0xf800u, 0x07e0u, 0x001fu})) << small << true;
    QTest::newRow("32 bits") << craftedBitmap(32, 0, 40, {}) << small << true;
    QTest::newRow("32 bits, fields of 10 bits")
        << craftedBitmap(32, 3, 40, words({0x3ff00000u, 0x000ffc00u, 0x000003ffu})) << small
        << true;
    // Four mask words and 52 zero bytes make the 68 bytes that complete the 108-byte header.
    QTest::newRow("32 bits, fields with alpha, 108-byte header")
        << craftedBitmap(32, 3, 108,
                         words({0x0000ff00u, 0x00ff0000u, 0xff000000u, 0x000000ffu}) +
                             QByteArray(52, '\0'))
        << small << true;
    QTest::newRow("24 bits, 124-byte header")
        << craftedBitmap(24, 0, 124, QByteArray(84, '\0')) << small << true;
    QTest::newRow("124-byte header, reserved word set")
        << craftedBitmap(24, 0, 124, QByteArray(80, '\0') + words({1u})) << small << true;
    QTest::newRow("24 bits, 64-byte header")
        << craftedBitmap(24, 0, 64, QByteArray(24, '\0')) << small << true;
    // The first mask covers the bits of the other two as well. Both readers have to refuse the
    // file.
    QTest::newRow("fields, a mask of every bit")
        << craftedBitmap(32, 3, 40, words({0xffffffffu, 0x0000ff00u, 0x000000ffu})) << small
        << false;
}

void BitmapFileTest::readPixelsAreTheImageReadersPixels() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(bool, readable);
    const QString path = dir_.filePath(u"read.bmp"_s);
    writeAll(path, bytes);
    QImage expected;
    // Qt's verdict is checked against the table first, so `readable` is known to describe the
    // reference before readBitmap is held to it.
    QCOMPARE(expected.loadFromData(bytes, "BMP"), readable);
    const auto image = readBitmap(toUtf8(path), {size.width(), size.height()});
    QCOMPARE(image.has_value(), readable);
    // A refused file has no picture, and the optional must not be dereferenced.
    if (!readable)
        return;
    QCOMPARE(toQImage(*image).format(), QImage::Format_RGB32);
    // Qt may decode into an indexed or another format depending on the layout, so its result is
    // brought to RGB32 before comparing.
    QCOMPARE(toQImage(*image), expected.convertToFormat(QImage::Format_RGB32));
}

void BitmapFileTest::newerPictureReplacesTheFileWhole() {
    const QString path = dir_.filePath(u"2TISOU.BMP"_s);
    QVERIFY(writeBitmap(toUtf8(path), toPicture(noise(357, 357))));
    // Flipped, because the fixed seed would otherwise give the same picture again and a write that
    // did nothing would pass.
    const Picture newer = toPicture(noise(357, 357).mirrored());
    QVERIFY(writeBitmap(toUtf8(path), newer));
    QCOMPARE(*readBitmap(toUtf8(path), newer.size()), newer);
    // The wildcard also finds names that merely begin with the target's, so a leftover beside the
    // file would make the list longer.
    QCOMPARE(QDir(dir_.path()).entryList({u"2TISOU.BMP*"_s}), QStringList{u"2TISOU.BMP"_s});
}

// A folder where the file should go, or no folder at all: refused, and no
// part-written file is left anywhere.
void BitmapFileTest::failedWriteLeavesNoFileBehind() {
    QDir dir(dir_.path());
    // A folder already holding the target name makes the write fail although its parent folder
    // exists. The folder itself must survive.
    QVERIFY(dir.mkdir(u"3TISOU.BMP"_s));
    QVERIFY(!writeBitmap(toUtf8(dir.filePath(u"3TISOU.BMP"_s)), toPicture(noise(357, 357))));
    QVERIFY(QFileInfo(dir.filePath(u"3TISOU.BMP"_s)).isDir());
    QVERIFY(
        !writeBitmap(toUtf8(dir.filePath(u"missing/4TISOU.BMP"_s)), toPicture(noise(357, 357))));
    // Hidden entries are listed too, so a part-written file with a leading dot would still be
    // found.
    QCOMPARE(dir.entryList({u"*.part"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// How a written snapshot is checked: the file read back must be exactly what
// was written, a regular file and not a link to one that is.
void BitmapFileTest::fileHoldsOnlyTheBytesWritten_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("holds");
    QTest::newRow("as written") << u""_s << true;
    QTest::newRow("one pixel changed") << u"pixel"_s << false;
    QTest::newRow("cut short") << u"short"_s << false;
    QTest::newRow("one byte more") << u"long"_s << false;
    QTest::newRow("a link to the same bytes") << u"link"_s << false;
    QTest::newRow("gone") << u"gone"_s << false;
}

void BitmapFileTest::fileHoldsOnlyTheBytesWritten() {
    QFETCH(QString, change);
    QFETCH(bool, holds);
    const QString path = dir_.filePath(u"held.bmp"_s);
    // An earlier row may have left a link or an altered file here. Removing a link leaves its
    // target alone.
    QFile::remove(path);
    Bytes written, back;
    QVERIFY(writeBitmap(toUtf8(path), toPicture(noise(357, 357)), written));
    QCOMPARE(asByteArray(written), test::fileBytes(path));
    QByteArray bytes = asByteArray(written);
    // Flipping the lowest bit of one byte keeps the length the same, so only a comparison of the
    // contents can notice it.
    if (change == u"pixel"_s)
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    else if (change == u"short"_s)
        bytes.chop(1);
    else if (change == u"long"_s)
        bytes.append('\0');
    // The real file moves aside and a link takes its name. Reading through the path still gives
    // the same bytes, so only the kind of file tells the two apart.
    if (change == u"link"_s) {
        const QString target = dir_.filePath(u"target.bmp"_s);
        QFile::remove(target);
        QVERIFY(QFile::rename(path, target));
        QVERIFY(QFile::link(target, path));
    } else if (change == u"gone"_s) {
        QVERIFY(QFile::remove(path));
    } else if (!change.isEmpty()) {
        writeAll(path, bytes);
    }
    QCOMPARE(fileHolds(toUtf8(path), written, back), holds);
}

// QImage needs no window system, so the tests run without a display.
QTEST_GUILESS_MAIN(BitmapFileTest)
#include "tst_bitmap_file.moc"
