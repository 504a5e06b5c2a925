// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "event_words.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

struct Word {
    EventCode code;
    QString caption; // the short caption the teacher sees on the button
    // Other spellings, compared without regard to case, whereas the caption must match exactly.
    QStringList alsoAccepted;
};

// One row for each operation and one for EventCode::None, which stands for going back a step. The
// table is built at the first call and shared by all the functions below.
const std::array<Word, operationCount + 1>& words() {
    static const std::array<Word, operationCount + 1> table{{
        {EventCode::Deposition, u"堆積"_s, {u"deposition"_s}},
        {EventCode::Uplift, u"隆起"_s, {u"uplift"_s}},
        {EventCode::Subsidence, u"沈降"_s, {u"subsidence"_s}},
        {EventCode::Erosion, u"しん食"_s, {u"erosion"_s}},
        {EventCode::Fault, u"断層"_s, {u"fault"_s}},
        {EventCode::Fold, u"しゅう曲"_s, {u"fold"_s}},
        {EventCode::VolcanicAsh, u"火山灰"_s, {u"ash"_s, u"火山活動（火山灰）"_s}},
        {EventCode::LavaIntrusion, u"溶岩"_s, {u"lava"_s, u"溶岩進入"_s, u"火山活動（溶岩）"_s}},
        {EventCode::None, u"もどる"_s, {u"back"_s, u"１つ前にもどる"_s}},
    }};
    return table;
}

} // namespace

// The whole word must match. The action keeps the word as it was typed, so "FOLD" gives the code
// Fold with the text "FOLD".
std::optional<Action> actionForWord(const QString& word) {
    for (const Word& w : words()) {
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
    for (const Word& w : words()) {
        if (w.code == code)
            return w.caption;
    }
    return {};
}

// An argument may hold several words: "fault,fold ash" gives three actions. The first unknown word
// ends the reading, and no partial list is returned. unknown may be null and is written only on
// failure; no words at all give an empty list, not a failure.
std::optional<QList<Action>> actionsForWords(const QStringList& arguments, QString* unknown) {
    // Japanese commas and the full-width space separate words as well as the ASCII ones do.
    static const QRegularExpression separators(u"[\\s,、，　]+"_s);
    QList<Action> actions;
    for (const QString& argument : arguments) {
        for (const QString& word : argument.split(separators, Qt::SkipEmptyParts)) {
            const auto action = actionForWord(word);
            if (!action) {
                if (unknown)
                    *unknown = word;
                return std::nullopt;
            }
            actions.append(*action);
        }
    }
    return actions;
}

// One indented line for each row of the table, with the other spellings in brackets and no line
// break after the last.
QString wordListText() {
    QStringList lines;
    for (const Word& w : words())
        lines.append(u"  "_s + w.caption + u" ("_s + w.alsoAccepted.join(u", "_s) + u')');
    return lines.join(u'\n');
}

} // namespace strativa::sheet
