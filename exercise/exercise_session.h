// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_file.h"
#include "surface.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace strativa {
class Lesson;
}

namespace strativa::exercise {

class HistoryReplayer;

// The events of a lesson after START, as its history holds them.
Events lessonEvents(const Lesson& lesson);

// The lesson's events as an exercise to hand on, its swappable pairs found.
Exercise exerciseOfLesson(const Lesson& lesson, const std::string& title);

// The answer as the pupil is shown it on asking, numbered as the list of past
// events numbers the steps: "1. 堆積（はじめの地層）" for ＳＴＡＲＴ, then one
// line per event ("2. 堆積"), an event that may trade places with a
// neighbour marked " ↕".
std::vector<std::string> answerLines(const Exercise& exercise);
// The lines joined by arrows after 「こたえ：」, then a line naming the pairs
// that may be swapped, when there are any, and the other right orders that
// no single swap gives, one a line.
std::string answerText(const Exercise& exercise);

enum class Verdict {
    Searching, // fewer events than the target has
    Solved,    // the target's picture after as many events
    Differs,   // as many events or more, and another picture
};

struct Comparison {
    Verdict verdict = Verdict::Searching;
    int events = 0;        // the pupil's events after START
    PixelBox difference;   // where the pupil's picture differs, when it does
    int stepsBackUsed = 0; // since the exercise began
    bool operator==(const Comparison&) const = default;
};

// One exercise being played in the window's lesson: after each finished step
// the pupil's picture is held against the target. The window only shows what
// this decides. It starts no thread.
class ExerciseSession {
public:
    // `lesson` has just been started for the exercise; `target` is the final
    // picture of its history (from the reader or the generator); `programDir`
    // is the lesson's, for replaying the pupil's events when needed.
    ExerciseSession(Exercise exercise, Picture target, const Lesson& lesson,
                    std::string programDir);
    ~ExerciseSession();

    // Call after every click and tick. When the lesson rests at a state not
    // compared yet, compares it and returns the comparison; otherwise empty.
    std::optional<Comparison> observe(const Lesson& lesson, bool animating);

    const Exercise& exercise() const { return exercise_; }
    const Picture& target() const { return target_; }
    int eventCount() const { return int(exercise_.events.size()); }
    const Comparison& latest() const { return latest_; }

private:
    Comparison compare(const Lesson& lesson, const Events& events);

    Exercise exercise_;
    Picture target_;
    std::string programDir_;
    std::unique_ptr<HistoryReplayer> replayer_;
    int stepsUndoneAtStart_ = 0;
    std::optional<std::pair<Events, int>> compared_;
    Comparison latest_;
};

} // namespace strativa::exercise
