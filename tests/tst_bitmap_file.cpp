// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"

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

QImage noise(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    return image.convertToFormat(format);
}

QByteArray imageWriterBytes(const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return buffer.data();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The same picture stored top-down: rows in reading order, negative height.
QByteArray topDown(const QByteArray& bottomUp, int width, int height) {
    const qsizetype stride = ((qsizetype(width) * 24 + 31) / 32) * 4;
    QByteArray bytes = bottomUp.left(54);
    qToLittleEndian<qint32>(-height, bytes.data() + 22);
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
    QTemporaryDir dir_;
};

// Snapshots and the delivered section must stay byte for byte what the
// image writer makes: 24-bit rows bottom-up, padded to four bytes.
void BitmapFileTest::writtenFileHoldsTheImageWritersBytes_data() {
    QTest::addColumn<QImage>("image");
    QTest::newRow("section size") << noise(357, 357);
    QTest::newRow("rows padded by 3 bytes") << noise(5, 3);
    QTest::newRow("one pixel") << noise(1, 1);
    QImage dense = noise(8, 8);
    dense.setDotsPerMeterX(1234);
    dense.setDotsPerMeterY(4321);
    QTest::newRow("own resolution") << dense;
    QTest::newRow("with alpha") << noise(7, 4, QImage::Format_ARGB32);
    QTest::newRow("indexed") << noise(6, 6, QImage::Format_Indexed8);
}

void BitmapFileTest::writtenFileHoldsTheImageWritersBytes() {
    QFETCH(QImage, image);
    const QString path = dir_.filePath(u"written.bmp"_s);
    QVERIFY(writeBitmap(path, image));
    QCOMPARE(readAll(path), imageWriterBytes(image));
}

void BitmapFileTest::readPixelsAreTheImageReadersPixels_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    const QImage picture = noise(357, 357);
    const QByteArray bottomUp = imageWriterBytes(picture);
    QTest::newRow("bottom-up") << bottomUp << picture.size();
    QTest::newRow("top-down") << topDown(bottomUp, 357, 357) << picture.size();
    QTest::newRow("odd width") << imageWriterBytes(noise(5, 3)) << QSize(5, 3);
    QTest::newRow("indexed") << imageWriterBytes(noise(9, 9, QImage::Format_Indexed8))
                             << QSize(9, 9);
}

void BitmapFileTest::readPixelsAreTheImageReadersPixels() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const QString path = dir_.filePath(u"read.bmp"_s);
    writeAll(path, bytes);
    QImage expected;
    QVERIFY(expected.loadFromData(bytes, "BMP"));
    const auto image = readBitmap(path, size);
    QVERIFY(image.has_value());
    QCOMPARE(image->format(), QImage::Format_RGB32);
    QCOMPARE(*image, expected.convertToFormat(QImage::Format_RGB32));
}

void BitmapFileTest::newerPictureReplacesTheFileWhole() {
    const QString path = dir_.filePath(u"2TISOU.BMP"_s);
    QVERIFY(writeBitmap(path, noise(357, 357)));
    const QImage newer = noise(357, 357).mirrored();
    QVERIFY(writeBitmap(path, newer));
    QCOMPARE(*readBitmap(path, newer.size()), newer);
    QCOMPARE(QDir(dir_.path()).entryList({u"2TISOU.BMP*"_s}), QStringList{u"2TISOU.BMP"_s});
}

// A folder where the file should go, or no folder at all: refused, and no
// part-written file is left anywhere.
void BitmapFileTest::failedWriteLeavesNoFileBehind() {
    QDir dir(dir_.path());
    QVERIFY(dir.mkdir(u"3TISOU.BMP"_s));
    QVERIFY(!writeBitmap(dir.filePath(u"3TISOU.BMP"_s), noise(357, 357)));
    QVERIFY(QFileInfo(dir.filePath(u"3TISOU.BMP"_s)).isDir());
    QVERIFY(!writeBitmap(dir.filePath(u"missing/4TISOU.BMP"_s), noise(357, 357)));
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
    QFile::remove(path);
    QByteArray written, back;
    QVERIFY(writeBitmap(path, noise(357, 357), written));
    QCOMPARE(written, readAll(path));
    QByteArray bytes = written;
    if (change == u"pixel"_s)
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    else if (change == u"short"_s)
        bytes.chop(1);
    else if (change == u"long"_s)
        bytes.append('\0');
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
    QCOMPARE(fileHolds(path, written, back), holds);
}

QTEST_GUILESS_MAIN(BitmapFileTest)
#include "tst_bitmap_file.moc"
