// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture.h"
#include "surface.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace strativa {

// The core's texts are UTF-8.
inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline std::string toUtf8(const QString& text) {
    return text.toStdString();
}
QStringList toQStringList(const std::vector<std::string>& lines);

// An RGB32 image over the picture's own pixels, nothing copied. The image
// holds the picture, so its pixels stay as they are for as long as the image
// lives: the next write to the picture gives the picture pixels of its own.
// Writing to the image copies its pixels first, as for any read-only buffer.
QImage toQImage(const Picture& picture);
// The image's pixels as RGB32 (as QImage::convertToFormat makes them) and its
// resolution, copied into a picture of its own.
Picture toPicture(const QImage& image);

inline QRect toQRect(const PixelBox& box) {
    if (box.isEmpty())
        return {};
    return QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
}

} // namespace strativa
