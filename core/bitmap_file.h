// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture.h"
#include "regular_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace strativa {

// The bytes of a whole file.
using Bytes = std::vector<std::uint8_t>;

// Windows bitmap files of the cross-section, 24 bits a pixel, rows bottom-up
// (the alpha of the pixels is left out). Writing replaces the file only once
// the whole new file is written, so a failed write leaves no half file. The
// new file is first made beside it under `path`, a dot, eight random letters
// and bitmapPartSuffix(), created afresh and never through a link. Paths are
// UTF-8.
bool writeBitmap(const std::string& path, const Picture& picture);
// The same, leaving in `bytes` the whole file as written; its memory is
// reused from call to call.
bool writeBitmap(const std::string& path, const Picture& picture, Bytes& bytes);
std::string bitmapPartSuffix();

// Reads a bitmap and accepts it only when it is a regular file, complete and
// of the expected size; a truncated file is refused, and so is a file longer
// than any picture of that size can be (before any of it is read). Plain and
// bit-field bitmaps of 1, 4, 8, 16, 24 and 32 bits a pixel are read, the
// pixels made opaque.
std::optional<Picture> readBitmap(const std::string& path, PictureSize expected,
                                  Links links = Links::Follow);
// The same into `picture`, whose pixels are reused when it already is a
// picture of that size shared with no one. On failure `picture` may hold part
// of the file.
bool readBitmap(const std::string& path, PictureSize expected, Picture& picture,
                Links links = Links::Follow);

// Whether the regular file at `path` (not a link) holds exactly `bytes`; it is
// read into `back`, whose memory is reused from call to call.
bool fileHolds(const std::string& path, const Bytes& bytes, Bytes& back);

} // namespace strativa
