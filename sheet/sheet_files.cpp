// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet_files.h"

#include "answers.h"
#include "parallel.h"
#include "qt_bridge.h"
#include "sheet_texts.h"

#include <QDir>
#include <QFile>

#include <atomic>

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

bool writeText(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (lines.join(u'\n') + u'\n').toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

// The first step whose picture could not be written, or 0.
int writeStepPictures(const QDir& dir, const QList<Step>& steps, int scale) {
    std::atomic<int> failed{0};
    forEachInParallel(int(steps.size()), 0, [&](int i) {
        const QImage& picture = steps[i].picture;
        const QImage enlarged =
            picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!enlarged.save(dir.filePath(stepFileName(i + 1)), "PNG"))
            failed = i + 1;
    });
    return failed;
}

} // namespace

QList<int> swappablePairsOf(const QList<Step>& steps, const QString& programDir) {
    exercise::Events events;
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
        if (const int step = writeStepPictures(dir, steps, files.scale))
            return fail(problem,
                        sheetText(u"cannot write %1").arg(dir.filePath(stepFileName(step))));
        QStringList lines;
        for (const Step& step : steps)
            lines.append(step.listLine);
        if (!writeText(dir.filePath(listFileName), lines))
            return fail(problem, sheetText(u"cannot write %1").arg(dir.filePath(listFileName)));
        return writeWorksheet(dir.filePath(pdfFileName), files.sheet, files.style, problem);
    };
    return writeSheetFolder(outDir, contents, error);
}

} // namespace strativa::sheet
