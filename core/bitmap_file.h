// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace strativa {

// Windows bitmap files of the cross-section. Writing replaces the file only
// once the whole new file is written, so a failed write leaves no half file.
// The new file is first made beside it under `path`, a dot, eight random
// letters and bitmapPartSuffix(), created afresh and never through a link.
bool writeBitmap(const QString& path, const QImage& image);
// The same, leaving in `bytes` the whole file as written; its memory is
// reused from call to call.
bool writeBitmap(const QString& path, const QImage& image, QByteArray& bytes);
QString bitmapPartSuffix();

// Whether a link at the path itself is followed when reading.
enum class Links { Follow, Refuse };

// Reads a bitmap and accepts it only when it is a regular file, complete and
// of the expected size; a truncated file, which the image reader would fill
// with black rows, is refused, and so is a file longer than any picture of
// that size can be (before any of it is read). The result is always RGB32.
std::optional<QImage> readBitmap(const QString& path, QSize expected, Links links = Links::Follow);
// The same into `picture`, whose pixels are reused when it already is an
// RGB32 picture of that size shared with no one. On failure `picture` may hold
// part of the file.
bool readBitmap(const QString& path, QSize expected, QImage& picture, Links links = Links::Follow);

// Whether the regular file at `path` (not a link) holds exactly `bytes`; it is
// read into `back`, whose memory is reused from call to call.
bool fileHolds(const QString& path, const QByteArray& bytes, QByteArray& back);

} // namespace strativa
