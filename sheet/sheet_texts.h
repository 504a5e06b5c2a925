// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "terminal_texts.h"

#include <QString>
#include <QStringView>

#include <span>
#include <string>

namespace strativa::exercise {
struct FileFailure;
}

namespace strativa::sheet {

// What strativa-sheet writes to the terminal, in the locale's language: the
// English as written at the call, or its Japanese from the one table in
// sheet_texts.cpp. A new message is written as sheetText(u"...") and
// given its Japanese line there; the tests find the calls without one.
QString sheetText(QStringView english);
QString sheetText(QStringView english, TerminalLanguage language);

// From now on, sheetText(english) answers in `language` whatever the locale:
// the desktop's teacher's tools speak Japanese as its windows do.
void setSheetTextLanguage(TerminalLanguage language);
// A system error (an errno value) in the locale's language: the common ones
// from the table, the C library's own words for the rest.
QString systemErrorText(int error);
// The same for the exercise library's reads and writes of files.
std::string failureWords(const exercise::FileFailure& failure);

// The table itself, for the tests.
std::span<const TerminalText> sheetTexts();

} // namespace strativa::sheet
