// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>
#include <span>

class QTranslator;

namespace strativa {

// The language the command-line tools answer in. The windows are Japanese
// whatever the locale; only the terminal follows it.
enum class TerminalLanguage { English, Japanese };

// From the locale's variables as the C library reads them for messages: the
// first set of LC_ALL, LC_MESSAGES and LANG. Japanese for "ja" and "ja_JP...".
TerminalLanguage terminalLanguageOf(const QByteArray& lcAll, const QByteArray& lcMessages,
                                    const QByteArray& lang);
// The same from this process's environment.
TerminalLanguage terminalLanguage();

// One message: the English text, which is also its key, and its Japanese.
// Both hold the same %1, %2, ... for QString::arg.
struct TerminalText {
    QStringView english;
    QStringView japanese;
};

// `english` in `language`: its Japanese from `table`, or the English itself
// when it has none there.
QString terminalText(std::span<const TerminalText> table, QStringView english,
                     TerminalLanguage language);
// Whether `table` has the Japanese of `english`.
bool hasTerminalText(std::span<const TerminalText> table, QStringView english);

// While it lives, the words Qt writes to a terminal (QCommandLineParser's
// usage and errors, file errors) are Japanese under a Japanese locale. Made
// after the application object, ended before it.
class TerminalTranslation {
public:
    TerminalTranslation();
    ~TerminalTranslation();
    TerminalTranslation(const TerminalTranslation&) = delete;
    TerminalTranslation& operator=(const TerminalTranslation&) = delete;

private:
    std::unique_ptr<QTranslator> translator_;
};

} // namespace strativa
