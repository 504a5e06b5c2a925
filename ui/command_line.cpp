// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include "terminal_texts.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// What the program writes to the terminal, in the locale's language.
constexpr TerminalText texts[] = {
    {u"A rock-layer simulation for Japanese school pupils: lay down, raise, sink,\n"
     u"wear away and deform the layers of a cross-section, one event after another.",
     u"地層のシミュレーション（大地の成り立ちと変化）：断面の地層を、できごとを一つずつ\n"
     u"選んで、積もらせ、持ち上げ、沈め、けずり、変形させます。"},
    {u"An exercise file to open. Put -- before a name that begins with -.",
     u"開くもんだいのファイル。- で始まる名前の前には -- を置きます。"},
    {u"FILE.strativa", u"ファイル.strativa"},
    {u"[--] [FILE.strativa]", u"[--] [ファイル.strativa]"},
    {u"only one exercise file can be opened at a time",
     u"もんだいのファイルは一度に一つだけ開けます"},
    {u"%1: %2\nTry '%1 --help'.\n", u"%1: %2\n使い方は '%1 --help' で表示されます。\n"},
    // program_folder.cpp
    {u"strativa: the program folder %1 cannot be opened; its data files are missing",
     u"strativa: プログラムのフォルダー %1 を開けません。データのファイルが見つかりません"},
    {u"strativa: no folder of its own for the snapshots; this run keeps them in memory only",
     u"strativa: 絵を保存する専用のフォルダーが作れません。今回はメモリーの中だけに"
     u"保存します"},
};

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(commandLineText(
        u"A rock-layer simulation for Japanese school pupils: lay down, raise, sink,\n"
        u"wear away and deform the layers of a cross-section, one event after another."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        commandLineText(u"FILE.strativa"),
        commandLineText(u"An exercise file to open. Put -- before a name that begins with -."),
        commandLineText(u"[--] [FILE.strativa]"));
}

// Qt's own options, which Qt also takes with two dashes; any other long
// option is unknown. Read from argv before the window system starts, so that
// a mistyped option is refused where there is no display too.
bool isQtOption(const QByteArray& name) {
    static const QList<QByteArray> qt = {"platform",      "platformpluginpath",
                                         "platformtheme", "plugin",
                                         "qmljsdebugger", "qwindowgeometry",
                                         "qwindowicon",   "qwindowtitle",
                                         "reverse",       "session",
                                         "display",       "geometry",
                                         "title",         "name",
                                         "style",         "stylesheet",
                                         "widgetcount",   "nograb",
                                         "dograb",        "sync",
                                         "fontengine",    "dialogs",
                                         "wmclass",       "visual",
                                         "ncols",         "cmap",
                                         "icon",          "testability"};
    return qt.contains(name);
}

// The first long option before "--" that neither the program nor Qt knows.
QString unknownLongOption(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            return {};
        if (!argument.startsWith("--"))
            continue;
        const QByteArray name = argument.mid(2).split('=').first();
        if (name != "help" && name != "help-all" && name != "version" && !isQtOption(name))
            return QString::fromLocal8Bit(name);
    }
    return {};
}

void complain(const QString& problem) {
    const QString name = QCoreApplication::applicationName();
    std::fputs(
        commandLineText(u"%1: %2\nTry '%1 --help'.\n").arg(name, problem).toUtf8().constData(),
        stderr);
}

} // namespace

QString commandLineText(QStringView english) {
    return terminalText(texts, english, terminalLanguage());
}

void answerHelpOrVersion(int& argc, char* argv[]) {
    // A core application needs no platform plugin, and the parser's help text
    // needs an application.
    const QCoreApplication app(argc, argv);
    const TerminalTranslation translation;
    QCommandLineParser parser;
    describe(parser);
    // Qt's own options are still among the arguments and read as unknown
    // here: errors wait for readCommandLine.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(u"help"_s))
        parser.showHelp(0);
    if (parser.isSet(u"version"_s))
        parser.showVersion();
    if (const QString unknown = unknownLongOption(argc, argv); !unknown.isEmpty()) {
        // The parser's own words, translated as its other messages are.
        complain(
            QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'.").arg(unknown));
        std::exit(EXIT_FAILURE);
    }
}

std::optional<CommandLine> readCommandLine(const QStringList& arguments) {
    const TerminalTranslation translation;
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments)) {
        complain(parser.errorText());
        return std::nullopt;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        complain(commandLineText(u"only one exercise file can be opened at a time"));
        return std::nullopt;
    }
    return CommandLine{files.value(0)};
}

} // namespace strativa
