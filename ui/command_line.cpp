// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        u"A rock-layer simulation for Japanese school pupils: lay down, raise, sink,\n"
        u"wear away and deform the layers of a cross-section, one event after another."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(u"FILE.strativa"_s,
                                 u"An exercise file to open. Put -- before a name that "
                                 u"begins with -."_s,
                                 u"[--] [FILE.strativa]"_s);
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
    std::fputs(u"%1: %2\nTry '%1 --help'.\n"_s.arg(name, problem).toUtf8().constData(), stderr);
}

} // namespace

void answerHelpOrVersion(int& argc, char* argv[]) {
    // A core application needs no platform plugin, and the parser's help text
    // needs an application.
    const QCoreApplication app(argc, argv);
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
        complain(u"Unknown option '%1'."_s.arg(unknown));
        std::exit(EXIT_FAILURE);
    }
}

std::optional<CommandLine> readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments)) {
        complain(parser.errorText());
        return std::nullopt;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        complain(u"only one exercise file can be opened at a time"_s);
        return std::nullopt;
    }
    return CommandLine{files.value(0)};
}

} // namespace strativa
