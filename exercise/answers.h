// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "history_replayer.h"

#include <QImage>
#include <QList>
#include <QRect>

namespace strativa::exercise {

// The matching rule: an answer is right when it leaves the identical final
// picture after the same number of steps.
bool sameSection(const QImage& target, int targetEvents, const QImage& picture, int events);

// Whether replaying `answer` gives the target's final picture with as many
// events as `target` has. A refused answer is never right.
bool answerIsRight(HistoryReplayer& replayer, const QList<EventCode>& target,
                   const QImage& targetPicture, const QList<EventCode>& answer);

// The smallest rectangle holding every pixel in which the two pictures of
// one size differ; empty when they are identical.
QRect differingArea(const QImage& a, const QImage& b);

// The neighbouring pairs (i, i + 1), given by i, whose swap gives the
// identical final picture, found by replaying. Two equal events are no pair.
QList<int> swappablePairs(HistoryReplayer& replayer, const QList<EventCode>& events,
                          const QImage& finalPicture);

} // namespace strativa::exercise
