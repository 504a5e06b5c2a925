// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "replay.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace strativa::sheet {

// What the teacher asked for on the command line.
struct SheetOptions {
    QList<Action> actions; // the events to replay, when no random history
    int randomCount = 0;   // events of a random history; 0 for none
    std::optional<quint64> seed;
    QString outDir;
    int scale = 1;
    QList<int> columns;
    OnRefusal onRefusal = OnRefusal::Stop;
    bool helpAsked = false;
    bool versionAsked = false;
};

struct ParsedOptions {
    std::optional<SheetOptions> options;
    QString error; // names the problem when options is empty
};

// Reads the arguments (the program's name first, as in argv).
ParsedOptions parseOptions(const QStringList& arguments);

QString helpText();

inline constexpr int maxScale = 16;

} // namespace strativa::sheet
