// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QList>

namespace strativa::datagen {

// The sizes the program icon is delivered in: PNG files for the desktop and
// the entries of the icon file.
inline constexpr int programIconPngSizes[] = {16, 32, 48, 64, 128, 256};
inline constexpr int programIconIcoSizes[] = {16, 32, 48, 256};
// And for the web edition's manifest, which a home screen takes its icon from.
inline constexpr int programIconWebSizes[] = {192, 512};

// The program icon, drawn at `size` pixels: folded rock layers in the
// program's first five layer colours under sea water, in a rounded frame.
QImage programIcon(int size);

} // namespace strativa::datagen
