// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"
#include "exercise_mode.h"
#include "help_shell.h"
#include "look_back_window.h"
#include "main_window.h"
#include "program_folder.h"
#include "program_icon.h"
#include "qt_bridge.h"
#include "qt_translations.h"
#include "simulation.h"
#include "version_box.h"
#include "window_effects.h"

#include <QApplication>

#include <cstdlib>

using namespace Qt::StringLiterals;

// No display name is set: the platform would add it to every caption, and
// the help prompt's caption must read just "用語解説" or "操作解説".
int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(u"strativa"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(STRATIVA_VERSION));
    strativa::answerHelpOrVersion(argc, argv);

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(u"org.strativa.Strativa"_s);
    // Read before Qt's words turn Japanese for the windows: the messages go
    // to a terminal, in the locale's language like --help.
    const std::optional<strativa::CommandLine> commandLine =
        strativa::readCommandLine(QCoreApplication::arguments());
    if (!commandLine)
        return EXIT_FAILURE;
    strativa::installQtTranslations(app);

    const QString programDir = strativa::programFolder();
    QApplication::setWindowIcon(strativa::programIcon(programDir));
    strativa::WindowEffects effects;
    strativa::closeOnTerminationSignals();
    const strativa::SnapshotFolder snapshotFolder(programDir);
    strativa::Simulation simulation(effects, strativa::toUtf8(programDir),
                                    strativa::toUtf8(snapshotFolder.path()));
    strativa::MainWindow window(simulation);
    effects.setParentWindow(&window);
    strativa::VersionBox versionBox(programDir);
    strativa::HelpShell help(programDir);
    strativa::connectHelpMenu(window, help, versionBox);
    strativa::ExerciseMode exercises(window, simulation, effects);
    strativa::connectLookBack(window, simulation);
    window.show();
    strativa::openExerciseGiven(exercises, commandLine->exerciseFile);
    if (strativa::closedByTerminationSignal())
        return EXIT_SUCCESS;
    return app.exec();
}
