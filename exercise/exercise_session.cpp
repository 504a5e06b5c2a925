// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_session.h"

#include "answers.h"
#include "exercise_words.h"
#include "history_replayer.h"
#include "lesson.h"

#include <algorithm>

namespace strativa::exercise {

// Turns a lesson's history into an exercise, words its answer for the pupil, and judges a lesson
// at rest against the target picture. exerciseOfLesson replays the events to find which neighbours
// may be swapped and stores the lesson's own order first among the answers. During play, observe
// passes over moments that need no judging and hands the others to compare, whose result stays in
// latest_. Event lists here leave out step 1, so the event at index i is step i + 2.
Events lessonEvents(const Lesson& lesson) {
    Events events;
    for (int step = 2; step <= lesson.stepCount(); ++step)
        events.push_back(lesson.stepEvent(step));
    return events;
}

Exercise exerciseOfLesson(const Lesson& lesson, const std::string& title) {
    Exercise exercise;
    exercise.title = title;
    exercise.events = lessonEvents(lesson);
    HistoryReplayer replayer(lesson.programDir());
    const Replay replay = replayer.play(exercise.events);
    // The picture of the order as played is the reference for the pairs, so this replay has to
    // come first.
    exercise.swappable = swappablePairs(replayer, exercise.events, replay.picture);
    exercise.answers = {exercise.events};
    for (Events& order : swappedOrders(exercise.events, exercise.swappable))
        exercise.answers.push_back(std::move(order));
    return exercise;
}

namespace {

// Step numbers as the list has them: the events after ＳＴＡＲＴ from 2.
std::string orderLine(const Events& order) {
    std::string line;
    for (std::size_t i = 0; i < order.size(); ++i)
        line += (i > 0 ? " → " : "") + std::to_string(i + 2) + ". " + eventWord(order[i]);
    return line;
}

// True when a single swap from `swappable` turns the key into this order. answerText uses it to
// leave out orders that its ↕ line already tells.
bool isOneSwap(const Events& key, const Events& order, const std::vector<int>& swappable) {
    const std::vector<Events> swaps = swappedOrders(key, swappable);
    return std::find(swaps.begin(), swaps.end(), order) != swaps.end();
}

} // namespace

std::vector<std::string> answerLines(const Exercise& exercise) {
    const auto swappable = [&](int i) {
        return std::find(exercise.swappable.begin(), exercise.swappable.end(), i) !=
               exercise.swappable.end();
    };
    std::vector<std::string> lines{"1. " + eventWord(EventCode::Deposition) + "（はじめの地層）"};
    for (std::size_t i = 0; i < exercise.events.size(); ++i) {
        // Pair i joins events i and i + 1, so an event is marked as the first or the second of a
        // pair. With swappable {1}, the events at 1 and 2 are marked, which are steps 3 and 4, and
        // answerText names the pair "3 と 4".
        const bool marked = swappable(int(i)) || swappable(int(i) - 1);
        lines.push_back(std::to_string(i + 2) + ". " + eventWord(exercise.events[i]) +
                        (marked ? " ↕" : ""));
    }
    return lines;
}

std::string answerText(const Exercise& exercise) {
    std::string text = "こたえ：";
    const std::vector<std::string> lines = answerLines(exercise);
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i > 0 ? " → " : "") + lines[i];
    std::string pairs;
    for (int i : exercise.swappable)
        pairs +=
            (pairs.empty() ? "" : "、") + std::to_string(i + 2) + " と " + std::to_string(i + 3);
    if (!pairs.empty())
        text += "\n↕ " + pairs + " は、入れかえても同じ地層になります。";
    // Starts at 1 because exerciseOfLesson puts the exercise's own order at 0, and the first line
    // has already shown it.
    for (std::size_t k = 1; k < exercise.answers.size(); ++k) {
        if (!isOneSwap(exercise.events, exercise.answers[k], exercise.swappable))
            text += "\nこの順番でも正解：" + orderLine(exercise.answers[k]);
    }
    return text;
}

// The lesson's undo count is taken now as the baseline, so only steps taken back after this moment
// count for the exercise.
ExerciseSession::ExerciseSession(Exercise exercise, Picture target, const Lesson& lesson,
                                 std::string programDir)
    : exercise_(std::move(exercise)), target_(std::move(target)),
      programDir_(std::move(programDir)), stepsUndoneAtStart_(lesson.stepsUndone()) {}

// Defined here because the header only declares HistoryReplayer, and unique_ptr needs the complete
// type to delete it.
ExerciseSession::~ExerciseSession() = default;

// A state is the pupil's events and the steps undone: undoing a step and
// making it again is a new attempt, compared again.
std::optional<Comparison> ExerciseSession::observe(const Lesson& lesson, bool animating) {
    // Returns before compared_ is touched, so a state passed over while it animates is still
    // compared once the lesson rests.
    if (animating || !lesson.started())
        return std::nullopt;
    std::pair<Events, int> state{lessonEvents(lesson), lesson.stepsUndone()};
    // An empty compared_ equals no state, so the first resting state is compared, even with no
    // events made.
    if (compared_ == state)
        return std::nullopt;
    // compare reads the events in `state`, so it must run before they are moved into compared_.
    latest_ = compare(lesson, state.first);
    compared_ = std::move(state);
    return latest_;
}

Comparison ExerciseSession::compare(const Lesson& lesson, const Events& events) {
    Comparison comparison;
    comparison.events = int(events.size());
    comparison.stepsBackUsed = lesson.stepsUndone() - stepsUndoneAtStart_;
    // Too few events leave the verdict at Searching and the difference empty, but the two counts
    // above are already filled in.
    if (events.size() < exercise_.events.size())
        return comparison;
    const Picture& picture = lesson.surface().image();
    comparison.difference = differingArea(target_, picture);
    bool right = sameSection(target_, eventCount(), picture, comparison.events);
    // An ash fall undone leaves the grey switched, so a pupil who took one
    // back and laid it again sees the other grey: the order is still right
    // when its replay gives the target. Only then is it worth a replay.
    if (!right && events.size() == exercise_.events.size() && comparison.stepsBackUsed > 0 &&
        std::find(events.begin(), events.end(), EventCode::VolcanicAsh) != events.end()) {
        // Made at the first attempt that needs it, then kept for later ones.
        if (!replayer_)
            replayer_ = std::make_unique<HistoryReplayer>(programDir_);
        right = answerIsRight(*replayer_, exercise_.events, target_, events);
    }
    comparison.verdict = right ? Verdict::Solved : Verdict::Differs;
    // A replay can find the order right while the picture on screen still differs, so the box is
    // cleared and a Solved result never points at a difference.
    if (right)
        comparison.difference = {};
    return comparison;
}

} // namespace strativa::exercise
