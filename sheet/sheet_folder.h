// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

namespace strativa::sheet {

// Writes the files of a sheet into a folder of their own.
using FolderContents = std::function<bool(const QString& folder, QString* error)>;

enum class FolderResult {
    Written,
    Refused, // the output folder is not one to write into; nothing was touched
    Failed,  // writing failed; nothing was left behind
};

// Lets `contents` write everything into a temporary folder beside `outDir`
// and moves it into place only when all of it is written, so that a failure
// leaves nothing behind. A new `outDir` is the temporary folder renamed. An
// existing one is written into only when it is empty or holds nothing but
// files an earlier sheet wrote (by their names): the new files replace them,
// and of the earlier files those not written again are removed; nothing else
// in it is ever touched. A symbolic link is refused. The reason of a refusal
// or a failure is in `error`.
FolderResult writeSheetFolder(const QString& outDir, const FolderContents& contents,
                              QString* error);

// Whether `name` is one of the files a sheet or a class set writes.
bool isSheetFileName(const QString& name);

QString stepFileName(int step);

} // namespace strativa::sheet
