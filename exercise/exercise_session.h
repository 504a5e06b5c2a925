// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_file.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

namespace strativa {
class Lesson;
}

namespace strativa::exercise {

class HistoryReplayer;

// The events of a lesson after START, as its history holds them.
QList<EventCode> lessonEvents(const Lesson& lesson);

// The lesson's events as an exercise to hand on, its swappable pairs found.
Exercise exerciseOfLesson(const Lesson& lesson, const QString& title);

enum class Verdict {
    Searching, // fewer events than the target has
    Solved,    // the target's picture after as many events
    Differs,   // as many events or more, and another picture
};

struct Comparison {
    Verdict verdict = Verdict::Searching;
    int events = 0;        // the pupil's events after START
    QRect difference;      // where the pupil's picture differs, when it does
    int stepsBackUsed = 0; // since the exercise began
    bool operator==(const Comparison&) const = default;
};

// One exercise being played in the window's lesson: after each finished step
// the pupil's picture is held against the target. The window only shows what
// this decides.
class ExerciseSession {
public:
    // `lesson` has just been started for the exercise; `target` is the final
    // picture of its history (from the reader or the generator); `programDir`
    // is the lesson's, for replaying the pupil's events when needed.
    ExerciseSession(Exercise exercise, QImage target, const Lesson& lesson, QString programDir);
    ~ExerciseSession();

    // Call after every click and tick. When the lesson rests at a state not
    // compared yet, compares it and returns the comparison; otherwise empty.
    std::optional<Comparison> observe(const Lesson& lesson, bool animating);

    const Exercise& exercise() const { return exercise_; }
    const QImage& target() const { return target_; }
    int eventCount() const { return int(exercise_.events.size()); }
    const Comparison& latest() const { return latest_; }

private:
    Comparison compare(const Lesson& lesson, const QList<EventCode>& events);

    Exercise exercise_;
    QImage target_;
    QString programDir_;
    std::unique_ptr<HistoryReplayer> replayer_;
    int stepsUndoneAtStart_ = 0;
    std::optional<std::pair<QList<EventCode>, int>> compared_;
    Comparison latest_;
};

} // namespace strativa::exercise
