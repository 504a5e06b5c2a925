// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitmap_file.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr int plainPixelOffset = fileHeaderSize + infoHeaderSize;
constexpr int dotsPerMeterFallback = 2834;
// Rows are read a few dozen at a time through one small buffer: fresh memory
// for a whole picture costs more than the pixels here.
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

// Four pixels into three little-endian words at a time (blue, green, red,
// the alpha left out), the pixels left over three bytes each; the padding
// is 0.
void encodeRow(const QRgb* p, int width, qsizetype stride, uchar* b) {
    uchar* const end = b + stride;
    int x = 0;
    for (; x + 4 <= width; x += 4, b += 12) {
        qToLittleEndian<quint32>((p[x] & 0xffffffu) | (p[x + 1] << 24), b);
        qToLittleEndian<quint32>(((p[x + 1] >> 8) & 0xffffu) | (p[x + 2] << 16), b + 4);
        qToLittleEndian<quint32>(((p[x + 2] >> 16) & 0xffu) | (p[x + 3] << 8), b + 8);
    }
    for (; x < width; ++x) {
        *b++ = uchar(qBlue(p[x]));
        *b++ = uchar(qGreen(p[x]));
        *b++ = uchar(qRed(p[x]));
    }
    std::fill(b, end, uchar(0));
}

// The very bytes the image writer makes of an RGB32 picture: a 24-bit
// bottom-up bitmap.
void encodeRgb32(const QImage& image, QByteArray& bytes) {
    const int width = image.width(), height = image.height();
    const qsizetype stride = rowBytes24(width);
    bytes.resize(plainPixelOffset + stride * height);
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    putHeader(out, image, stride * height);
    out += plainPixelOffset;
    for (int y = height - 1; y >= 0; --y, out += stride)
        encodeRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, stride, out);
}

bool encodeOther(const QImage& image, QByteArray& bytes) {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "BMP");
}

// A name of its own beside `path` that no one can have guessed, made
// exclusively and never through a link: in a folder others may write, a
// link planted under a predictable name would otherwise turn the write onto
// a file of the pupil's.
int createPart(const QString& path, QString& partPath) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        quint64 random = QRandomGenerator::system()->generate64();
        QString tag;
        for (int i = 0; i < 8; ++i, random /= sizeof letters - 1)
            tag += QLatin1Char(letters[random % (sizeof letters - 1)]);
        partPath = path + u'.' + tag + bitmapPartSuffix();
        const int fd = ::open(QFile::encodeName(partPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Replaces `to` in one step (a link of that name itself, never its target);
// false when `to` cannot be replaced (a folder of that name, say).
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString bitmapPartSuffix() {
    return u".part"_s;
}

// The picture goes to a file of its own beside the old one and takes its
// place only when complete. Nothing waits for the disk: a snapshot lives no
// longer than its lesson and is read back from memory the operating system
// already holds, while a sync costs many ticks.
bool writeBitmap(const QString& path, const QImage& image) {
    QByteArray bytes;
    return writeBitmap(path, image, bytes);
}

bool writeBitmap(const QString& path, const QImage& image, QByteArray& bytes) {
    if (image.isNull())
        return false;
    if (image.format() == QImage::Format_RGB32)
        encodeRgb32(image, bytes);
    else if (!encodeOther(image, bytes))
        return false;
    QString partPath;
    const int fd = createPart(path, partPath);
    if (fd < 0)
        return false;
    QFile part;
    if (!part.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        QFile::remove(partPath);
        return false;
    }
    const bool written = part.write(bytes) == bytes.size();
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
    qint64 width = 0;
    qint64 height = 0;
    quint16 planes = 0;
    quint16 bitsPerPixel = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
};

Header headerOf(const uchar* p) {
    Header h;
    h.pixelOffset = qFromLittleEndian<quint32>(p + 10);
    h.headerSize = qFromLittleEndian<quint32>(p + 14);
    h.width = qFromLittleEndian<qint32>(p + 18);
    h.height = qFromLittleEndian<qint32>(p + 22);
    h.planes = qFromLittleEndian<quint16>(p + 26);
    h.bitsPerPixel = qFromLittleEndian<quint16>(p + 28);
    h.compression = qFromLittleEndian<quint32>(p + 30);
    h.coloursUsed = qFromLittleEndian<quint32>(p + 46);
    return h;
}

// The most a picture of `expected` size takes in any form read here: 32 bits
// a pixel behind the largest header and palette. Anything longer is refused
// before a byte of it is read.
qint64 largestFile(QSize expected) {
    constexpr qint64 largestHeaders = fileHeaderSize + 124 + 256 * 4;
    return largestHeaders + 4 * qint64(expected.width()) * expected.height();
}

// Whether the header is one of an uncompressed Windows bitmap of `expected`
// size whose pixels lie within the `fileSize` bytes of the file. Every field
// is checked against its range before any arithmetic, in 64 bits.
bool fits(const Header& h, QSize expected, qint64 fileSize) {
    const bool knownDepth = h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8 ||
                            h.bitsPerPixel == 16 || h.bitsPerPixel == 24 || h.bitsPerPixel == 32;
    if (h.headerSize < infoHeaderSize || h.headerSize > 124 || h.planes != 1 || !knownDepth)
        return false;
    if (h.compression != 0 && h.compression != 3) // plain or bit fields only
        return false;
    if (h.bitsPerPixel <= 8 && h.coloursUsed > (1u << h.bitsPerPixel))
        return false;
    if (h.width != expected.width() ||
        (h.height != expected.height() && -h.height != expected.height()))
        return false;
    if (h.pixelOffset < fileHeaderSize + h.headerSize || h.pixelOffset > fileSize)
        return false;
    const qint64 stride = ((h.width * h.bitsPerPixel + 31) / 32) * 4;
    return qint64(h.pixelOffset) + stride * expected.height() <= fileSize;
}

// The layout every snapshot and the delivered section have: 24 bits a pixel,
// no palette, rows bottom-up (or top-down).
bool isPlain24(const Header& h) {
    return h.headerSize == infoHeaderSize && h.pixelOffset == plainPixelOffset && h.planes == 1 &&
           h.bitsPerPixel == 24 && h.compression == 0;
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
    const int rows = picture.height(), width = picture.width();
    const qsizetype stride = rowBytes24(width);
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
            decodeRow(chunk.data() + i * stride, width,
                      reinterpret_cast<QRgb*>(picture.scanLine(y)));
        }
    }
    return true;
}

bool fitsForReading(const QImage& picture, QSize expected) {
    return picture.size() == expected && picture.format() == QImage::Format_RGB32 &&
           picture.isDetached();
}

// Opened without waiting (a FIFO would block for ever) and used only when it
// is a regular file; with `links` refused, a link is not followed either.
bool openRegular(const QString& path, Links links, QFile& file) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return false;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

bool readBitmap(const QString& path, QSize expected, QImage& picture, Links links) {
    QFile file;
    if (!openRegular(path, links, file))
        return false;
    const qint64 size = file.size();
    if (size < plainPixelOffset || size > largestFile(expected))
        return false;
    const QByteArray start = file.read(plainPixelOffset);
    if (start.size() != plainPixelOffset || !start.startsWith("BM"))
        return false;
    const Header header = headerOf(reinterpret_cast<const uchar*>(start.constData()));
    if (!fits(header, expected, size))
        return false;
    if (isPlain24(header)) {
        if (!fitsForReading(picture, expected))
            picture = QImage(expected, QImage::Format_RGB32);
        return !picture.isNull() && readPlain24(file, header, picture);
    }
    QByteArray whole = start + file.read(size - plainPixelOffset);
    QImage image;
    if (whole.size() != size || !image.loadFromData(whole, "BMP") || image.size() != expected)
        return false;
    picture = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

std::optional<QImage> readBitmap(const QString& path, QSize expected, Links links) {
    QImage picture;
    if (!readBitmap(path, expected, picture, links))
        return std::nullopt;
    return picture;
}

bool fileHolds(const QString& path, const QByteArray& bytes, QByteArray& back) {
    QFile file;
    if (!openRegular(path, Links::Refuse, file))
        return false;
    if (file.size() != bytes.size())
        return false;
    back.resize(bytes.size());
    return file.read(back.data(), back.size()) == back.size() && back == bytes;
}

} // namespace strativa
