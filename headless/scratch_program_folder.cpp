// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scratch_program_folder.h"

#include "qt_bridge.h"
#include "snapshot_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace strativa {

QString deliveredDataDir() {
    return QStringLiteral(STRATIVA_DATA_DIR);
}

ScratchProgramFolder::ScratchProgramFolder() {
    const QDir data(deliveredDataDir());
    for (const QString& name : data.entryList(QDir::Files)) {
        if (SnapshotStore::isLeftover(toUtf8(name)))
            continue; // snapshots a manual run of the program left behind
        if (QFileInfo(data.filePath(name)).isExecutable())
            continue; // the programs themselves: a lesson reads only data files
        QFile::copy(data.filePath(name), dir_.filePath(name));
    }
}

} // namespace strativa
