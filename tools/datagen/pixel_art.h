// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace strativa::datagen {

// A picture kept as readable text: a palette of one-character names and a
// grid of those characters, one per pixel (the format is described in
// data/README.md).
struct PixelArt {
    QString fileName; // the delivered file the picture becomes
    QImage image;     // ARGB32, not premultiplied
};

// Reads an art file; on failure returns nothing and says why in `error`,
// naming the file and line.
std::optional<PixelArt> readPixelArt(const QString& path, QString& error);

} // namespace strativa::datagen
