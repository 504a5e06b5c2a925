// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "terminal_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// The few words of Qt's command-line parser that Qt's own Japanese lacks.
class MissingQtWords final : public QTranslator {
public:
    // The two texts here are tried first and the loaded Qt catalogue after them, so they win over
    // a catalogue entry for the same source. A miss in both gives a null string, and Qt then goes
    // on to the next translator or the source text.
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        static constexpr struct {
            const char* source;
            QStringView japanese;
        } words[] = {
            {"Displays help on commandline options.", u"このヘルプを表示する。"},
            {"Displays help including Qt specific options.",
             u"Qt のオプションも含めたヘルプを表示する。"},
        };
        // Only the parser's context is matched; the same English under another context goes
        // straight to the catalogue.
        if (qstrcmp(context, "QCommandLineParser") == 0) {
            for (const auto& word : words) {
                if (qstrcmp(source, word.source) == 0)
                    return word.japanese.toString();
            }
        }
        return QTranslator::translate(context, source, disambiguation, n);
    }
    // installTranslator returns false for an empty translator. Were loading to fail without this
    // override, translator_ would stay null and the object would end with the constructor, its
    // words with it.
    bool isEmpty() const override { return false; }
};

} // namespace

TerminalLanguage terminalLanguageOf(const QByteArray& lcAll, const QByteArray& lcMessages,
                                    const QByteArray& lang) {
    // An empty variable counts as unset: LC_ALL "", LC_MESSAGES "ja_JP.UTF-8" and LANG
    // "en_US.UTF-8" give Japanese. The first non-empty one decides alone, even when a later one is
    // Japanese.
    const QByteArray& locale =
        !lcAll.isEmpty() ? lcAll : (!lcMessages.isEmpty() ? lcMessages : lang);
    // The character after "ja" is checked, so that a longer language code such as "jav_ID" is not
    // taken for Japanese.
    const bool japanese = locale == "ja" || locale.startsWith("ja_") || locale.startsWith("ja.") ||
                          locale.startsWith("ja@");
    return japanese ? TerminalLanguage::Japanese : TerminalLanguage::English;
}

TerminalLanguage terminalLanguage() {
    return terminalLanguageOf(qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG"));
}

QString terminalText(std::span<const TerminalText> table, QStringView english,
                     TerminalLanguage language) {
    if (language == TerminalLanguage::Japanese) {
        // The match is exact, case and punctuation included, and the first of duplicate rows wins.
        const auto row = std::find_if(table.begin(), table.end(), [english](const TerminalText& t) {
            return t.english == english;
        });
        if (row != table.end())
            return row->japanese.toString();
    }
    return english.toString();
}

bool hasTerminalText(std::span<const TerminalText> table, QStringView english) {
    return std::any_of(table.begin(), table.end(),
                       [english](const TerminalText& t) { return t.english == english; });
}

TerminalTranslation::TerminalTranslation() {
    if (terminalLanguage() != TerminalLanguage::Japanese || !QCoreApplication::instance())
        return;
    // Qt's own Japanese may be missing; the few words added here are not.
    auto translator = std::make_unique<MissingQtWords>();
    (void)translator->load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Qt keeps only the pointer and does not own the translator. Moving the unique_ptr leaves the
    // object at its address, so the destructor can remove the same one.
    if (QCoreApplication::installTranslator(translator.get()))
        translator_ = std::move(translator);
}

TerminalTranslation::~TerminalTranslation() {
    // The member is deleted after this body, so Qt lets go of the translator while it still
    // exists.
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

} // namespace strativa
