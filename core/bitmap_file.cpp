// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr int plainPixelOffset = fileHeaderSize + infoHeaderSize;
constexpr int dotsPerMeterFallback = 2834;
// Rows go to and from the file a few dozen at a time through one small
// buffer: fresh memory for a whole picture costs more than the pixels here.
constexpr qsizetype chunkBytes = 64 * 1024;

qsizetype rowBytes24(int width) {
    return ((qsizetype(width) * 24 + 31) / 32) * 4;
}
int rowsPerChunk(qsizetype stride) {
    return int(std::max<qsizetype>(1, chunkBytes / stride));
}

template <typename T> void put(uchar* at, T value) {
    qToLittleEndian<T>(value, at);
}

void putHeader(uchar* out, const QImage& image, qsizetype pixelBytes) {
    std::fill(out, out + plainPixelOffset, uchar(0));
    out[0] = 'B';
    out[1] = 'M';
    put<quint32>(out + 2, quint32(plainPixelOffset + pixelBytes));
    put<quint32>(out + 10, plainPixelOffset);
    put<quint32>(out + 14, infoHeaderSize);
    put<qint32>(out + 18, image.width());
    put<qint32>(out + 22, image.height());
    put<quint16>(out + 26, 1);  // planes
    put<quint16>(out + 28, 24); // bits per pixel; compression 0
    put<quint32>(out + 34, quint32(pixelBytes));
    put<qint32>(out + 38, image.dotsPerMeterX() ? image.dotsPerMeterX() : dotsPerMeterFallback);
    put<qint32>(out + 42, image.dotsPerMeterY() ? image.dotsPerMeterY() : dotsPerMeterFallback);
}

// Blue, green, red and a fourth byte that the next pixel overwrites; the last
// pixel of a row writes its three bytes alone, and the padding is 0.
void encodeRow(const QRgb* p, int width, qsizetype stride, uchar* b) {
    uchar* const end = b + stride;
    for (int x = 0; x + 1 < width; ++x, b += 3)
        qToLittleEndian<quint32>(p[x], b);
    const QRgb last = p[width - 1];
    *b++ = uchar(qBlue(last));
    *b++ = uchar(qGreen(last));
    *b++ = uchar(qRed(last));
    std::fill(b, end, uchar(0));
}

// The very bytes the image writer makes of an RGB32 picture: a 24-bit
// bottom-up bitmap.
bool writeRgb32(QFile& file, const QImage& image) {
    const int width = image.width(), height = image.height();
    const qsizetype stride = rowBytes24(width);
    const int rows = rowsPerChunk(stride);
    std::vector<uchar> chunk(plainPixelOffset + stride * rows);
    putHeader(chunk.data(), image, stride * height);
    qsizetype used = plainPixelOffset;
    for (int y = height - 1; y >= 0; --y) {
        encodeRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, stride,
                  chunk.data() + used);
        used += stride;
        if (y == 0 || used + stride > qsizetype(chunk.size())) {
            if (file.write(reinterpret_cast<const char*>(chunk.data()), used) != used)
                return false;
            used = 0;
        }
    }
    return true;
}

bool writeOther(QFile& file, const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return false;
    return file.write(buffer.data()) == buffer.data().size();
}

// Replaces `to` in one step, as rename does on every platform the program
// runs on; false when `to` cannot be replaced (a folder of that name, say).
bool replaceFile(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    return !error;
}

} // namespace

// The picture goes to a file of its own beside the old one and takes its
// place only when complete. Nothing waits for the disk: a snapshot lives no
// longer than its lesson and is read back from memory the operating system
// already holds, while a sync costs many ticks.
bool writeBitmap(const QString& path, const QImage& image) {
    if (image.isNull())
        return false;
    const QString partPath = path + u".part"_s;
    QFile part(partPath);
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    const bool written =
        image.format() == QImage::Format_RGB32 ? writeRgb32(part, image) : writeOther(part, image);
    part.close();
    if (written && part.error() == QFileDevice::NoError && replaceFile(partPath, path))
        return true;
    QFile::remove(partPath);
    return false;
}

namespace {

struct Header {
    quint32 pixelOffset = 0;
    quint32 headerSize = 0;
    qint32 width = 0;
    qint32 height = 0;
    quint16 planes = 0;
    quint16 bitsPerPixel = 0;
    quint32 compression = 0;
};

std::optional<Header> headerOf(const QByteArray& data) {
    if (data.size() < plainPixelOffset || !data.startsWith("BM"))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    Header h;
    h.pixelOffset = qFromLittleEndian<quint32>(p + 10);
    h.headerSize = qFromLittleEndian<quint32>(p + 14);
    h.width = qFromLittleEndian<qint32>(p + 18);
    h.height = qFromLittleEndian<qint32>(p + 22);
    h.planes = qFromLittleEndian<quint16>(p + 26);
    h.bitsPerPixel = qFromLittleEndian<quint16>(p + 28);
    h.compression = qFromLittleEndian<quint32>(p + 30);
    return h;
}

// The bytes an uncompressed bitmap needs, from its own header; 0 when the
// header is not one of an uncompressed Windows bitmap.
qint64 requiredSize(const Header& h) {
    if (h.headerSize < infoHeaderSize)
        return 0;
    if (h.width <= 0 || h.height == 0 || h.bitsPerPixel == 0 || h.bitsPerPixel > 32)
        return 0;
    if (h.compression != 0 && h.compression != 3) // plain or bit fields only
        return 0;
    const qint64 stride = ((qint64(h.width) * h.bitsPerPixel + 31) / 32) * 4;
    return qint64(h.pixelOffset) + stride * qAbs(qint64(h.height));
}

// The layout every snapshot and the delivered section have: 24 bits a pixel,
// no palette, rows bottom-up (or top-down).
bool isPlain24(const Header& h, QSize expected) {
    return h.headerSize == infoHeaderSize && h.pixelOffset == plainPixelOffset && h.planes == 1 &&
           h.bitsPerPixel == 24 && h.compression == 0 && h.width == expected.width() &&
           qAbs(h.height) == expected.height();
}

// Four pixels from three little-endian words at a time, then one word a
// pixel with its fourth byte replaced by an opaque alpha; the last pixel
// reads its three bytes alone, never past the row.
void decodeRow(const uchar* b, int width, QRgb* p) {
    constexpr QRgb opaque = 0xff000000u;
    int x = 0;
    for (; x + 4 < width; x += 4, b += 12) {
        const quint32 w0 = qFromLittleEndian<quint32>(b);
        const quint32 w1 = qFromLittleEndian<quint32>(b + 4);
        const quint32 w2 = qFromLittleEndian<quint32>(b + 8);
        p[x] = w0 | opaque;
        p[x + 1] = (w0 >> 24) | (w1 << 8) | opaque;
        p[x + 2] = (w1 >> 16) | (w2 << 16) | opaque;
        p[x + 3] = (w2 >> 8) | opaque;
    }
    for (; x + 1 < width; ++x, b += 3)
        p[x] = qFromLittleEndian<quint32>(b) | opaque;
    p[width - 1] = qRgb(b[2], b[1], b[0]);
}

// Reads the rows that follow the header, pixel for pixel as the image reader
// would, into `picture`.
bool readPlain24(QFile& file, const Header& h, QImage& picture) {
    const int rows = qAbs(h.height);
    const qsizetype stride = rowBytes24(h.width);
    const int perChunk = rowsPerChunk(stride);
    std::vector<uchar> chunk(stride * perChunk);
    for (int first = 0; first < rows; first += perChunk) {
        const int count = std::min(perChunk, rows - first);
        const qint64 bytes = stride * count;
        if (file.read(reinterpret_cast<char*>(chunk.data()), bytes) != bytes)
            return false;
        for (int i = 0; i < count; ++i) {
            const int fileRow = first + i;
            const int y = h.height > 0 ? rows - 1 - fileRow : fileRow;
            decodeRow(chunk.data() + i * stride, h.width,
                      reinterpret_cast<QRgb*>(picture.scanLine(y)));
        }
    }
    return true;
}

bool fitsForReading(const QImage& picture, QSize expected) {
    return picture.size() == expected && picture.format() == QImage::Format_RGB32 &&
           picture.isDetached();
}

} // namespace

bool readBitmap(const QString& path, QSize expected, QImage& picture) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const auto header = headerOf(file.read(plainPixelOffset));
    if (!header)
        return false;
    const qint64 needed = requiredSize(*header);
    if (needed == 0 || file.size() < needed)
        return false;
    if (isPlain24(*header, expected)) {
        if (!fitsForReading(picture, expected))
            picture = QImage(expected, QImage::Format_RGB32);
        return !picture.isNull() && readPlain24(file, *header, picture);
    }
    file.seek(0);
    QImage image;
    if (!image.loadFromData(file.readAll(), "BMP") || image.size() != expected)
        return false;
    picture = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

std::optional<QImage> readBitmap(const QString& path, QSize expected) {
    QImage picture;
    if (!readBitmap(path, expected, picture))
        return std::nullopt;
    return picture;
}

} // namespace strativa
