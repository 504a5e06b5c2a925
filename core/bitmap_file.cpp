#include "bitmap_file.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace strativa {

bool writeBitmap(const QString& path, const QImage& image) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {

// The bytes an uncompressed bitmap needs, from its own header; 0 when the
// header is not one of an uncompressed Windows bitmap.
qint64 requiredSize(const QByteArray& data) {
    if (data.size() < 54 || !data.startsWith("BM"))
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const quint32 pixelOffset = qFromLittleEndian<quint32>(p + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 14);
    if (headerSize < 40)
        return 0;
    const qint32 width = qFromLittleEndian<qint32>(p + 18);
    const qint32 height = qFromLittleEndian<qint32>(p + 22);
    const quint16 bitsPerPixel = qFromLittleEndian<quint16>(p + 28);
    const quint32 compression = qFromLittleEndian<quint32>(p + 30);
    if (width <= 0 || height == 0 || bitsPerPixel == 0 || bitsPerPixel > 32)
        return 0;
    if (compression != 0 && compression != 3) // plain or bit fields only
        return 0;
    const qint64 stride = ((qint64(width) * bitsPerPixel + 31) / 32) * 4;
    return qint64(pixelOffset) + stride * qAbs(qint64(height));
}

} // namespace

std::optional<QImage> readBitmap(const QString& path, QSize expected) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    const qint64 needed = requiredSize(data);
    if (needed == 0 || data.size() < needed)
        return std::nullopt;
    QImage image;
    if (!image.loadFromData(data, "BMP") || image.size() != expected)
        return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace strativa
