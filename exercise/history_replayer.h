// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

namespace strativa {
class HeadlessLesson;
class Lesson;
} // namespace strativa

namespace strativa::exercise {

// What a history of events after START leaves behind.
struct Replay {
    QImage picture;     // the final picture, or the last one before the refusal
    int refusedAt = -1; // 0-based index of the first event not carried out
    QString refusal;    // what the pupil would have been told then
    bool accepted() const { return refusedAt < 0; }
};

// The program's own simulation with no window, no sound and no clock, for
// replaying histories. Each history starts from START; steps it shares at its
// start with the history played before are not played again but reached by
// stepping back, which makes checking many neighbouring variants of one
// history cheap. A result never depends on what was played before.
class HistoryReplayer {
public:
    // `programDir` holds the initial section the window starts from.
    explicit HistoryReplayer(const QString& programDir);
    ~HistoryReplayer();
    HistoryReplayer(const HistoryReplayer&) = delete;
    HistoryReplayer& operator=(const HistoryReplayer&) = delete;

    Replay play(const QList<EventCode>& events);

    // The lesson as the latest play left it.
    const Lesson& lesson() const;
    // Whether the lesson as it stands now would carry out `code`.
    bool accepts(EventCode code) const;
    // The events carried out by the latest play.
    const QList<EventCode>& played() const { return played_; }

private:
    void restart();
    void stepBack();
    QString perform(EventCode code);

    std::unique_ptr<HeadlessLesson> headless_;
    QList<EventCode> played_;
};

// One history replayed on a replayer of its own.
Replay replayHistory(const QList<EventCode>& events, const QString& programDir);

} // namespace strativa::exercise
