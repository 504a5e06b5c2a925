// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "event_words.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

// Turns a teacher's words into lesson events and events back into words. A table built once from
// eventTable holds each button's main word and its further forms. actionForWord searches that
// table, actionsForWords cuts the arguments into words and passes them to this search, and
// wordListText prints the same table as help.
struct Word {
    EventCode code = EventCode::None;
    QString caption; // the short caption the teacher sees on the button
    QStringList alsoAccepted;
};

// The short word is the one printed back; the alias and the button's and the
// list's longer forms are accepted as well.
const std::array<Word, buttonCount>& words() {
    static const std::array<Word, buttonCount> table = [] {
        std::array<Word, buttonCount> words;
        for (int i = 0; i < buttonCount; ++i) {
            const EventInfo& event = eventTable[std::size_t(i)];
            const QString word = QString::fromUtf8(event.word);
            QStringList others{QString::fromLatin1(event.alias)};
            for (const char* form : {event.listWord, event.caption}) {
                const QString other = QString::fromUtf8(form);
                // A form that repeats another would show twice in the help text, and an empty one
                // would make actionForWord accept an empty word.
                if (!other.isEmpty() && other != word && !others.contains(other))
                    others.append(other);
            }
            words[std::size_t(i)] = {event.code, word, others};
        }
        return words;
    }();
    return table;
}

} // namespace

std::optional<Action> actionForWord(const QString& word) {
    for (const Word& w : words()) {
        // The main word must match exactly, the other forms in any case. If two buttons shared a
        // word, the earlier one in the table would win.
        if (word == w.caption)
            return Action{w.code, word};
        for (const QString& other : w.alsoAccepted) {
            if (word.compare(other, Qt::CaseInsensitive) == 0)
                return Action{w.code, word};
        }
    }
    return std::nullopt;
}

QString captionOf(EventCode code) {
    return QString::fromUtf8(eventInfo(code).word);
}

std::optional<QList<Action>> actionsForWords(const QStringList& arguments, QString* unknown) {
    // The + takes a run of separators as one cut, so "a, b" gives two words.
    static const QRegularExpression separators(u"[\\s,、，　]+"_s);
    QList<Action> actions;
    for (const QString& argument : arguments) {
        for (const QString& word : argument.split(separators, Qt::SkipEmptyParts)) {
            const auto action = actionForWord(word);
            if (!action) {
                // The caller may pass null for `unknown`. The actions read so far are dropped, so
                // a history is read whole or not at all.
                if (unknown)
                    *unknown = word;
                return std::nullopt;
            }
            actions.append(*action);
        }
    }
    return actions;
}

QString wordListText() {
    QStringList lines;
    for (const Word& w : words())
        lines.append(u"  "_s + w.caption + u" ("_s + w.alsoAccepted.join(u", "_s) + u')');
    return lines.join(u'\n');
}

} // namespace strativa::sheet
