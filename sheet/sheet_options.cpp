// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet_options.h"

#include "random_history.h"
#include "sheet_texts.h"
#include "surface.h"
#include "worksheet.h"

#include <QCommandLineParser>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

// Turns the command line into a checked SheetOptions, or into one message naming the first problem
// found. parseOptions lets Qt split the arguments, answers help and version at once, has
// readValues check the option values, and then either branches to markingOptions or reads the
// event words. The checks run in a fixed order, because later ones look at fields that earlier
// ones have filled: --class needs the level, and --web-url needs the class size. The helpers
// report a problem as a non-empty string, and the half-filled options are then dropped. The seed,
// address, UTF-8 and date checks can also be called on their own.
struct Parser {
    QCommandLineParser parser;
    // The options are kept as members so that the readers can ask for them by object, as in
    // isSet(p.scale). An option added here must also go into the list in the constructor, or the
    // parser will refuse it as unknown.
    QCommandLineOption out{u"out"_s, u"The folder to write into."_s, u"DIR"_s};
    QCommandLineOption scale{u"scale"_s, u"Enlarge the step pictures K times."_s, u"K"_s};
    QCommandLineOption column{u"column"_s, u"Columnar sections of these columns."_s, u"X[,X...]"_s};
    QCommandLineOption onRefusal{u"on-refusal"_s, u"continue or stop."_s, u"WHAT"_s};
    QCommandLineOption random{u"random"_s, u"A random history of N events."_s, u"N"_s};
    QCommandLineOption level{u"level"_s, u"An exercise of level L."_s, u"L"_s};
    QCommandLineOption classSize{u"class"_s, u"A class set of N sheets."_s, u"N"_s};
    QCommandLineOption seed{u"seed"_s, u"The seed of the drawn history."_s, u"S"_s};
    QCommandLineOption mono{u"mono"_s, u"Black-and-white fills."_s};
    QCommandLineOption noteSwaps{u"note-swaps"_s, u"Tell the pupil about swappable steps."_s};
    QCommandLineOption mark{u"mark"_s, u"Mark the answers to a class set."_s, u"SET"_s};
    QCommandLineOption webUrl{u"web-url"_s, u"The web edition the QR codes open."_s, u"URL"_s};
    QCommandLineOption help{{u"h"_s, u"help"_s}, u"Show the help."_s};
    QCommandLineOption version{u"version"_s, u"Show the version."_s};

    Parser() {
        // With this mode "-seed 7" means the same as "--seed 7"; Qt's default would take it as the
        // short options s, e, e and d.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({out, scale, column, onRefusal, random, level, classSize, seed, mono,
                           noteSwaps, mark, webUrl, help, version});
    }
};

// Blanks around the number are ignored, and both ends of the range are allowed. Empty text, other
// characters and a number too large for an int all give nullopt, just as a value out of range
// does: for 1 to 16, " 16 " gives 16 and "17" gives nothing.
std::optional<int> integerIn(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Repeated options add up: "--column 60,180 --column 300" gives 60, 180, 300 in that order. A
// column named twice is kept twice and counts twice towards the limit.
QString readColumns(const Parser& p, SheetOptions& o) {
    o.columnsGiven = p.parser.isSet(p.column);
    for (const QString& list : p.parser.values(p.column)) {
        for (const QString& item : list.split(u',')) {
            // Caught before integerIn, which would refuse "60,,180" too, but with a message
            // quoting nothing. This one quotes the whole list instead.
            if (item.trimmed().isEmpty())
                return sheetText(
                           u"--column has an empty entry in \"%1\"; give columns such as 60,180")
                    .arg(list);
            const auto x = integerIn(item, 0, Surface::size - 1);
            if (!x)
                return sheetText(u"--column needs columns from 0 to %1, not \"%2\"")
                    .arg(Surface::size - 1)
                    .arg(item);
            o.columns.append(*x);
        }
    }
    // Counted after the loop, so that the limit holds for all the --column options together.
    if (o.columns.size() > maxColumns)
        return sheetText(u"--column takes at most %1 columns").arg(maxColumns);
    return {};
}

// Which way the events are chosen: given words, --random, --level or --class.
QString readDrawing(const Parser& p, SheetOptions& o) {
    // value() gives the last one when an option is repeated, so "--random 3 --random 5" asks for 5
    // events.
    if (p.parser.isSet(p.random)) {
        const auto n = integerIn(p.parser.value(p.random), 1, maxRandomEvents);
        if (!n)
            return sheetText(u"--random needs a number of events from 1 to %1, not \"%2\"")
                .arg(maxRandomEvents)
                .arg(p.parser.value(p.random));
        o.randomCount = *n;
    }
    if (p.parser.isSet(p.level)) {
        // The range starts at 1 because a level of 0 in SheetOptions stands for no level; the
        // tests below rely on that.
        const auto level = integerIn(p.parser.value(p.level), 1, 3);
        if (!level)
            return sheetText(u"--level is 1, 2 or 3, not \"%1\"").arg(p.parser.value(p.level));
        o.level = *level;
    }
    if (p.parser.isSet(p.classSize)) {
        const auto n = integerIn(p.parser.value(p.classSize), 1, maxClassSize);
        if (!n)
            return sheetText(u"--class needs a number of sheets from 1 to %1, not \"%2\"")
                .arg(maxClassSize)
                .arg(p.parser.value(p.classSize));
        // Needs o.level, so --level has to be read before --class. It also means that a class size
        // above 0 implies a level.
        if (o.level == 0)
            return sheetText(u"--class goes with --level 1, 2 or 3");
        o.classSize = *n;
    }
    if (o.randomCount > 0 && o.level > 0)
        return sheetText(u"give either --random N or --level L, not both");
    if (p.parser.isSet(p.seed)) {
        // The upper limit applies to exercises alone, so the level must be known by now. With
        // --random, any seed that fits 64 bits is taken.
        const SeedRead read = seedFrom(p.parser.value(p.seed), o.level > 0);
        if (read.problem == SeedProblem::NotANumber)
            return sheetText(u"--seed needs a whole number of 0 or more, not \"%1\"")
                .arg(p.parser.value(p.seed));
        // Stands between the two seed problems: text that is no number is reported first, then a
        // seed with nothing to draw, and only then one that is too large. A class set passes,
        // since it has a level.
        if (o.randomCount == 0 && o.level == 0)
            return sheetText(u"--seed goes with --random N, --level L or --class N");
        if (read.problem == SeedProblem::TooLarge)
            return sheetText(u"--seed of an exercise is at most %1, not \"%2\"")
                .arg(exercise::largestSeed)
                .arg(p.parser.value(p.seed).trimmed());
        o.seed = read.seed;
    }
    return {};
}

QString readWebUrl(const Parser& p, SheetOptions& o) {
    if (!p.parser.isSet(p.webUrl))
        return {};
    // Relies on readDrawing having run, because the class size is looked at below.
    const WebUrlRead read = webUrlFrom(p.parser.value(p.webUrl));
    if (read.problem == WebUrlProblem::NotAnAddress)
        return sheetText(u"--web-url needs the web edition's address, such as "
                         u"https://school.example/strativa/index.html, not \"%1\"")
            .arg(p.parser.value(p.webUrl).trimmed());
    if (o.classSize == 0)
        return sheetText(u"--web-url goes with --class N");
    // Stored before the length is judged, so that the message can give the length of the encoded
    // address, which may be longer than what was typed.
    o.webUrl = read.url;
    if (read.problem == WebUrlProblem::TooLong)
        return sheetText(
                   u"--web-url is %1 characters long; a QR code that scans from paper holds an "
                   u"address of at most %2")
            .arg(o.webUrl.size())
            .arg(maxWebUrlLength);
    return {};
}

// Runs after readValues, so the values have already been checked. --seed needs no test here,
// because readDrawing refuses it without --random or --level.
ParsedOptions markingOptions(const Parser& p, SheetOptions o) {
    if (o.level > 0 || o.randomCount > 0 || o.classSize > 0 || !o.webUrl.isEmpty())
        return {std::nullopt, sheetText(u"--mark takes the answers alone, not --level, --class, "
                                        u"--random or --web-url")};
    o.markSet = p.parser.value(p.mark);
    // With --mark the positional arguments are file names, not event words, which is why
    // parseOptions branches here before it looks any up.
    o.markFiles = p.parser.positionalArguments();
    if (o.markFiles.isEmpty())
        return {std::nullopt, sheetText(u"--mark SET needs the answer files or tables to mark")};
    o.outDir = p.parser.value(p.out);
    if (!p.parser.isSet(p.out) || o.outDir.trimmed().isEmpty())
        return {std::nullopt,
                sheetText(u"--out DIR is needed: the folder to write the results into")};
    return {o, {}};
}

// Fills `o` from the parser; returns the problem, or empty.
QString readValues(const Parser& p, SheetOptions& o) {
    if (p.parser.isSet(p.scale)) {
        const auto k = integerIn(p.parser.value(p.scale), 1, maxScale);
        if (!k)
            return sheetText(u"--scale needs a whole number from 1 to %1, not \"%2\"")
                .arg(maxScale)
                .arg(p.parser.value(p.scale));
        o.scale = *k;
    }
    if (QString problem = readColumns(p, o); !problem.isEmpty())
        return problem;
    if (p.parser.isSet(p.onRefusal)) {
        const QString what = p.parser.value(p.onRefusal);
        // The words must match exactly, so "Stop" is refused. Past this test there are only two
        // cases, and the choice below needs no third.
        if (what != u"continue"_s && what != u"stop"_s)
            return sheetText(u"--on-refusal is continue or stop, not \"%1\"").arg(what);
        o.onRefusal = what == u"continue"_s ? OnRefusal::Continue : OnRefusal::Stop;
    }
    o.mono = p.parser.isSet(p.mono);
    o.noteSwaps = p.parser.isSet(p.noteSwaps);
    // Must come before readWebUrl, which refuses an address unless classSize has been set here.
    if (QString problem = readDrawing(p, o); !problem.isEmpty())
        return problem;
    return readWebUrl(p, o);
}

} // namespace

ParsedOptions parseOptions(const QStringList& arguments) {
    Parser p;
    // parse() only reports a failure, and the message travels back to the caller; Qt's process()
    // would print it and end the program itself.
    if (!p.parser.parse(arguments))
        return {std::nullopt, p.parser.errorText()};
    SheetOptions o;
    o.helpAsked = p.parser.isSet(p.help);
    o.versionAsked = p.parser.isSet(p.version);
    // Answered before any value is checked, so "--help --scale 99" still gives the help. An option
    // unknown to the parser has already failed above. The other fields are left at their defaults.
    if (o.helpAsked || o.versionAsked)
        return {o, {}};
    if (QString problem = readValues(p, o); !problem.isEmpty())
        return {std::nullopt, problem};

    if (p.parser.isSet(p.mark))
        return markingOptions(p, std::move(o));
    const QStringList words = p.parser.positionalArguments();
    const bool drawn = o.randomCount > 0 || o.level > 0;
    if (drawn && !words.isEmpty())
        return {std::nullopt,
                sheetText(u"give either event words or --random N or --level L, not both")};
    if (!drawn) {
        if (words.isEmpty())
            return {std::nullopt,
                    sheetText(u"name the events to replay, or ask for --random N or --level L")};
        QString unknown;
        const auto actions = actionsForWords(words, &unknown);
        // `unknown` is read only on failure. The two-argument arg() fills both places in one pass,
        // so a typed word that itself contains "%2" is shown as it is and not replaced by the word
        // list.
        if (!actions)
            return {std::nullopt, sheetText(u"unknown event word \"%1\"; the words are:\n%2")
                                      .arg(unknown, wordListText())};
        o.actions = *actions;
    }
    // Tests columnsGiven, not an empty list. A random history or given event words get no default
    // columns.
    if (o.level > 0 && !o.columnsGiven)
        o.columns = drawnExerciseColumns();
    if (!p.parser.isSet(p.out))
        return {std::nullopt,
                sheetText(u"--out DIR is needed: the folder to write the sheet into")};
    o.outDir = p.parser.value(p.out);
    // Only the test trims; the folder name is kept with any blanks that were typed.
    if (o.outDir.trimmed().isEmpty())
        return {std::nullopt, sheetText(u"--out needs a folder name")};
    return {o, {}};
}

// parseOptions takes these without the checks of readColumns, so they must stay from 0 to
// Surface::size - 1 and be no more than maxColumns.
QList<int> drawnExerciseColumns() {
    // Far enough apart to cross different parts of a fault or a fold.
    return {60, 180, 300};
}

quint64 seedOrDrawn(std::optional<quint64> asked) {
    // An AND is never larger than its mask (13 & 7 is 5), which keeps a drawn seed within
    // largestSeed. A seed that was asked for is returned unchanged, without that limit.
    return asked.value_or(QRandomGenerator::global()->generate64() & exercise::largestSeed);
}

SeedRead seedFrom(const QString& given, bool ofExercise) {
    bool ok = false;
    const QString text = given.trimmed();
    const quint64 seed = text.toULongLong(&ok);
    // The plus sign is tested apart from the conversion, so that "+5" is refused. Empty text, "-1"
    // and a number beyond 64 bits fail in the conversion and count as NotANumber, not TooLarge.
    if (!ok || text.startsWith(u'+'))
        return {0, SeedProblem::NotANumber};
    if (ofExercise && seed > exercise::largestSeed)
        return {seed, SeedProblem::TooLarge};
    return {seed, SeedProblem::None};
}

// The address is taken as the teacher wrote it; the link's fragment takes
// the place of any it has.
WebUrlRead webUrlFrom(const QString& given) {
    // Strict mode makes a malformed address invalid, where Qt's default mode would try to repair
    // it.
    const QUrl url(given.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s) ||
        url.host().isEmpty())
        return {{}, WebUrlProblem::NotAnAddress};
    // The length is measured on this encoded form, since a character outside ASCII grows: one "あ"
    // in the path becomes %E3%81%82, nine characters.
    const QString address = url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    // With the sheet's fragment the code stays small enough for its modules
    // to be read from paper at 200 dpi.
    return {address,
            address.size() > maxWebUrlLength ? WebUrlProblem::TooLong : WebUrlProblem::None};
}

int firstNonUtf8Argument(const QList<QByteArray>& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // A fresh, stateless decoder for each argument: a character cut off at the end of one is
        // an error there, and is not held back to be joined to the next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion to QString is what does the decoding, so it has to happen before
        // hasError() is asked, even though the text itself is not used.
        const QString decoded = decoder(arguments[i]);
        if (decoder.hasError())
            return int(i);
    }
    return -1;
}

DateStamp sourceDateEpoch(const QByteArray& value) {
    if (value.isEmpty())
        return {};
    constexpr qint64 lastSecondOf9999 = 253402300799;
    bool ok = false;
    const qint64 epoch = value.toLongLong(&ok);
    // Both tests are needed. "-5" and " 5" convert but are not digits alone, while twenty nines
    // are digits alone but overflow. As a minus sign is ruled out here, no lower limit has to be
    // tested.
    const bool digitsOnly =
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!ok || !digitsOnly || epoch > lastSecondOf9999)
        return {std::nullopt,
                sheetText(u"SOURCE_DATE_EPOCH must be a whole number of seconds from 0 to "
                          u"%1, not \"%2\"")
                    .arg(lastSecondOf9999)
                    .arg(QString::fromUtf8(value))};
    return {epoch, {}};
}

QString helpText() {
    // The usage text ends with the heading of the word list, and the exit status opens with blank
    // lines, so the three parts join without anything between them. Each half is looked up
    // separately because each has its own row in the table.
    return sheetText(sheetHelpUsage) + wordListText() + sheetText(sheetHelpExitStatus);
}

} // namespace strativa::sheet
