// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "event_words.h"
#include "qt_bridge.h"

#include "exercise_words.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

// The action keeps the word as it was given, not the table's caption for it.
std::optional<Action> actionForWord(const QString& word) {
    const std::string utf8 = toUtf8(word);
    const EventInfo* event = exercise::eventNamed(utf8, exercise::NameForms::EveryForm);
    if (!event)
        return std::nullopt;
    return Action{event->code, word};
}

QString captionOf(EventCode code) {
    return QString::fromUtf8(eventInfo(code).word);
}

std::optional<QList<Action>> actionsForWords(const QStringList& arguments, QString* unknown) {
    // Built once and shared by later calls. The full-width blank is listed by itself because \s
    // matches only ASCII blanks here. A run counts as one separator: "堆積、 隆起" gives two words.
    static const QRegularExpression separators(u"[\\s,、，　]+"_s);
    QList<Action> actions;
    for (const QString& argument : arguments) {
        // Empty parts are skipped, so a trailing comma does no harm and an argument of separators
        // alone adds nothing. No words at all give an empty list, not a failure.
        for (const QString& word : argument.split(separators, Qt::SkipEmptyParts)) {
            const auto action = actionForWord(word);
            if (!action) {
                // `unknown` may be null. The actions read before the bad word are dropped.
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
    // One line an event, in table order: the caption, then its other names in brackets.
    for (const EventInfo& event : eventTable) {
        QStringList others;
        for (std::string_view name : exercise::otherNames(event))
            others.append(toQString(name));
        lines.append(u"  "_s + captionOf(event.code) + u" ("_s + others.join(u", "_s) + u')');
    }
    return lines.join(u'\n');
}

} // namespace strativa::sheet
