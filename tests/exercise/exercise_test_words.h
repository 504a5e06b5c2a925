// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_words.h"

#include <QList>
#include <QString>

// Histories in the tests' tables are written as a teacher writes them.
inline QList<strativa::EventCode> events(const QString& words) {
    QList<strativa::EventCode> list;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts))
        list.append(strativa::exercise::eventForWord(word));
    return list;
}

inline QString dataDir() {
    return QStringLiteral(STRATIVA_DATA_DIR);
}
