// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sheet_folder.h"
#include "worksheet.h"

#include <QByteArrayView>
#include <QIODevice>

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

// Why writing `path` failed with `error` (an errno value), in words for the
// teacher; a full disk is named as such, since only room helps then.
QString writeFailure(const QString& path, int error);

// Writes `bytes` into a new file at `path`, never through a link or over an
// existing file, and on to the disk before it returns; false with the reason
// in `error` when any of the write, the sync or the close fails.
bool writeNewFile(const QString& path, QByteArrayView bytes, QString* error);

// A new file for Qt's writers (the PDF), which do not report a failed write:
// every write is checked here, the first failure kept, and `finish` answers
// for all of them once the writer is done.
class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(QString path);
    ~CheckedFile() override;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    bool openNew(QString* error);
    bool isSequential() const override { return true; }
    // Rewrites `length` bytes at `offset` of what was written.
    bool overwrite(qint64 offset, QByteArrayView bytes);
    // Reads back what was written, for a fix-up before `finish`.
    qint64 readAt(qint64 offset, char* into, qint64 length) const;
    // Syncs and closes the file; false, with the reason, when anything
    // written is not on the disk.
    bool finish(QString* error);
    qint64 writtenSize() const { return written_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QString path_;
    int fd_ = -1;
    int failure_ = 0;
    qint64 written_ = 0;
};

} // namespace strativa::sheet
