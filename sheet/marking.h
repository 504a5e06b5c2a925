// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "answer_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace strativa::sheet {

// The program's own verdict on an answer: replayed, the identical final
// picture after as many events as the sheet has, nothing refused.
enum class Mark {
    Solved,     // 正解
    Differs,    // ちがう: another picture, more events, or a refused one
    Unfinished, // とちゅう: fewer events, none refused
    NotMarked,  // an answer file of another exercise than the set's sheet
};

// Where an answer first leaves every right order: the 0-based place and the
// event given there. Neighbours that may be swapped count as right either way.
struct WrongStep {
    int index = 0;
    EventCode given = EventCode::None;
    bool operator==(const WrongStep&) const = default;
};

struct MarkedAnswer {
    int number = 0; // the sheet
    QString name;   // as the pupil typed it; empty for a typed answer
    QString source; // "No07-田中.strativa" or "paper.csv:3"
    exercise::Events given;
    Mark mark = Mark::NotMarked;
    std::optional<WrongStep> wrong;           // when not solved
    std::optional<exercise::Attempt> attempt; // the counts of an answer file
    QString note;                             // why it was not marked
};

struct Marking {
    exercise::ClassSet set;
    QList<MarkedAnswer> answers; // in the order given
    QStringList warnings;        // answers reported and not marked
};

struct MarkingRead {
    std::optional<Marking> marking;
    QString error; // names the file and, where there is one, the line
};

// Reads the class set in `setDir` (its class.json) and the answers, answer
// files (`.strativa`) and typed ones (any other file: CSV lines of a sheet
// number and the button words), and marks every answer by replaying it.
// `threads` as for the exercise library's forEachInParallel.
MarkingRead markAnswers(const QString& setDir, const QStringList& files, const QString& programDir,
                        int threads = 0);

// Per sheet that was answered: how many answered it, how many solved it,
// and the wrong first step given most often.
struct SheetSummary {
    int number = 0;
    int answers = 0;
    int solved = 0;
    std::optional<WrongStep> commonWrong;
    int commonWrongCount = 0;
    exercise::Events sheetEvents;
};
QList<SheetSummary> sheetSummaries(const Marking& marking);

// The words shown for each part of the results.
QString markText(Mark mark);
QString orderText(const exercise::Events& events);
QString wrongStepText(const WrongStep& wrong, const exercise::Events& sheet);
QString timeText(qint64 seconds); // h:mm:ss, as spreadsheets read a duration

// results.csv: UTF-8 with a byte order mark, a header, a row per answer.
QByteArray resultsCsv(const Marking& marking);

enum class ResultsWrite { Written, Failed };
// Writes results.csv and results.pdf into `outDir`, made when missing; each
// file replaced whole or not at all.
ResultsWrite writeResults(const QString& outDir, const Marking& marking, QString* error);

} // namespace strativa::sheet
