// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "history_replayer.h"
#include "replay.h"

#include <QList>
#include <QString>

#include <optional>

namespace strativa::sheet {

// Whether `next` may follow the events `past` (those after START) without
// hiding an earlier one or being hidden itself: no uplift and subsidence that
// undo each other with no erosion or deposition to show where the land or
// the sea was, no erosion that cuts away the band of the one before, and no
// fault, fold or lava intrusion laid straight over one of its own kind.
bool keepsEveryEventVisible(const exercise::Events& past, EventCode next);

struct RandomHistory {
    QList<EventCode> events;
    QList<Step> steps; // as a lesson playing the events made them
};

// A history of `count` events, all accepted by the lesson's own rules, all
// visible in the final picture, drawn from `seed` by the exercises' drawer
// with the rule above: the same seed gives the same history. Empty when no
// such history was found (count out of range).
std::optional<RandomHistory> randomHistory(int count, quint64 seed, const QString& programDir);

// The most events a history can have after START.
inline constexpr int maxRandomEvents = 14;

} // namespace strativa::sheet
