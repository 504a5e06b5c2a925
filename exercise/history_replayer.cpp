// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history_replayer.h"

#include "headless_lesson.h"

namespace strativa::exercise {

HistoryReplayer::HistoryReplayer(const std::string& programDir)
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

Replay HistoryReplayer::play(const Events& events) {
    std::size_t shared = 0;
    while (shared < played_.size() && shared < events.size() && played_[shared] == events[shared])
        ++shared;
    // An ended lesson takes no step back: it starts again instead.
    if (shared < played_.size() && lesson().lessonEnded())
        restart();
    while (played_.size() > shared)
        stepBack();

    Replay replay;
    for (std::size_t i = played_.size(); i < events.size(); ++i) {
        std::string refusal = perform(events[i]);
        if (!refusal.empty()) {
            replay.refusedAt = int(i);
            replay.refusal = std::move(refusal);
            break;
        }
        played_.push_back(events[i]);
    }
    replay.picture = lesson().surface().image();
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
    const EventCode undone = played_.back();
    played_.pop_back();
    if (undone == EventCode::VolcanicAsh)
        simulation.lesson().colours().switchAsh();
}

std::string HistoryReplayer::perform(EventCode code) {
    if (!lesson().buttonsEnabled())
        return lesson().explanation(); // the end message of an ended lesson
    return headless_->perform(code);
}

Replay replayHistory(const Events& events, const std::string& programDir) {
    HistoryReplayer replayer(programDir);
    return replayer.play(events);
}

} // namespace strativa::exercise
