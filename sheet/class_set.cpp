// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "class_set.h"

#include "exercise_file.h"
#include "exercise_link.h"
#include "parallel.h"
#include "qt_bridge.h"
#include "sheet_files.h"
#include "sheet_texts.h"

#include <QDir>

#include <vector>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

using namespace strativa::exercise;

// At least two digits, padded with zeros: 7 gives exercise-07.strativa, 12 gives
// exercise-12.strativa and 120 gives exercise-120.strativa.
QString exerciseFileName(int number) {
    return u"exercise-%1.strativa"_s.arg(number, 2, 10, QChar(u'0'));
}

namespace {

// A sheet's number, events and right orders, without its pictures.
Sheet keySheetOf(const Exercise& exercise) {
    Sheet sheet;
    // The opening step carries no event, so the n-th event stands at index n: three events make
    // four steps.
    sheet.steps.append(Step{});
    for (EventCode code : exercise.events)
        sheet.steps.append(Step{code, {}, {}, {}});
    sheet.swappable = QList<int>(exercise.swappable.begin(), exercise.swappable.end());
    sheet.number = exercise.number;
    sheet.answers = exercise.answers;
    sheet.level = exercise.level;
    return sheet;
}

} // namespace

// The key sheet supplies number, answers, level and swappable pairs; its picture-less steps are
// then replaced by the replayed ones.
Sheet sheetOf(const Exercise& exercise, const QList<int>& columns, const QString& programDir) {
    QList<Action> actions;
    for (EventCode code : exercise.events)
        actions.append({code, captionOf(code)});
    Sheet sheet = keySheetOf(exercise);
    sheet.steps = replay(actions, programDir, OnRefusal::Stop).steps;
    sheet.columns = columns;
    return sheet;
}

// The work is done in `contents`, which writeSheetFolder is handed together with the target
// folder. `generated` starts true and is cleared only when the search comes up short, so a folder
// that is refused or fails for another reason shows in `result` alone.
ClassOutcome writeClassSet(const QString& outDir, const ClassRequest& request,
                           const QString& programDir) {
    ClassOutcome outcome;
    outcome.generated = true;
    auto contents = [&](const QString& folder, QString* error) {
        GeneratedClassSet generated = generateClassSet(request.level, request.seed, request.size,
                                                       toUtf8(programDir), request.style.threads);
        // The sheets are replayed for the booklets; a class's final pictures
        // held meanwhile would take half a megabyte a sheet.
        std::vector<Picture>().swap(generated.targets);
        // Added before the completeness test, so that the caller has the counts of a search that
        // fell short too.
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
        ClassSet set = generated.set;
        // Set before `batch` and classJson read it: the links and class.json take the address from
        // here.
        set.webUrl = toUtf8(request.webUrl);

        // Replayed batch by batch as the booklets take them: a whole class's
        // pictures at once would take gigabytes.
        auto batch = [&](int first, int count) {
            // Sized beforehand so that each worker fills its own element and no lock is needed.
            // With first 8 and count 4, i runs from 0 to 3 and the exercises are those at indices
            // 8 to 11.
            std::vector<Sheet> sheets(static_cast<std::size_t>(count));
            forEachInParallel(count, request.style.threads, [&](int i) {
                const Exercise& exercise = set.sheets[std::size_t(first + i)];
                Sheet& sheet = sheets[std::size_t(i)];
                sheet = sheetOf(exercise, request.columns, programDir);
                // The link stays empty without a web address, and also when exerciseUrl gives no
                // value.
                if (!set.webUrl.empty())
                    sheet.link = toQString(exerciseUrl(set.webUrl, exercise).value_or(""));
            });
            return QList<Sheet>(sheets.begin(), sheets.end());
        };
        // The marking pages need every sheet's events, not its pictures.
        QList<Sheet> keys;
        // In the order of set.sheets, the same order `batch` indexes, so that key n and printed
        // sheet n belong to one exercise.
        for (const Exercise& exercise : set.sheets)
            keys.append(keySheetOf(exercise));
        const QDir dir(folder);
        auto write = [&](const QString& path, const std::string& bytes) {
            // The view copies nothing; `bytes` outlives the call because the temporary passed to
            // `write` lasts until the full expression ends.
            return writeNewFile(path, QByteArrayView(bytes.data(), qsizetype(bytes.size())), error);
        };
        // Each exercise must have its number by now, since it names the file. The first failed
        // write ends the whole set.
        for (const Exercise& exercise : set.sheets) {
            if (!write(dir.filePath(exerciseFileName(*exercise.number)), exerciseJson(exercise)))
                return false;
        }
        // The booklets, the slow part, are begun only once class.json is written.
        return write(dir.filePath(u"class.json"_s), classJson(set)) &&
               writeClassBooklets(dir.filePath(u"pupils.pdf"_s), dir.filePath(u"answers.pdf"_s),
                                  keys, batch, request.style, error);
    };
    // `contents` fills `generated`, `report` and the error by reference during this call, so they
    // are settled only when it returns.
    outcome.result = writeSheetFolder(outDir, contents, &outcome.error);
    return outcome;
}

} // namespace strativa::sheet
