// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// strativa-sheet: replays a lesson without a window and prints a worksheet.
#include "event_words.h"
#include "random_history.h"
#include "replay.h"
#include "sheet_folder.h"
#include "sheet_options.h"

#include <QGuiApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;
using namespace strativa::sheet;

namespace {

enum ExitCode { ok = 0, badArguments = 1, cannotWrite = 2, refused = 3, internalError = 4 };

void say(FILE* stream, const QString& text) {
    std::fputs((text + u'\n').toUtf8().constData(), stream);
}

int complain(ExitCode code, const QString& text) {
    say(stderr, u"strativa-sheet: "_s + text);
    return code;
}

QList<Action> actionsFor(const QList<strativa::EventCode>& events) {
    QList<Action> actions;
    for (strativa::EventCode code : events)
        actions.append({code, captionOf(code)});
    return actions;
}

QString wordsOf(const QList<Action>& actions) {
    QStringList words;
    for (const Action& action : actions)
        words.append(action.word);
    return words.join(u' ');
}

int run(const SheetOptions& options) {
    const QString programDir = QCoreApplication::applicationDirPath();
    QList<Action> actions = options.actions;
    if (options.randomCount > 0) {
        const quint64 seed = options.seed.value_or(QRandomGenerator::global()->generate64());
        const auto events = randomHistory(options.randomCount, seed, programDir);
        if (!events)
            return complain(internalError, u"no history of %1 events was found for seed %2"_s
                                               .arg(options.randomCount)
                                               .arg(seed));
        actions = actionsFor(*events);
        say(stdout, u"seed %1: %2"_s.arg(seed).arg(wordsOf(actions)));
    }

    const ReplayResult result = replay(actions, programDir, options.onRefusal);
    for (const Refusal& refusal : result.refusals)
        say(stderr, u"strativa-sheet: "_s + describeRefusal(refusal));
    if (result.stopped)
        return complain(refused, u"the replay stopped there (--on-refusal=stop); nothing was "
                                 u"written"_s);

    QString error;
    if (!writeSheetFolder(options.outDir, {result.steps, options.columns, options.scale}, &error))
        return complain(cannotWrite, error + u"; nothing was written"_s);
    const qsizetype steps = result.steps.size();
    say(stdout,
        u"%1 step%2 written to %3"_s.arg(steps).arg(steps == 1 ? u""_s : u"s"_s, options.outDir));
    return ok;
}

// The headless platform's remark about a missing runtime folder says nothing
// to a teacher; every other message goes through.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(u"QStandardPaths:"_s))
        return;
    std::fputs((qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit().constData(),
               stderr);
}

} // namespace

int main(int argc, char* argv[]) {
    // No window is ever shown; fonts and PDF output still need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"strativa-sheet"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(STRATIVA_VERSION));

    const ParsedOptions parsed = parseOptions(QCoreApplication::arguments());
    if (!parsed.options)
        return complain(badArguments, parsed.error + u"\nTry 'strativa-sheet --help'."_s);
    if (parsed.options->helpAsked) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return ok;
    }
    if (parsed.options->versionAsked) {
        say(stdout, u"strativa-sheet "_s + QCoreApplication::applicationVersion());
        return ok;
    }
    try {
        return run(*parsed.options);
    } catch (const std::exception& e) {
        return complain(internalError, QString::fromUtf8(e.what()));
    }
}
