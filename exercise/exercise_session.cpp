// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_session.h"

#include "answers.h"
#include "history_replayer.h"
#include "lesson.h"
#include "qt_bridge.h"

namespace strativa::exercise {

QList<EventCode> lessonEvents(const Lesson& lesson) {
    QList<EventCode> events;
    for (int step = 2; step <= lesson.stepCount(); ++step)
        events.append(lesson.stepEvent(step));
    return events;
}

Exercise exerciseOfLesson(const Lesson& lesson, const QString& title) {
    Exercise exercise;
    exercise.title = title;
    exercise.events = lessonEvents(lesson);
    HistoryReplayer replayer(toQString(lesson.programDir()));
    const Replay replay = replayer.play(exercise.events);
    exercise.swappable = swappablePairs(replayer, exercise.events, replay.picture);
    return exercise;
}

ExerciseSession::ExerciseSession(Exercise exercise, QImage target, const Lesson& lesson,
                                 QString programDir)
    : exercise_(std::move(exercise)), target_(std::move(target)),
      programDir_(std::move(programDir)), stepsUndoneAtStart_(lesson.stepsUndone()) {}

ExerciseSession::~ExerciseSession() = default;

// A state is the pupil's events and the steps undone: undoing a step and
// making it again is a new attempt, compared again.
std::optional<Comparison> ExerciseSession::observe(const Lesson& lesson, bool animating) {
    if (animating || !lesson.started())
        return std::nullopt;
    std::pair<QList<EventCode>, int> state{lessonEvents(lesson), lesson.stepsUndone()};
    if (compared_ == state)
        return std::nullopt;
    latest_ = compare(lesson, state.first);
    compared_ = std::move(state);
    return latest_;
}

Comparison ExerciseSession::compare(const Lesson& lesson, const QList<EventCode>& events) {
    Comparison comparison;
    comparison.events = int(events.size());
    comparison.stepsBackUsed = lesson.stepsUndone() - stepsUndoneAtStart_;
    if (events.size() < exercise_.events.size())
        return comparison;
    const QImage picture = toQImage(lesson.surface().image());
    comparison.difference = differingArea(target_, picture);
    bool right = sameSection(target_, eventCount(), picture, comparison.events);
    // An ash fall undone leaves the grey switched, so a pupil who took one
    // back and laid it again sees the other grey: the order is still right
    // when its replay gives the target. Only then is it worth a replay.
    if (!right && events.size() == exercise_.events.size() && comparison.stepsBackUsed > 0 &&
        events.contains(EventCode::VolcanicAsh)) {
        if (!replayer_)
            replayer_ = std::make_unique<HistoryReplayer>(programDir_);
        right = answerIsRight(*replayer_, exercise_.events, target_, events);
    }
    comparison.verdict = right ? Verdict::Solved : Verdict::Differs;
    if (right)
        comparison.difference = {};
    return comparison;
}

} // namespace strativa::exercise
