// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace strativa {

// Windows bitmap files of the cross-section. Writing replaces the file only
// once the whole new file is written, so a failed write leaves no half file.
bool writeBitmap(const QString& path, const QImage& image);

// Reads a bitmap and accepts it only when it is complete and of the expected
// size; a truncated file, which the image reader would fill with black rows,
// is refused. The result is always RGB32.
std::optional<QImage> readBitmap(const QString& path, QSize expected);
// The same into `picture`, whose pixels are reused when it already is an
// RGB32 picture of that size shared with no one. On failure `picture` may hold
// part of the file.
bool readBitmap(const QString& path, QSize expected, QImage& picture);

} // namespace strativa
