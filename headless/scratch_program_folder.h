// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTemporaryDir>

namespace strativa {

// The folder the build makes the delivered data files in, beside the programs.
QString deliveredDataDir();

// A temporary program folder holding copies of the delivered data files, on
// the same kind of disk as the build: the data a lesson reads, without the
// programs and without snapshots a manual run of the program left behind.
class ScratchProgramFolder {
public:
    ScratchProgramFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};

} // namespace strativa
