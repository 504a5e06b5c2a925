// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_words.h"

#include <QImage>
#include <QList>
#include <QString>

namespace strativa {
class Lesson;
}

namespace strativa::sheet {

// One step of the replayed lesson as the program would have left it.
struct Step {
    EventCode code = EventCode::None;
    QImage picture;      // the snapshot of the step, 357 x 357
    QString listLine;    // its line in the list of past events
    QString explanation; // the sentence shown when it was made
};

// An event the lesson did not carry out, with the text the pupil would have
// been shown; lines of a caution are separated by a carriage return.
struct Refusal {
    int index = 0; // 1-based position among the replayed words
    QString word;
    QString message;
};

enum class OnRefusal { Continue, Stop };

struct ReplayResult {
    QList<Step> steps; // step 1, the initial section, first
    QList<Refusal> refusals;
    bool stopped = false; // the replay ended at a refusal
};

// Replays the words through the program's own simulation, from an implicit
// START, running every animation to its end without waiting. `programDir`
// holds the initial section; the snapshots are kept in memory. No sound is
// played and no box is shown.
ReplayResult replay(const QList<Action>& actions, const QString& programDir, OnRefusal onRefusal);

// The step the lesson has just finished with `code`, as a replay records it.
Step finishedStep(const Lesson& lesson, EventCode code, const QString& explanation);

// The message printed for a refusal: one caution line per printed line.
QString describeRefusal(const Refusal& refusal);

} // namespace strativa::sheet
