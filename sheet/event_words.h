// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace strativa::sheet {

// One pressed button of a replayed lesson: an operation, or a step back.
struct Action {
    EventCode code = EventCode::None; // None means a step back
    QString word;                     // as the teacher wrote it
    bool isStepBack() const { return code == EventCode::None; }
};

// The word for an event in any form the exercise library's reader takes
// (exercise::NameForms::EveryForm): the short word (堆積, 隆起, …, もどる for
// a step back), the button's caption, the list's text or the English alias,
// English in any case.
std::optional<Action> actionForWord(const QString& word);

// The Japanese caption of an event, for printing a history back.
QString captionOf(EventCode code);

// Splits the arguments into words at blanks and commas (ASCII or full-width)
// and reads each. Fails on the first word that names no event, with the word
// in `unknown`.
std::optional<QList<Action>> actionsForWords(const QStringList& arguments, QString* unknown);

// Every accepted word, for the help text.
QString wordListText();

} // namespace strativa::sheet
