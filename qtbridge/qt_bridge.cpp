// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt_bridge.h"

#include <cstring>

namespace strativa {

// Carries lists of text and pictures between the core's standard C++ types and Qt's. Text is
// converted line by line; a picture is shared on the way to Qt and copied on the way back.
QStringList toQStringList(const std::vector<std::string>& lines) {
    QStringList list;
    list.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines)
        list.append(toQString(line));
    return list;
}

QImage toQImage(const Picture& picture) {
    if (picture.isNull())
        return {};
    // A Picture of its own on the heap keeps the pixels alive. QImage calls the cleanup function
    // below once the last image sharing this buffer is gone, and that deletes it.
    auto* held = new Picture(picture);
    QImage image(
        reinterpret_cast<const uchar*>(held->constBits()), held->width(), held->height(),
        held->bytesPerLine(), QImage::Format_RGB32,
        [](void* info) { delete static_cast<Picture*>(info); }, held);
    image.setDotsPerMeterX(picture.dotsPerMeterX());
    image.setDotsPerMeterY(picture.dotsPerMeterY());
    return image;
}

Picture toPicture(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage rgb32 = image.convertToFormat(QImage::Format_RGB32);
    Picture picture(rgb32.width(), rgb32.height());
    for (int y = 0; y < rgb32.height(); ++y)
        std::memcpy(picture.scanLine(y), rgb32.constScanLine(y),
                    std::size_t(picture.bytesPerLine()));
    picture.setDotsPerMeterX(image.dotsPerMeterX());
    picture.setDotsPerMeterY(image.dotsPerMeterY());
    return picture;
}

} // namespace strativa
