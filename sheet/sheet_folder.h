// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "replay.h"

#include <QList>
#include <QString>

namespace strativa::sheet {

// What goes into the output folder: step-01.png … (one picture per step,
// enlarged `scale` times without smoothing), list.txt (the list of past
// events, UTF-8, one line per step) and sheet.pdf (the worksheet).
struct SheetFiles {
    QList<Step> steps;
    QList<int> columns;
    int scale = 1;
};

// Writes everything into a temporary folder beside `outDir` and renames it
// into place only when all of it is written, so a failure leaves nothing
// behind. An existing `outDir` is replaced only when it is empty or holds
// nothing but an earlier sheet's files. Returns false with the reason in
// `error`.
bool writeSheetFolder(const QString& outDir, const SheetFiles& files, QString* error);

QString stepFileName(int step);

} // namespace strativa::sheet
