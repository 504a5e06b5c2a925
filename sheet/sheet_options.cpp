// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet_options.h"

#include "random_history.h"
#include "surface.h"
#include "worksheet.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption out{u"out"_s, u"The folder to write into."_s, u"DIR"_s};
    QCommandLineOption scale{u"scale"_s, u"Enlarge the step pictures K times."_s, u"K"_s};
    QCommandLineOption column{u"column"_s, u"Columnar sections of these columns."_s, u"X[,X...]"_s};
    QCommandLineOption onRefusal{u"on-refusal"_s, u"continue or stop."_s, u"WHAT"_s};
    QCommandLineOption random{u"random"_s, u"A random history of N events."_s, u"N"_s};
    QCommandLineOption seed{u"seed"_s, u"The seed of the random history."_s, u"S"_s};
    QCommandLineOption help{{u"h"_s, u"help"_s}, u"Show the help."_s};
    QCommandLineOption version{u"version"_s, u"Show the version."_s};

    Parser() {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({out, scale, column, onRefusal, random, seed, help, version});
    }
};

std::optional<int> integerIn(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Fills `o` from the parser; returns the problem, or empty.
QString readValues(const Parser& p, SheetOptions& o) {
    if (p.parser.isSet(p.scale)) {
        const auto k = integerIn(p.parser.value(p.scale), 1, maxScale);
        if (!k)
            return u"--scale needs a whole number from 1 to %1, not \"%2\""_s.arg(maxScale).arg(
                p.parser.value(p.scale));
        o.scale = *k;
    }
    for (const QString& list : p.parser.values(p.column)) {
        for (const QString& item : list.split(u',', Qt::SkipEmptyParts)) {
            const auto x = integerIn(item, 0, Surface::size - 1);
            if (!x)
                return u"--column needs columns from 0 to %1, not \"%2\""_s.arg(Surface::size - 1)
                    .arg(item);
            o.columns.append(*x);
        }
    }
    if (o.columns.size() > maxColumns)
        return u"--column takes at most %1 columns"_s.arg(maxColumns);
    if (p.parser.isSet(p.onRefusal)) {
        const QString what = p.parser.value(p.onRefusal);
        if (what != u"continue"_s && what != u"stop"_s)
            return u"--on-refusal is continue or stop, not \"%1\""_s.arg(what);
        o.onRefusal = what == u"continue"_s ? OnRefusal::Continue : OnRefusal::Stop;
    }
    if (p.parser.isSet(p.random)) {
        const auto n = integerIn(p.parser.value(p.random), 1, maxRandomEvents);
        if (!n)
            return u"--random needs a number of events from 1 to %1, not \"%2\""_s
                .arg(maxRandomEvents)
                .arg(p.parser.value(p.random));
        o.randomCount = *n;
    }
    if (p.parser.isSet(p.seed)) {
        bool ok = false;
        o.seed = p.parser.value(p.seed).trimmed().toULongLong(&ok);
        if (!ok)
            return u"--seed needs a whole number of 0 or more, not \"%1\""_s.arg(
                p.parser.value(p.seed));
        if (o.randomCount == 0)
            return u"--seed goes with --random N"_s;
    }
    return {};
}

} // namespace

ParsedOptions parseOptions(const QStringList& arguments) {
    Parser p;
    if (!p.parser.parse(arguments))
        return {std::nullopt, p.parser.errorText()};
    SheetOptions o;
    o.helpAsked = p.parser.isSet(p.help);
    o.versionAsked = p.parser.isSet(p.version);
    if (o.helpAsked || o.versionAsked)
        return {o, {}};
    if (QString problem = readValues(p, o); !problem.isEmpty())
        return {std::nullopt, problem};

    const QStringList words = p.parser.positionalArguments();
    if (o.randomCount > 0 && !words.isEmpty())
        return {std::nullopt, u"give either event words or --random N, not both"_s};
    if (o.randomCount == 0) {
        if (words.isEmpty())
            return {std::nullopt, u"name the events to replay, or ask for --random N"_s};
        QString unknown;
        const auto actions = actionsForWords(words, &unknown);
        if (!actions)
            return {std::nullopt, u"unknown event word \"%1\"; the words are:\n%2"_s.arg(
                                      unknown, wordListText())};
        o.actions = *actions;
    }
    if (!p.parser.isSet(p.out))
        return {std::nullopt, u"--out DIR is needed: the folder to write the sheet into"_s};
    o.outDir = p.parser.value(p.out);
    if (o.outDir.trimmed().isEmpty())
        return {std::nullopt, u"--out needs a folder name"_s};
    return {o, {}};
}

QString helpText() {
    return u"Usage: strativa-sheet [options] WORD... --out DIR\n"
           u"       strativa-sheet [options] --random N [--seed S] --out DIR\n"
           u"\n"
           u"Replays a lesson from START through the given events and writes into DIR\n"
           u"the picture of every step (step-01.png ...), the list of past events\n"
           u"(list.txt) and a two-page worksheet (sheet.pdf).\n"
           u"\n"
           u"Options:\n"
           u"  --out DIR                 the folder to write (new, empty, or an earlier sheet's)\n"
           u"  --scale K                 enlarge the step pictures K times (1 to 16)\n"
           u"  --column X[,X...]         columnar sections of up to 4 columns (0 to 356)\n"
           u"  --on-refusal=stop         a refused event ends the replay, nothing is written\n"
           u"                            (the default)\n"
           u"  --on-refusal=continue     a refused event is left out and the replay goes on\n"
           u"  --random N                a random history of N events (1 to 14)\n"
           u"  --seed S                  the seed of that history; the same seed, the same sheet\n"
           u"  -h, --help                this text\n"
           u"  --version                 the version\n"
           u"\n"
           u"Words (separated by blanks or commas):\n"_s +
           wordListText() +
           u"\n\n"
           u"Exit status: 0 written, 1 bad arguments, 2 the folder cannot be written,\n"
           u"3 an event was refused (--on-refusal=stop), 4 no history could be made.\n"_s;
}

} // namespace strativa::sheet
