// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet_folder.h"

#include "worksheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

const QString listFileName = u"list.txt"_s;
const QString pdfFileName = u"sheet.pdf"_s;

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

// Whether the folder holds nothing that this program did not write.
bool holdsOnlySheetFiles(const QDir& dir) {
    static const QRegularExpression ours(u"^(step-\\d\\d\\.png|list\\.txt|sheet\\.pdf)$"_s);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() || !ours.match(entry.fileName()).hasMatch())
            return false;
    }
    return true;
}

bool writeText(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (lines.join(u'\n') + u'\n').toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

bool writeAll(const QString& folder, const SheetFiles& files, QString* error) {
    const QDir dir(folder);
    for (int i = 0; i < files.steps.size(); ++i) {
        const QImage& picture = files.steps[i].picture;
        const QImage enlarged = picture.scaled(picture.size() * files.scale, Qt::IgnoreAspectRatio,
                                               Qt::FastTransformation);
        const QString path = dir.filePath(stepFileName(i + 1));
        if (!enlarged.save(path, "PNG"))
            return fail(error, u"cannot write %1"_s.arg(path));
    }
    QStringList lines;
    for (const Step& step : files.steps)
        lines.append(step.listLine);
    if (!writeText(dir.filePath(listFileName), lines))
        return fail(error, u"cannot write %1"_s.arg(dir.filePath(listFileName)));
    return writeWorksheet(dir.filePath(pdfFileName), files.steps, files.columns, error);
}

// The new folder takes the old one's place; the old one goes only after.
bool moveIntoPlace(const QString& from, const QString& to, QString* error) {
    QDir root;
    const QFileInfo target(to);
    if (!target.exists())
        return root.rename(from, to) || fail(error, u"cannot make the folder %1"_s.arg(to));
    const QString old = from + u"-old"_s;
    if (!root.rename(to, old))
        return fail(error, u"cannot replace the folder %1"_s.arg(to));
    if (!root.rename(from, to)) {
        root.rename(old, to);
        return fail(error, u"cannot replace the folder %1"_s.arg(to));
    }
    QDir(old).removeRecursively();
    return true;
}

} // namespace

QString stepFileName(int step) {
    return u"step-%1.png"_s.arg(step, 2, 10, QChar(u'0'));
}

bool writeSheetFolder(const QString& outDir, const SheetFiles& files, QString* error) {
    const QFileInfo target(QDir::cleanPath(QDir::current().absoluteFilePath(outDir)));
    const QString parent = target.absolutePath();
    if (!QFileInfo(parent).isDir()) {
        const bool exists = QFileInfo::exists(parent);
        return fail(error, exists ? u"%1 is not a folder"_s.arg(parent)
                                  : u"the folder %1 does not exist"_s.arg(parent));
    }
    if (target.exists() && !target.isDir())
        return fail(error, u"%1 exists and is not a folder"_s.arg(target.filePath()));
    if (target.isDir() && !holdsOnlySheetFiles(QDir(target.filePath())))
        return fail(error, u"%1 holds other files; name a new or empty folder, or an earlier "
                           u"sheet's folder"_s.arg(target.filePath()));

    QTemporaryDir work(QDir(parent).filePath(u"."_s + target.fileName() + u"-XXXXXX"_s));
    if (!work.isValid())
        return fail(error, u"cannot write into %1: %2"_s.arg(parent, work.errorString()));
    if (!writeAll(work.path(), files, error))
        return false;
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
    if (!moveIntoPlace(work.path(), target.filePath(), error))
        return false;
    work.setAutoRemove(false);
    return true;
}

} // namespace strativa::sheet
