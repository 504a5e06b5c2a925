// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "marking.h"

#include "answers.h"
#include "class_file.h"
#include "event_words.h"
#include "exercise_words.h"
#include "parallel.h"
#include "qt_bridge.h"
#include "results_pdf.h"
#include "sheet_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

using namespace strativa::exercise;

namespace {

// The line, from 1, of a byte of a file, for a message naming where a file
// that is no JSON goes wrong.
int lineOf(const QString& path, std::size_t offset) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.read(qint64(offset));
    return int(bytes.count('\n')) + 1;
}

QString lineText(const QString& path, qsizetype line) {
    return sheetText(u"%1 line %2").arg(path, QString::number(line));
}

// A problem after the file, or the line of a file, it is in.
QString problemIn(const QString& where, const QString& problem) {
    return sheetText(u"%1: %2").arg(where, problem);
}

// With an offset the answer is the path and its line; without one the problem is of the whole file
// and the path stands alone.
QString where(const QString& path, std::optional<std::size_t> offset) {
    return offset ? lineText(path, lineOf(path, *offset)) : path;
}

// The library's message on one line, after the file it is about.
QString libraryMessage(const std::string& message) {
    // The order matters: a break after "。" goes without a space, as Japanese text has none there,
    // and only then do the remaining breaks turn into spaces.
    return toQString(message).replace(u"。\n"_s, u"。"_s).replace(u'\n', u' ');
}

bool isAnswerFile(const QString& path) {
    return QFileInfo(path).suffix().compare(toQString(exerciseFileSuffix()), Qt::CaseInsensitive) ==
           0;
}

QString sheetRange(const ClassSet& set) {
    QStringList numbers;
    // The number is read without a check here and in the functions below, so each sheet of the set
    // must have one.
    for (const Exercise& sheet : set.sheets)
        numbers.append(QString::number(*sheet.number));
    return set.sheets.empty() ? sheetText(u"none") : numbers.join(sheetText(u", "));
}

// The result points into the set's own list, so it holds only while that list is left as it is.
// Null means that no sheet has the number.
const Exercise* sheetNumbered(const ClassSet& set, int number) {
    for (const Exercise& sheet : set.sheets) {
        if (sheet.number == number)
            return &sheet;
    }
    return nullptr;
}

// An answer file: marked when its exercise is the set's sheet of its number,
// reported otherwise.
std::optional<QString> readAnswer(const QString& path, const ClassSet& set,
                                  const QString& programDir, Marking& marking) {
    // A message returned from here stops the whole marking. An answer that is readable but belongs
    // to no sheet of the set is only noted, warned of and still listed, with its mark left at
    // NotMarked.
    const AnswerRead read = readAnswerFile(toUtf8(path), toUtf8(programDir), failureWords);
    if (!read.readable())
        return problemIn(where(path, read.errorOffset), libraryMessage(read.message));
    const Exercise& exercise = *read.exercise.exercise;
    MarkedAnswer answer;
    // An answer without a number is kept under 0, which puts it before the positive numbers when
    // markAnswers sorts.
    answer.number = exercise.number.value_or(0);
    answer.name = toQString(read.attempt->name);
    answer.source = QFileInfo(path).fileName();
    answer.given = read.attempt->events;
    answer.attempt = read.attempt;
    const Exercise* sheet = exercise.number ? sheetNumbered(set, *exercise.number) : nullptr;
    if (!exercise.number) {
        answer.note = u"クラスのプリントのこたえではありません"_s;
        marking.warnings.append(
            sheetText(u"%1: the answer is to an exercise of no class set; reported, not marked")
                .arg(path));
    } else if (!sheet) {
        answer.note = u"このクラスに No. %1 のプリントはありません"_s.arg(answer.number);
        marking.warnings.append(sheetText(u"%1: the set has no sheet %2; reported, not marked")
                                    .arg(path, QString::number(answer.number)));
    } else if (sheet->events != exercise.events) {
        // The number alone does not prove that the answer is to this sheet, as another class can
        // have a sheet of the same number; the events of both exercises have to be equal too.
        answer.note = u"No. %1 のプリントとはちがうもんだいのこたえです"_s.arg(answer.number);
        marking.warnings.append(sheetText(u"%1: the answer is to another exercise than the "
                                          u"set's sheet %2; reported, not marked")
                                    .arg(path, QString::number(answer.number)));
    } else {
        // markAnswers takes every answer that is not NotMarked to the replay, so any other value
        // would do here; markSheet overwrites it.
        answer.mark = Mark::Differs; // until it is replayed
    }
    marking.answers.append(answer);
    return std::nullopt;
}

// The sheet number of a typed line: digits, full-width ones too, with or
// without "No." before them.
std::optional<int> typedNumber(QString cell) {
    // The KC form turns full-width letters, digits and the full stop into their plain ones, so
    // "Ｎｏ．７" becomes "No.7" and the pattern below needs to know plain forms only.
    cell = cell.normalized(QString::NormalizationForm_KC).trimmed();
    // At most nine digits are let through, so the largest number, 999999999, still fits an int and
    // toInt cannot overflow.
    static const QRegularExpression form(u"^(?:No\\.?\\s*)?(\\d{1,9})$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(cell);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

// A table of typed answers, a line per pupil: the sheet's number, then the
// words, in cells or apart with blanks; a first line that starts with no
// number is a header.
std::optional<QString> readTyped(const QString& path, const ClassSet& set, Marking& marking) {
    std::string raw;
    if (const auto failed = readExerciseBytes(toUtf8(path), raw, failureWords))
        return problemIn(path, libraryMessage(failed->message));
    QByteArray bytes = QByteArray::fromStdString(raw);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    static const QRegularExpression firstSeparator(u"[,、，\\t]"_s);
    // Splitting before decoding is sound because the newline byte never occurs inside a longer
    // UTF-8 character, and it lets a decoding error be reported with its line.
    const QList<QByteArray> lines = bytes.split('\n');
    // This stays true over blank lines, so a header is still recognised when empty rows come
    // before it.
    bool firstFilled = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString at = lineText(path, i + 1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString line = decoder(lines[i]);
        if (decoder.hasError())
            return sheetText(u"%1: not UTF-8 text; save the table as CSV in UTF-8").arg(at);
        // Quotes are dropped wherever they stand, so "7","a" reads as 7,a. The carriage return is
        // what a CRLF ending leaves after the split at the newline.
        line.remove(u'"').remove(u'\r');
        // A row of nothing but separators, such as ",,,", counts as blank, as spreadsheets write
        // empty rows that way.
        if (line.trimmed().isEmpty() || line.trimmed().remove(firstSeparator).trimmed().isEmpty())
            continue;
        // Only the first separator divides the line; later ones stay in the text handed to
        // actionsForWords. A line without one is all number cell and gives an empty text of words.
        const qsizetype split = line.indexOf(firstSeparator);
        const QString numberCell = split < 0 ? line : line.left(split);
        const auto number = typedNumber(numberCell);
        // Only the first filled line may lack a number. From the second on, a missing number is an
        // error, so that a mistyped line is not dropped unnoticed.
        const bool header = firstFilled && !number;
        firstFilled = false;
        if (header)
            continue;
        if (!number)
            return sheetText(u"%1: \"%2\" is not a sheet number; a line is the number, then "
                             u"the events")
                .arg(at, numberCell.trimmed());
        // Unlike an answer file to an unknown sheet, which is only warned of, a typed number
        // outside the set stops the marking.
        if (!sheetNumbered(set, *number))
            return sheetText(u"%1: the set has no sheet %2 (its sheets: %3)")
                .arg(at, QString::number(*number), sheetRange(set));
        QString unknown;
        const auto actions =
            actionsForWords({split < 0 ? QString() : line.mid(split + 1)}, &unknown);
        if (!actions)
            return sheetText(u"%1: unknown event word \"%2\"; the words are:\n%3")
                .arg(at, unknown, wordListText());
        MarkedAnswer answer;
        answer.number = *number;
        answer.source = u"%1:%2"_s.arg(QFileInfo(path).fileName()).arg(i + 1);
        answer.mark = Mark::Differs;
        for (const Action& action : *actions) {
            // The word list also covers stepping back, which is an action but no event, so it
            // cannot go into the given events.
            if (action.isStepBack())
                return sheetText(u"%1: \"%2\" is a step back, not an event of an answer")
                    .arg(at, action.word);
            answer.given.push_back(action.code);
        }
        // Name and attempt stay empty for a typed answer; resultsCsv leaves those cells blank.
        marking.answers.append(answer);
    }
    return std::nullopt;
}

// Neighbours that may be swapped are right in either order: the first of
// a swapped pair is judged with its partner.
std::optional<WrongStep> wrongStepOf(const Events& sheet, const std::vector<int>& swappable,
                                     const Events& given) {
    // The pairs are known by the 0-based place of their first event. With sheet A B C and pair 0
    // swappable, B A C passes whole, while B C goes wrong at index 1 with C, because A had to
    // follow.
    std::size_t i = 0;
    while (i < given.size()) {
        if (i < sheet.size() && given[i] == sheet[i]) {
            ++i;
            continue;
        }
        const bool mayBeSwapped =
            i + 1 < sheet.size() &&
            std::find(swappable.begin(), swappable.end(), int(i)) != swappable.end() &&
            given[i] == sheet[i + 1];
        // An event beyond the end of the sheet lands here too: after three right events of a
        // three-event sheet, a fourth is reported at index 3, which wrongStepText words as one too
        // many.
        if (!mayBeSwapped)
            return WrongStep{int(i), given[i]};
        if (i + 1 < given.size() && given[i + 1] != sheet[i])
            return WrongStep{int(i + 1), given[i + 1]};
        // When the answer ends after the first half of a swapped pair, this steps past its end and
        // the loop stops, so the half pair is not called wrong.
        i += 2;
    }
    return std::nullopt;
}

// Every answer to one sheet, replayed on a replayer of the sheet's own so
// that answers sharing their first steps share their replay.
std::optional<QString> markSheet(const Exercise& sheet, std::vector<MarkedAnswer*>& answers,
                                 const QString& programDir) {
    HistoryReplayer replayer(toUtf8(programDir));
    const Replay target = replayer.play(sheet.events);
    // If the sheet's own order is refused there is no picture to compare with, so no answer to it
    // can be marked. The refused place counts from 0, the message from 1.
    if (!target.accepted())
        return sheetText(u"sheet %1 of the class set is refused at its event %2")
            .arg(QString::number(*sheet.number), QString::number(target.refusedAt + 1));
    const std::vector<int> swappable = swappablePairs(replayer, sheet.events, target.picture);
    const int targetEvents = int(sheet.events.size());
    for (MarkedAnswer* answer : answers) {
        const Replay replay = replayer.play(answer->given);
        const int given = int(answer->given.size());
        // The picture is compared only when no event was refused. Of the accepted answers that do
        // not match, one with three events on a five-event sheet is Unfinished, and one with five
        // or more is Differs.
        if (replay.accepted() && sameSection(target.picture, targetEvents, replay.picture, given))
            answer->mark = Mark::Solved;
        else if (replay.accepted() && given < targetEvents)
            answer->mark = Mark::Unfinished;
        else
            answer->mark = Mark::Differs;
        // A solved answer gets no wrong step even if its order is not the sheet's. An unfinished
        // one may have none either, when all its events so far are right.
        if (answer->mark != Mark::Solved)
            answer->wrong = wrongStepOf(sheet.events, swappable, answer->given);
    }
    return std::nullopt;
}

// A text cell as spreadsheets read it: quoted when it holds a separator, a
// quote or a line break, and never taken for a formula.
QString csvCell(QString text) {
    // A leading apostrophe makes a spreadsheet take the cell as text. It is added before the
    // quoting so that it ends up inside the quotes: =a,b becomes "'=a,b".
    if (!text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front()))
        text.prepend(u'\'');
    // A quote inside a quoted cell is doubled, so a"b is written as "a""b".
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + text.replace(u"\""_s, u"\"\""_s) + u'"';
    return text;
}

} // namespace

MarkingRead markAnswers(const QString& setDir, const QStringList& files, const QString& programDir,
                        int threads) {
    // A folder stands for its class.json; any other path is taken as the class file itself.
    const QString classPath =
        QFileInfo(setDir).isDir() ? QDir(setDir).filePath(u"class.json"_s) : setDir;
    const ClassRead classRead = readClassFile(toUtf8(classPath), failureWords);
    if (!classRead.set)
        return {std::nullopt, problemIn(where(classPath, classRead.errorOffset),
                                        libraryMessage(classRead.message))};
    Marking marking;
    // The set is in place before the parallel reading starts and is only read during it.
    marking.set = *classRead.set;
    // An answer file's exercise is replayed as it is read, which is most of
    // the work; the files are read side by side and taken in their order.
    std::vector<Marking> parts(std::size_t(files.size()));
    // Both lists have their full size before the work starts, and each task writes only to the
    // slots of its own index, so the tasks need no lock.
    std::vector<std::optional<QString>> problems(parts.size());
    forEachInParallel(int(files.size()), threads, [&](int i) {
        const QString& path = files[i];
        Marking& part = parts[std::size_t(i)];
        problems[std::size_t(i)] = isAnswerFile(path)
                                       ? readAnswer(path, marking.set, programDir, part)
                                       : readTyped(path, marking.set, part);
    });
    // Going by index rather than by which task ended first makes the reported problem the one of
    // the earliest file, whatever the number of threads.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (problems[i])
            return {std::nullopt, *problems[i]};
        marking.answers += parts[i].answers;
        marking.warnings += parts[i].warnings;
    }
    // The stable sort keeps answers to one sheet in the order of their files and lines. It has to
    // come before the pointers below are taken, as it moves the answers about.
    std::stable_sort(
        marking.answers.begin(), marking.answers.end(),
        [](const MarkedAnswer& a, const MarkedAnswer& b) { return a.number < b.number; });

    std::vector<std::pair<const Exercise*, std::vector<MarkedAnswer*>>> work;
    for (const Exercise& sheet : marking.set.sheets) {
        // These point into marking.answers, so nothing may be added, removed or moved there until
        // the replays are done.
        std::vector<MarkedAnswer*> answers;
        for (MarkedAnswer& answer : marking.answers) {
            if (answer.number == *sheet.number && answer.mark != Mark::NotMarked)
                answers.push_back(&answer);
        }
        // A sheet nobody answered is not replayed, so it also cannot stop the marking by being
        // refused.
        if (!answers.empty())
            work.emplace_back(&sheet, std::move(answers));
    }
    std::vector<std::optional<QString>> refusals(work.size());
    // Each job changes only the answers of its own sheet. This relies on sheet numbers being
    // unique in the set, so that no answer is in two jobs.
    forEachInParallel(int(work.size()), threads, [&](int i) {
        auto& [sheet, answers] = work[std::size_t(i)];
        refusals[std::size_t(i)] = markSheet(*sheet, answers, programDir);
    });
    for (const auto& problem : refusals) {
        if (problem)
            return {std::nullopt, problemIn(classPath, *problem)};
    }
    return {marking, {}};
}

QList<SheetSummary> sheetSummaries(const Marking& marking) {
    QList<SheetSummary> summaries;
    for (const Exercise& sheet : marking.set.sheets) {
        SheetSummary summary;
        summary.number = *sheet.number;
        summary.sheetEvents = sheet.events;
        // Keyed by place, then event, so the walk below meets earlier places first.
        std::map<std::pair<int, int>, int> wrongs;
        for (const MarkedAnswer& answer : marking.answers) {
            if (answer.number != summary.number || answer.mark == Mark::NotMarked)
                continue;
            ++summary.answers;
            if (answer.mark == Mark::Solved)
                ++summary.solved;
            if (answer.wrong)
                ++wrongs[{answer.wrong->index, int(answer.wrong->given)}];
        }
        if (summary.answers == 0)
            continue;
        // The most often given; of as many, the earliest, as a teacher
        // would go through the sheet.
        for (const auto& [step, count] : wrongs) {
            // Only a strictly higher count replaces the choice: with two pupils wrong at index 1
            // and two at index 3, index 1 stays.
            if (count > summary.commonWrongCount) {
                summary.commonWrong = WrongStep{step.first, EventCode(step.second)};
                summary.commonWrongCount = count;
            }
        }
        summaries.append(summary);
    }
    return summaries;
}

QString markText(Mark mark) {
    switch (mark) {
    case Mark::Solved: return u"正解"_s;
    case Mark::Differs: return u"ちがう"_s;
    case Mark::Unfinished: return u"とちゅう"_s;
    case Mark::NotMarked: break;
    }
    return u"採点なし"_s;
}

QString orderText(const Events& events) {
    QStringList words;
    for (EventCode code : events)
        words.append(toQString(eventWord(code)));
    return words.join(u' ');
}

QString wrongStepText(const WrongStep& wrong, const Events& sheet) {
    const QString given = toQString(eventWord(wrong.given));
    // The index counts from 0 and the text from 1. An index at or past the sheet's length has no
    // right event to name, so the other wording is used.
    if (std::size_t(wrong.index) < sheet.size())
        return u"%1 番目に %2（正しくは %3）"_s.arg(wrong.index + 1)
            .arg(given, toQString(eventWord(sheet[std::size_t(wrong.index)])));
    return u"%1 番目に %2（よけいなできごと）"_s.arg(wrong.index + 1).arg(given);
}

QString timeText(qint64 seconds) {
    // Hours are neither padded nor wrapped at a day: 3725 seconds give 1:02:05 and 90000 give
    // 25:00:00.
    return u"%1:%2:%3"_s.arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

QByteArray resultsCsv(const Marking& marking) {
    // The cells of each row below must keep the order of these headings.
    QStringList rows{u"番号,名前,結果,こたえの順番,ちがう回数,もどった回数,こたえを見た,時間,"
                     u"ファイル,メモ"_s};
    for (const MarkedAnswer& a : marking.answers) {
        const auto& attempt = a.attempt;
        // Name, source and note can hold free text, so they go through csvCell. Without an attempt
        // its four cells stay empty, which keeps the later columns in place.
        rows.append(QStringList{
            QString::number(a.number), csvCell(a.name), markText(a.mark), orderText(a.given),
            attempt ? QString::number(attempt->differs) : QString(),
            attempt ? QString::number(attempt->stepsBack) : QString(),
            attempt ? (attempt->answerShown ? u"はい"_s : u"いいえ"_s) : QString(),
            attempt ? timeText(attempt->seconds) : QString(), csvCell(a.source), csvCell(a.note)}
                        .join(u','));
    }
    return "\xEF\xBB\xBF" + rows.join(u"\r\n"_s).toUtf8() + "\r\n";
}

ResultsWrite writeResults(const QString& outDir, const Marking& marking, QString* error) {
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return ResultsWrite::Failed;
    };
    // Both are made before either is written, so that a failure to make
    // one leaves the folder as it was.
    const QByteArray csv = resultsCsv(marking);
    QString pdfError;
    const QByteArray pdf = resultsPdf(marking, &pdfError);
    // Empty bytes are how a failed PDF shows here, with the reason in pdfError.
    if (pdf.isEmpty())
        return fail(pdfError);
    if (QFileInfo(outDir).exists() && !QFileInfo(outDir).isDir())
        return fail(sheetText(u"%1 is not a folder").arg(outDir));
    if (!QDir().mkpath(outDir))
        return fail(sheetText(u"cannot make the folder %1").arg(outDir));
    const QDir dir(outDir);
    // The first element names its pair type so that the braced second one can take it. The CSV
    // goes first, and a failure ends the loop, so the PDF is then not tried.
    for (const auto& [name, bytes] : {std::pair{u"results.csv"_s, csv}, {u"results.pdf"_s, pdf}}) {
        std::string failure;
        if (!writeFileAtomically(toUtf8(dir.filePath(name)), bytes.toStdString(), &failure,
                                 failureWords))
            return fail(
                sheetText(u"cannot write %1: %2").arg(dir.filePath(name), toQString(failure)));
    }
    return ResultsWrite::Written;
}

} // namespace strativa::sheet
