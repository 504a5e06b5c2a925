// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace strativa::datagen {

// An icon file with one 32-bit entry (with alpha) per image, written byte by
// byte so that the same pictures always give the same file. Images up to 128
// pixels are stored as bitmaps with an AND mask for readers that ignore the
// alpha channel; 256-pixel images as PNG, which icon readers expect there.
QByteArray icoFile(const QList<QImage>& images);

} // namespace strativa::datagen
