// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// strativa-sheet: replays a lesson without a window and prints a worksheet.
#include "class_set.h"
#include "event_words.h"
#include "marking.h"
#include "qt_bridge.h"
#include "random_history.h"
#include "replay.h"
#include "sheet_files.h"
#include "sheet_options.h"
#include "sheet_texts.h"
#include "terminal_texts.h"

#include <QGuiApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;
using namespace strativa::sheet;

namespace {

// These numbers are the process's exit status, which calling scripts can test. The enum is
// unscoped so that its values convert to int where they are returned.
enum ExitCode { ok = 0, cannotWrite = 1, badInput = 2, refused = 3, internalError = 4 };

// The output is UTF-8 whatever the locale's encoding. The temporary byte array lives until fputs
// has returned.
void say(FILE* stream, const QString& text) {
    std::fputs((text + u'\n').toUtf8().constData(), stream);
}

// Hands the code back, so that a caller can report and leave in one return statement.
int complain(ExitCode code, const QString& text) {
    say(stderr, u"strativa-sheet: "_s + text);
    return code;
}

// The hint begins with a line break and so stands on a line of its own below the problem.
int badArguments(const QString& problem) {
    return complain(badInput, problem + sheetText(u"\nTry 'strativa-sheet --help'."));
}

QString wordsOf(const QList<strativa::EventCode>& events) {
    QStringList words;
    for (strativa::EventCode code : events)
        words.append(captionOf(code));
    return words.join(u' ');
}

// A message that ends the run, and that nothing came of it: on a line of its
// own after a list, and without a second full stop after a Japanese one.
QString nothingWritten(const QString& message) {
    if (message.contains(u'\n'))
        return message + u'\n' + sheetText(u"Nothing was written.");
    QString tail = sheetText(u"; nothing was written");
    if (message.endsWith(u'。') && tail.startsWith(u'。'))
        tail.remove(0, 1);
    return message + tail;
}

// A refused folder counts as bad input (2), a failed write as 1. Success prints nothing here; the
// caller words its own message.
int folderOutcome(FolderResult result, const QString& error) {
    switch (result) {
    case FolderResult::Written: return ok;
    case FolderResult::Refused: return complain(badInput, nothingWritten(error));
    case FolderResult::Failed: break;
    }
    return complain(cannotWrite, nothingWritten(error));
}

QString rejectionSummary(const strativa::exercise::GenerationReport& report) {
    using namespace strativa::exercise;
    QStringList reasons;
    // Index 0 is left out of the list. Reasons with a count of zero are skipped, so only those
    // that occurred are named.
    for (int r = 1; r < rejectionCount; ++r) {
        if (report.rejected[std::size_t(r)] > 0)
            reasons.append(sheetText(u"%1 %2")
                               .arg(report.rejected[std::size_t(r)])
                               .arg(sheetText(strativa::toQString(rejectionName(Rejection(r))))));
    }
    // Without any rejection the second place is filled with nothing: 12 candidates give just "12
    // candidates tried". Otherwise the reasons follow, joined by the translated comma.
    return sheetText(u"%1 candidates tried%2")
        .arg(report.candidates)
        .arg(reasons.isEmpty() ? QString()
                               : sheetText(u", rejected: ") + reasons.join(sheetText(u", ")));
}

int runClassSet(const SheetOptions& options, const PrintStyle& style, const QString& programDir) {
    // Settled once, so that the seed reported at the end is the one the set was made from.
    const quint64 seed = seedOrDrawn(options.seed);
    const ClassRequest request{options.classSize, options.level, seed,
                               options.columns,   style,         options.webUrl};
    const ClassOutcome outcome = writeClassSet(options.outDir, request, programDir);
    // Tested before the folder's result: a search that fell short has to end with 4, not with the
    // code for a refused or failed folder.
    if (!outcome.generated)
        return complain(internalError, nothingWritten(outcome.error));
    if (const int code = folderOutcome(outcome.result, outcome.error); code != ok)
        return code;
    // The last two texts go in through one arg call, which replaces both places in a single pass.
    // A folder name containing "%5" therefore stays as it is.
    say(stdout, sheetText(u"class set of %1 sheets, level %2, seed %3 written to %4 (%5)")
                    .arg(options.classSize)
                    .arg(options.level)
                    .arg(seed)
                    .arg(options.outDir, rejectionSummary(outcome.report)));
    return ok;
}

// The steps of the single sheet asked for: replayed from the words, or as the
// lesson that drew a random history made them, or from a level's exercise.
struct SingleSteps {
    QList<Step> steps;
    QList<int> swappable;
    // Anything but ok means that the message is already printed and the steps are empty; the
    // caller only passes the code on.
    int exitCode = ok;
};

// A level comes first, then a random count, and the given words are used only when neither is set.
// The failing branches call complain while building the returned value, so they print and set the
// code together.
SingleSteps singleSteps(const SheetOptions& options, const QString& programDir) {
    if (options.level > 0) {
        const quint64 seed = seedOrDrawn(options.seed);
        const auto generated =
            strativa::exercise::generateExercise(options.level, seed, strativa::toUtf8(programDir));
        if (!generated.exercise)
            return {{},
                    {},
                    complain(internalError,
                             sheetText(u"no exercise of level %1 was found for seed %2 (%3)")
                                 .arg(options.level)
                                 .arg(seed)
                                 .arg(rejectionSummary(generated.report)))};
        // A reference into `generated`, which lives to the end of this block. The seed and the
        // events are printed before any folder is written, so they are known even if writing
        // fails.
        const auto& events = generated.exercise->events;
        say(stdout, sheetText(u"seed %1: %2")
                        .arg(seed)
                        .arg(wordsOf(QList<strativa::EventCode>(events.begin(), events.end()))));
        // Called for the replayed steps and the pairs; the caller puts the columns and the level
        // into its own sheet. The pairs are the exercise's own, while the other two branches work
        // them out with swappablePairsOf.
        const Sheet sheet = sheetOf(*generated.exercise, options.columns, programDir);
        return {sheet.steps, sheet.swappable};
    }
    if (options.randomCount > 0) {
        // A seed that was not given is drawn over the full 64 bits and shown in the message below,
        // or in the complaint when no history is found.
        const quint64 seed = options.seed.value_or(QRandomGenerator::global()->generate64());
        const auto history = randomHistory(options.randomCount, seed, programDir);
        if (!history)
            return {
                {},
                {},
                complain(internalError, sheetText(u"no history of %1 events was found for seed %2")
                                            .arg(options.randomCount)
                                            .arg(seed))};
        say(stdout, sheetText(u"seed %1: %2").arg(seed).arg(wordsOf(history->events)));
        // The history brings its steps along, so nothing is replayed for them here.
        return {history->steps, swappablePairsOf(history->steps, programDir)};
    }
    const ReplayResult result = replay(options.actions, programDir, options.onRefusal);
    // Printed before the stop is looked at, because the complaint below says "there" and means the
    // refusal just above it.
    for (const Refusal& refusal : result.refusals)
        say(stderr, u"strativa-sheet: "_s + describeRefusal(refusal));
    if (result.stopped)
        return {
            {},
            {},
            complain(refused, sheetText(u"the replay stopped there (--on-refusal=stop); nothing "
                                        u"was written"))};
    // Refusals that did not stop the replay remain warnings: the sheet is made from the resulting
    // steps and the exit code can still be 0.
    return {result.steps, swappablePairsOf(result.steps, programDir)};
}

// Answers that cannot be marked end with 2, results that cannot be written with 1.
int runMarking(const SheetOptions& options, const QString& programDir) {
    const MarkingRead read = markAnswers(options.markSet, options.markFiles, programDir);
    if (!read.marking)
        return complain(badInput, nothingWritten(read.error));
    // Warnings go to stderr and leave the exit code alone; the results are still written.
    for (const QString& warning : read.marking->warnings)
        say(stderr, u"strativa-sheet: "_s + warning);
    QString error;
    if (writeResults(options.outDir, *read.marking, &error) != ResultsWrite::Written)
        return complain(cannotWrite, error);
    const qsizetype answers = read.marking->answers.size();
    // The singular has a text of its own in which the folder is %1; 0 answers take the plural.
    // There the number is made a string first, so that both places are filled in one pass and a
    // "%2" in the folder's name is left alone.
    say(stdout, answers == 1
                    ? sheetText(u"1 answer marked, results written to %1").arg(options.outDir)
                    : sheetText(u"%1 answers marked, results written to %2")
                          .arg(QString::number(answers), options.outDir));
    return ok;
}

// Marking goes before a class set, and a class set before a single sheet; the first that is asked
// for is the only one done. An application object must exist, since the program's folder is taken
// from it.
int run(const SheetOptions& options, const PrintStyle& style) {
    const QString programDir = QCoreApplication::applicationDirPath();
    if (!options.markSet.isEmpty())
        return runMarking(options, programDir);
    if (options.classSize > 0)
        return runClassSet(options, style, programDir);
    const SingleSteps single = singleSteps(options, programDir);
    if (single.exitCode != ok)
        return single.exitCode;
    QString error;
    // Filled by position, so the order must follow the members of the two structures; the empty
    // braces leave theirs at the default.
    const SheetFiles files{{single.steps, options.columns, single.swappable, {}, {}, options.level},
                           options.scale,
                           style};
    // folderOutcome takes `error` by reference and reads it only after writeSingleSheet has
    // returned, so it sees the text whichever argument is evaluated first.
    if (const int code = folderOutcome(writeSingleSheet(options.outDir, files, &error), error);
        code != ok)
        return code;
    const qsizetype steps = single.steps.size();
    say(stdout, steps == 1 ? sheetText(u"1 step written to %1").arg(options.outDir)
                           : sheetText(u"%1 steps written to %2").arg(steps).arg(options.outDir));
    return ok;
}

// The headless platform's remark about a missing runtime folder says nothing
// to a teacher; every other message goes through.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Both the warning type and the beginning of the text must match, so that a warning which only
    // mentions QStandardPaths further on is still shown.
    if (type == QtWarningMsg && message.startsWith(u"QStandardPaths:"_s))
        return;
    // An installed handler replaces Qt's own output, so the message has to be printed here. The
    // formatting keeps to QT_MESSAGE_PATTERN, and the bytes are in the locale's encoding, unlike
    // those of `say`. After a fatal message Qt still aborts once this returns.
    std::fputs((qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit().constData(),
               stderr);
}

} // namespace

int main(int argc, char* argv[]) {
    // A name that is not UTF-8 would reach the file system under another
    // name, so it is refused before Qt decodes it.
    QList<QByteArray> raw;
    // Copied before the application object is made, because that takes Qt's own options out of
    // argv and would shift the numbers. Slot 0 is the program, so argument 1 is the first one
    // typed.
    for (int i = 0; i < argc; ++i)
        raw.append(QByteArray(argv[i]));
    if (const int bad = firstNonUtf8Argument(raw); bad >= 0) {
        return complain(
            badInput,
            sheetText(u"argument %1 is not valid UTF-8 text; name folders and events in UTF-8")
                .arg(bad));
    }
    const DateStamp stamp = sourceDateEpoch(qgetenv("SOURCE_DATE_EPOCH"));

    // No window is ever shown; fonts and PDF output still need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // In place before the application is constructed, so that messages from its start-up pass
    // through it too. The platform variable is set earlier for the same reason: the constructor
    // reads it.
    qInstallMessageHandler(quietHandler);
    // Declared before `translation` and so destroyed after it, which the translation's destructor
    // relies on to remove its translator.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"strativa-sheet"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(STRATIVA_VERSION));
    // Qt's own words on the terminal (the parser's errors, file errors) too.
    const strativa::TerminalTranslation translation;

    // Taken from Qt rather than from argv, so options that Qt consumed itself, such as -platform,
    // do not reach the parser as unknown ones.
    const ParsedOptions parsed = parseOptions(QCoreApplication::arguments());
    if (!parsed.options)
        return badArguments(parsed.error);
    // Help wins when both help and version are asked for.
    if (parsed.options->helpAsked) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return ok;
    }
    if (parsed.options->versionAsked) {
        say(stdout, u"strativa-sheet "_s + QCoreApplication::applicationVersion());
        return ok;
    }
    // Reported only now, though read at the start: help and version still answer when
    // SOURCE_DATE_EPOCH is malformed.
    if (!stamp.error.isEmpty())
        return complain(badInput, stamp.error);
    try {
        // The braces build the PrintStyle by position, so a change in the order of its members has
        // to be followed here.
        return run(*parsed.options,
                   {parsed.options->mono, stamp.epoch, 0, parsed.options->noteSwaps});
    } catch (const std::exception& e) {
        // The exception's text is shown and the run ends with 4 through a normal return, so the
        // translation and the application are still taken down in order.
        return complain(internalError, sheetText(u"the run stopped on an internal error (%1)")
                                           .arg(QString::fromUtf8(e.what())));
    }
}
