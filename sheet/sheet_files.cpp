// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet_files.h"

#include "answers.h"
#include "parallel.h"
#include "qt_bridge.h"
#include "sheet_texts.h"

#include "file_descriptor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

// Produces the files of a single sheet and the checked writing beneath them. writeSingleSheet
// passes a callback to writeSheetFolder, which runs it on a temporary folder; pictures, list and
// worksheet follow in that order, and the first failure ends the run with its reason. New files
// are opened through openNewFile, either by writeNewFile for bytes already in memory or by
// CheckedFile for a writer that streams. A CheckedFile needs openNew first, then its writes and
// any readAt or overwrite, and finish last.
const QString listFileName = u"list.txt"_s;
// Both names must also match isSheetFileName, or the next run would refuse the folder as holding
// other files.
const QString pdfFileName = u"sheet.pdf"_s;

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// An existing name fails with EEXIST. On -1 the reason is in errno, which callers must read before
// another call changes it.
int openNewFile(const QString& path) {
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Encoded in memory, so that the file's own write, sync and close are
// checked: Qt's image writer does not report a failed close.
bool writeStepPictures(const QDir& dir, const QList<Step>& steps, int scale, QString* error) {
    std::atomic<bool> failed{false};
    // One slot per step, each written only by its own index, so the parallel calls need no lock.
    std::vector<QString> reasons(std::size_t(steps.size()));
    forEachInParallel(int(steps.size()), 0, [&](int i) {
        const QImage& picture = steps[i].picture;
        const QImage enlarged =
            picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString path = dir.filePath(stepFileName(i + 1));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!enlarged.save(&buffer, "PNG")) {
            reasons[std::size_t(i)] = sheetText(u"cannot write %1").arg(path);
            failed = true;
        } else if (!writeNewFile(path, png, &reasons[std::size_t(i)])) {
            failed = true;
        }
    });
    if (!failed)
        return true;
    // Read in step order: if steps 5 and 2 both fail, step 2 is reported, whichever failed first.
    for (const QString& reason : reasons) {
        if (!reason.isEmpty())
            return fail(error, reason);
    }
    return false;
}

} // namespace

QString writeFailure(const QString& path, int error) {
    return sheetText(u"cannot write %1: %2").arg(path, systemErrorText(error));
}

bool writeNewFile(const QString& path, QByteArrayView bytes, QString* error) {
    FileDescriptor file(openNewFile(path));
    const bool written = file.get() >= 0 &&
                         writeFully(file.get(), bytes.data(), std::size_t(bytes.size())) &&
                         ::fsync(file.get()) == 0;
    // Saved before close, which may overwrite the errno of a failed open, write or sync.
    const int failure = errno;
    // A close failure is reported only when all before it succeeded; otherwise the earlier reason
    // stands.
    if (file.get() >= 0 && !file.close() && written)
        return fail(error, writeFailure(path, errno));
    return written || fail(error, writeFailure(path, failure));
}

CheckedFile::CheckedFile(QString path) : path_(std::move(path)) {}

CheckedFile::~CheckedFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool CheckedFile::openNew(QString* error) {
    fd_ = openNewFile(path_);
    if (fd_ < 0)
        return fail(error, writeFailure(path_, errno));
    return open(QIODevice::WriteOnly);
}

// After one failure nothing more is written, so failure_ keeps the first cause.
qint64 CheckedFile::writeData(const char* data, qint64 size) {
    if (failure_ != 0)
        return -1;
    if (!writeFully(fd_, data, std::size_t(size))) {
        // Zero in failure_ means no failure, so an unset errno becomes EIO.
        failure_ = errno != 0 ? errno : EIO;
        return -1;
    }
    written_ += size;
    return size;
}

bool CheckedFile::overwrite(qint64 offset, QByteArrayView bytes) {
    if (failure_ != 0)
        return false;
    // pwrite leaves the file position alone, so later writes still continue at the end. A short
    // count is a failure too.
    if (::pwrite(fd_, bytes.data(), std::size_t(bytes.size()), off_t(offset)) != bytes.size()) {
        failure_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

// May return fewer bytes than asked near the end of the file. A failure here is not kept in
// failure_, so finish does not report it.
qint64 CheckedFile::readAt(qint64 offset, char* into, qint64 length) const {
    // Opened write-only; a second descriptor reads the same file.
    FileDescriptor reader(
        ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (reader.get() < 0)
        return -1;
    return ::pread(reader.get(), into, std::size_t(length), off_t(offset));
}

bool CheckedFile::finish(QString* error) {
    close();
    if (failure_ == 0 && ::fsync(fd_) != 0)
        failure_ = errno;
    // Closed even after a failure; the -1 left behind keeps the destructor from closing the
    // descriptor again.
    if (::close(std::exchange(fd_, -1)) != 0 && failure_ == 0)
        failure_ = errno;
    return failure_ == 0 || fail(error, writeFailure(path_, failure_));
}

QList<int> swappablePairsOf(const QList<Step>& steps, const QString& programDir) {
    exercise::Events events;
    // Starts at 1, leaving out the first step's code: four steps give three events. The list must
    // not be empty, as its last picture is read below.
    for (qsizetype i = 1; i < steps.size(); ++i)
        events.push_back(steps[i].code);
    exercise::HistoryReplayer replayer(toUtf8(programDir));
    const std::vector<int> pairs =
        exercise::swappablePairs(replayer, events, toPicture(steps.last().picture));
    return QList<int>(pairs.begin(), pairs.end());
}

FolderResult writeSingleSheet(const QString& outDir, const SheetFiles& files, QString* error) {
    auto contents = [&](const QString& folder, QString* problem) {
        const QDir dir(folder);
        const QList<Step>& steps = files.sheet.steps;
        if (!writeStepPictures(dir, steps, files.scale, problem))
            return false;
        QStringList lines;
        for (const Step& step : steps)
            lines.append(step.listLine);
        // The last line ends in a newline too: lines a and b become "a\nb\n".
        if (!writeNewFile(dir.filePath(listFileName), (lines.join(u'\n') + u'\n').toUtf8(),
                          problem))
            return false;
        return writeWorksheet(dir.filePath(pdfFileName), files.sheet, files.style, problem);
    };
    return writeSheetFolder(outDir, contents, error);
}

} // namespace strativa::sheet
