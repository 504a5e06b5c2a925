// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet_folder.h"

#include "sheet_texts.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

FolderResult fail(QString* error, FolderResult result, const QString& reason) {
    if (error)
        *error = reason;
    return result;
}

QFileInfoList entriesOf(const QString& folder) {
    return QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A plain file under one of the sheet's names, never a link or a folder.
bool isEarlierSheetFile(const QFileInfo& entry) {
    return !entry.isSymLink() && entry.isFile() && isSheetFileName(entry.fileName());
}

// The first entry of the folder that no sheet wrote, or empty.
QString foreignEntry(const QString& folder) {
    for (const QFileInfo& entry : entriesOf(folder)) {
        if (!isEarlierSheetFile(entry))
            return entry.fileName();
    }
    return {};
}

QString refusalToReplace(const QString& folder, const QString& foreign) {
    return sheetText(
               u"%1 holds other files (\"%2\"); name a new or empty folder, or an earlier sheet's "
               u"folder")
        .arg(folder, foreign);
}

// rename(2) replaces an existing file in one step, which QFile::rename will
// not do.
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The new files go in one by one over the earlier sheet's; what the earlier
// sheet wrote and the new one did not is removed by name.
FolderResult replaceEarlierSheet(const QString& work, const QString& target, QString* error) {
    if (const QString foreign = foreignEntry(target); !foreign.isEmpty())
        return fail(error, FolderResult::Refused, refusalToReplace(target, foreign));
    QStringList written;
    const QDir into(target);
    for (const QFileInfo& file : entriesOf(work)) {
        if (!replaceFile(file.filePath(), into.filePath(file.fileName())))
            return fail(error, FolderResult::Failed,
                        sheetText(u"cannot move %1 into %2").arg(file.fileName(), target));
        written.append(file.fileName());
    }
    for (const QFileInfo& entry : entriesOf(target)) {
        if (!written.contains(entry.fileName()) && isEarlierSheetFile(entry))
            QFile::remove(entry.filePath());
    }
    return FolderResult::Written;
}

void openToOthers(const QString& folder) {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther);
}

} // namespace

bool isSheetFileName(const QString& name) {
    static const QRegularExpression ours(
        u"^(step-\\d\\d\\.png|list\\.txt|sheet\\.pdf|pupils\\.pdf|answers\\.pdf|class\\.json|"
        u"exercise-\\d{2,3}\\.strativa)$"_s);
    return ours.match(name).hasMatch();
}

QString stepFileName(int step) {
    return u"step-%1.png"_s.arg(step, 2, 10, QChar(u'0'));
}

FolderResult writeSheetFolder(const QString& outDir, const FolderContents& contents,
                              QString* error) {
    const QFileInfo target(QDir::cleanPath(QDir::current().absoluteFilePath(outDir)));
    const QString parent = target.absolutePath();
    if (!QFileInfo(parent).isDir()) {
        const bool exists = QFileInfo::exists(parent);
        return fail(error, FolderResult::Refused,
                    exists ? sheetText(u"%1 is not a folder").arg(parent)
                           : sheetText(u"the folder %1 does not exist").arg(parent));
    }
    if (target.isSymLink())
        return fail(
            error, FolderResult::Refused,
            sheetText(u"%1 is a symbolic link; name the folder itself").arg(target.filePath()));
    if (target.exists() && !target.isDir())
        return fail(error, FolderResult::Refused,
                    sheetText(u"%1 exists and is not a folder").arg(target.filePath()));
    if (target.isDir()) {
        if (const QString foreign = foreignEntry(target.filePath()); !foreign.isEmpty())
            return fail(error, FolderResult::Refused, refusalToReplace(target.filePath(), foreign));
    }

    QTemporaryDir work(QDir(parent).filePath(u"."_s + target.fileName() + u"-XXXXXX"_s));
    if (!work.isValid())
        return fail(error, FolderResult::Failed,
                    sheetText(u"cannot write into %1: %2").arg(parent, work.errorString()));
    if (!contents(work.path(), error))
        return FolderResult::Failed;
    if (!target.exists()) {
        openToOthers(work.path());
        if (!QDir().rename(work.path(), target.filePath()))
            return fail(error, FolderResult::Failed,
                        sheetText(u"cannot make the folder %1").arg(target.filePath()));
        work.setAutoRemove(false);
        return FolderResult::Written;
    }
    return replaceEarlierSheet(work.path(), target.filePath(), error);
}

} // namespace strativa::sheet
