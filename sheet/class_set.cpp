// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "class_set.h"

#include "exercise_file.h"
#include "parallel.h"
#include "qt_bridge.h"
#include "sheet_texts.h"

#include <QDir>

#include <vector>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

using namespace strativa::exercise;

QString exerciseFileName(int number) {
    return u"exercise-%1.strativa"_s.arg(number, 2, 10, QChar(u'0'));
}

Sheet sheetOf(const Exercise& exercise, const QList<int>& columns, const QString& programDir) {
    QList<Action> actions;
    for (EventCode code : exercise.events)
        actions.append({code, captionOf(code)});
    return {replay(actions, programDir, OnRefusal::Stop).steps, columns,
            QList<int>(exercise.swappable.begin(), exercise.swappable.end()), exercise.number};
}

ClassOutcome writeClassSet(const QString& outDir, const ClassRequest& request,
                           const QString& programDir) {
    ClassOutcome outcome;
    outcome.generated = true;
    auto contents = [&](const QString& folder, QString* error) {
        const GeneratedClassSet generated = generateClassSet(
            request.level, request.seed, request.size, toUtf8(programDir), request.style.threads);
        outcome.report += generated.report;
        if (!generated.complete) {
            outcome.generated = false;
            *error = sheetText(
                         u"only %1 different exercises of level %2 were found for %3 sheets within "
                         u"%4 candidates")
                         .arg(generated.set.sheets.size())
                         .arg(request.level)
                         .arg(request.size)
                         .arg(generated.report.candidates);
            return false;
        }
        const ClassSet& set = generated.set;

        std::vector<Sheet> sheets(std::size_t(set.sheets.size()));
        forEachInParallel(int(sheets.size()), request.style.threads, [&](int i) {
            const auto at = std::size_t(i);
            sheets[at] = sheetOf(set.sheets[at], request.columns, programDir);
        });
        const QDir dir(folder);
        // The file's failure as Qt's words for it, which the teacher is told.
        auto write = [&](const QString& path, const std::string& bytes) {
            std::string failure;
            if (writeFileAtomically(toUtf8(path), bytes, &failure))
                return true;
            *error = toQString(failure);
            return false;
        };
        for (const Exercise& exercise : set.sheets) {
            if (!write(dir.filePath(exerciseFileName(*exercise.number)), exerciseJson(exercise)))
                return false;
        }
        return write(dir.filePath(u"class.json"_s), classJson(set)) &&
               writeClassBooklets(dir.filePath(u"pupils.pdf"_s), dir.filePath(u"answers.pdf"_s),
                                  QList<Sheet>(sheets.begin(), sheets.end()), request.style, error);
    };
    outcome.result = writeSheetFolder(outDir, contents, &outcome.error);
    return outcome;
}

} // namespace strativa::sheet
