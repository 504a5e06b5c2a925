// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "picture.h"

#include <memory>
#include <string>
#include <vector>

namespace strativa {
class HeadlessLesson;
class Lesson;
} // namespace strativa

namespace strativa::exercise {

// A history of events after START, in order.
using Events = std::vector<EventCode>;

// What a history of events after START leaves behind.
struct Replay {
    Picture picture;     // the final picture, or the last one before the refusal
    int refusedAt = -1;  // 0-based index of the first event not carried out
    std::string refusal; // what the pupil would have been told then
    bool accepted() const { return refusedAt < 0; }
};

// The program's own simulation with no window, no sound and no clock, for
// replaying histories; its snapshots are kept in memory only, so it starts no
// thread. Each history starts from START; steps it shares at its start with
// the history played before are not played again but reached by stepping
// back, which makes checking many neighbouring variants of one history
// cheap. A result never depends on what was played before.
class HistoryReplayer {
public:
    // `programDir` holds the initial section the window starts from; an empty
    // one starts from the section built from the colours.
    explicit HistoryReplayer(const std::string& programDir);
    ~HistoryReplayer();
    HistoryReplayer(const HistoryReplayer&) = delete;
    HistoryReplayer& operator=(const HistoryReplayer&) = delete;

    Replay play(const Events& events);

    // The lesson as the latest play left it.
    const Lesson& lesson() const;
    // Whether the lesson as it stands now would carry out `code`.
    bool accepts(EventCode code) const;
    // The events carried out by the latest play.
    const Events& played() const { return played_; }

private:
    void restart();
    void stepBack();
    std::string perform(EventCode code);

    std::unique_ptr<HeadlessLesson> headless_;
    Events played_;
};

// One history replayed on a replayer of its own.
Replay replayHistory(const Events& events, const std::string& programDir);

} // namespace strativa::exercise
