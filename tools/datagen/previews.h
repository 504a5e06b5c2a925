// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace strativa::datagen {

// Pictures for looking at the delivered files without running the program:
// icons.png, a contact sheet of the icons enlarged over sea water and sky,
// and sounds/<name>.png, a waveform plot of each sound. They are read back
// from `dataDir` the way the program reads them. Returns false and says why
// in `error` when something cannot be read or written.
bool writePreviews(const QString& dataDir, const QString& previewDir, QString& error);

} // namespace strativa::datagen
