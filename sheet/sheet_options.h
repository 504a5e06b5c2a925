// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_file.h"
#include "replay.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace strativa::sheet {

// What the teacher asked for on the command line.
struct SheetOptions {
    QList<Action> actions; // the events to replay, when none are drawn
    int randomCount = 0;   // events of a random history; 0 for none
    int level = 0;         // 1 to 3: an exercise of that level; 0 for none
    int classSize = 0;     // sheets of a class set; 0 for a single sheet
    std::optional<quint64> seed;
    QString outDir;
    int scale = 1;
    QList<int> columns;
    bool columnsGiven = false;
    bool mono = false;
    bool noteSwaps = false;
    OnRefusal onRefusal = OnRefusal::Stop;
    QString markSet;       // --mark: the class set whose answers are marked
    QStringList markFiles; // the answer files and tables of typed answers
    QString webUrl;        // the web edition a class set's QR codes open
    bool helpAsked = false;
    bool versionAsked = false;
};

struct ParsedOptions {
    std::optional<SheetOptions> options;
    QString error; // names the problem when options is empty
};

// Reads the arguments (the program's name first, as in argv).
ParsedOptions parseOptions(const QStringList& arguments);

// The first of the raw arguments that is not valid UTF-8, as its index, or
// -1. Such a name cannot be passed on unchanged, so it is refused.
int firstNonUtf8Argument(const QList<QByteArray>& arguments);

// SOURCE_DATE_EPOCH as the reproducible-builds convention has it: unset or
// empty is no stamp; anything but a whole number of seconds from 0 up to the
// end of year 9999 is a mistake, named in `error`.
struct DateStamp {
    std::optional<qint64> epoch;
    QString error;
};
DateStamp sourceDateEpoch(const QByteArray& value);

QString helpText();

// The checks of the values a class set is asked with, which the desktop's
// dialog makes too; each words the problem for its own fields.
enum class SeedProblem { None, NotANumber, TooLarge };
struct SeedRead {
    quint64 seed = 0;
    SeedProblem problem = SeedProblem::None;
};
// A whole number of 0 or more; at most exercise::largestSeed for an exercise.
SeedRead seedFrom(const QString& text, bool ofExercise);
// The seed asked for, else one drawn at random that an exercise can take.
quint64 seedOrDrawn(std::optional<quint64> asked);

enum class WebUrlProblem { None, NotAnAddress, TooLong };
struct WebUrlRead {
    QString url; // without a fragment, encoded; set when TooLong too
    WebUrlProblem problem = WebUrlProblem::None;
};
// An http or https address with a host, at most maxWebUrlLength characters.
WebUrlRead webUrlFrom(const QString& text);

// Columns A, B and C of an exercise of a level when none are asked for.
QList<int> drawnExerciseColumns();

inline constexpr int maxScale = 16;
inline constexpr int maxClassSize = 200;
inline constexpr int maxWebUrlLength = 160;

} // namespace strativa::sheet
