// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history_replayer.h"

#include "headless_lesson.h"
#include "qt_bridge.h"

namespace strativa::exercise {

HistoryReplayer::HistoryReplayer(const QString& programDir)
    : headless_(std::make_unique<HeadlessLesson>(programDir, HeadlessLesson::Snapshots::InMemory)) {
}

HistoryReplayer::~HistoryReplayer() = default;

const Lesson& HistoryReplayer::lesson() const {
    return headless_->lesson();
}

bool HistoryReplayer::accepts(EventCode code) const {
    return lesson().buttonsEnabled() &&
           headless_->simulation().operation(code).refusal(lesson()).empty();
}

Replay HistoryReplayer::play(const QList<EventCode>& events) {
    qsizetype shared = 0;
    while (shared < played_.size() && shared < events.size() && played_[shared] == events[shared])
        ++shared;
    // An ended lesson takes no step back: it starts again instead.
    if (shared < played_.size() && lesson().lessonEnded())
        restart();
    while (played_.size() > shared)
        stepBack();

    Replay replay;
    for (qsizetype i = played_.size(); i < events.size(); ++i) {
        const QString refusal = perform(events[i]);
        if (!refusal.isEmpty()) {
            replay.refusedAt = int(i);
            replay.refusal = refusal;
            break;
        }
        played_.append(events[i]);
    }
    replay.picture = toQImage(lesson().surface().image());
    return replay;
}

void HistoryReplayer::restart() {
    headless_->simulation().start();
    played_.clear();
}

// A step back leaves the ash grey as it was (the lesson's rule), so that a
// later ash fall is told apart from the one undone. A replay must give what a
// fresh lesson gives, so it returns the grey too.
void HistoryReplayer::stepBack() {
    Simulation& simulation = headless_->simulation();
    simulation.stepBack();
    if (played_.takeLast() == EventCode::VolcanicAsh)
        simulation.lesson().colours().switchAsh();
}

QString HistoryReplayer::perform(EventCode code) {
    if (!lesson().buttonsEnabled())
        return toQString(lesson().explanation()); // the end message of an ended lesson
    return headless_->perform(code);
}

Replay replayHistory(const QList<EventCode>& events, const QString& programDir) {
    HistoryReplayer replayer(programDir);
    return replayer.play(events);
}

} // namespace strativa::exercise
