// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_words.h"
#include "history_replayer.h"
#include "picture_to_string.h"
#include "qt_bridge.h"

#include <QString>

#include <algorithm>
#include <string>

// Histories in the tests' tables are written as a teacher writes them.
inline strativa::exercise::Events events(const QString& words) {
    strativa::exercise::Events list;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts))
        list.push_back(strativa::exercise::eventForWord(strativa::toUtf8(word)));
    return list;
}

inline std::string dataDir() {
    return STRATIVA_DATA_DIR;
}

// Whether a message of the library (UTF-8) holds the text.
inline bool mentions(const std::string& message, const QString& text) {
    return strativa::toQString(message).contains(text);
}

template <typename List, typename Item> bool holds(const List& list, const Item& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
