// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace strativa {

// What the pupil's or the desktop's command line asks for.
struct CommandLine {
    // The exercise file named on the command line (FILE.strativa), or empty.
    QString exerciseFile;
};

// Answers --help or --version on standard output and ends the process with
// status 0; returns when neither is asked. Runs before the QApplication
// exists, so that no display is needed for them.
void answerHelpOrVersion(int& argc, char* argv[]);

// Reads the arguments that are left once the QApplication has taken Qt's own
// (-platform, -style, ...). An unknown option or a second file is reported on
// standard error, and nothing is returned.
std::optional<CommandLine> readCommandLine(const QStringList& arguments);

// A message the desktop program writes to the terminal, in the locale's
// language: the English as written at the call, or its Japanese from the
// table in command_line.cpp.
QString commandLineText(QStringView english);

} // namespace strativa
