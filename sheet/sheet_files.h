// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sheet_folder.h"
#include "worksheet.h"

namespace strativa::sheet {

// What a single sheet's folder holds: step-01.png … (one picture per step,
// enlarged `scale` times without smoothing), list.txt (the list of past
// events, UTF-8, one line per step) and sheet.pdf (the worksheet).
struct SheetFiles {
    Sheet sheet;
    int scale = 1;
    PrintStyle style;
};

// The swappable pairs of the steps' events, found by replaying them.
QList<int> swappablePairsOf(const QList<Step>& steps, const QString& programDir);

// Writes the sheet's files into `outDir` as one folder, all or nothing; the
// step pictures are encoded side by side.
FolderResult writeSingleSheet(const QString& outDir, const SheetFiles& files, QString* error);

} // namespace strativa::sheet
