// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_flow.h"

#include "effects.h"
#include "exercise_texts.h"
#include "paths.h"
#include "simulation.h"

#include <utility>

namespace strativa::exercise {

namespace {

std::string suffixOf(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

} // namespace

std::string titleOfFile(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string withExerciseSuffix(const std::string& path) {
    const std::string suffix = exerciseFileSuffix();
    return suffixOf(fileNameOf(path)) == suffix ? path : path + '.' + suffix;
}

bool mayLookBack(const Simulation& simulation, int step) {
    const int steps = simulation.lesson().stepCount();
    const bool drawing = step == steps && simulation.animating();
    return step >= 1 && step <= steps && !drawing;
}

std::optional<Picture> lookBackPicture(Simulation& simulation, int step) {
    if (!mayLookBack(simulation, step))
        return std::nullopt;
    Lesson& lesson = simulation.lesson();
    return lesson.snapshots().load(step, lesson.colours());
}

ExerciseFlow::ExerciseFlow(Simulation& simulation, Effects& effects, FailureWords words)
    : simulation_(simulation), effects_(effects), words_(std::move(words)) {}

ExerciseFlow::~ExerciseFlow() = default;

bool ExerciseFlow::openFile(const std::string& path) {
    ExerciseRead read = readExerciseFile(path, simulation_.lesson().programDir(), words_);
    if (!read.exercise) {
        effects_.caution(read.message);
        return false;
    }
    if (read.exercise->title.empty())
        read.exercise->title = titleOfFile(fileNameOf(path));
    begin(std::move(*read.exercise), read.target);
    return true;
}

// The size is judged before anything is parsed, as the file reader judges
// it before opening.
bool ExerciseFlow::openBytes(std::string_view bytes, const std::string& fileName) {
    if (bytes.size() > largestExerciseFile) {
        effects_.caution(tooLargeMessage(fileName));
        return false;
    }
    ExerciseRead read = parseExercise(bytes, simulation_.lesson().programDir());
    if (!read.exercise) {
        effects_.caution(read.message);
        return false;
    }
    if (read.exercise->title.empty())
        read.exercise->title = titleOfFile(fileName);
    begin(std::move(*read.exercise), read.target);
    return true;
}

void ExerciseFlow::refuseUnreadable(const std::string& fileName, const std::string& reason) {
    effects_.caution(unreadableMessage(fileName, reason));
}

std::optional<PracticeOrder> ExerciseFlow::orderPractice(int level, std::uint64_t seed) {
    if (making_ || !levelOf(level) || seed > largestSeed)
        return std::nullopt;
    making_ = true;
    return PracticeOrder{level, seed, simulation_.lesson().programDir()};
}

bool ExerciseFlow::openPractice(const PracticeOrder& order, const Generated& made) {
    making_ = false;
    if (!made.exercise) {
        effects_.caution(generationFailedMessage());
        return false;
    }
    Exercise drawn = *made.exercise;
    drawn.title = practiceTitle(order.level);
    begin(std::move(drawn), made.target);
    return true;
}

bool ExerciseFlow::openPractice(int level, std::uint64_t seed) {
    const std::optional<PracticeOrder> order = orderPractice(level, seed);
    return order && openPractice(*order, order->make());
}

// As START: a new lesson, then the exercise held against it.
void ExerciseFlow::begin(Exercise exercise, const Picture& target) {
    simulation_.start();
    Lesson& lesson = simulation_.lesson();
    session_ =
        std::make_unique<ExerciseSession>(std::move(exercise), target, lesson, lesson.programDir());
}

void ExerciseFlow::end() {
    session_.reset();
}

bool ExerciseFlow::observe() {
    if (!session_)
        return false;
    const auto compared = session_->observe(simulation_.lesson(), simulation_.animating());
    if (!compared)
        return false;
    if (compared->verdict == Verdict::Solved)
        simulation_.lesson().playSound("chime01.wav");
    return true;
}

std::string ExerciseFlow::title() const {
    return session_ && !session_->exercise().title.empty() ? session_->exercise().title
                                                           : exerciseWindowTitle();
}

const Picture& ExerciseFlow::target() const {
    static const Picture none;
    return session_ ? session_->target() : none;
}

std::string ExerciseFlow::targetDescription() const {
    return session_ ? describeTarget(session_->exercise()) : std::string();
}

int ExerciseFlow::eventCount() const {
    return session_ ? session_->eventCount() : 0;
}

const Comparison& ExerciseFlow::comparison() const {
    static const Comparison none;
    return session_ ? session_->latest() : none;
}

std::string ExerciseFlow::countText() const {
    return countLine(eventCount(), comparison().events);
}

std::string ExerciseFlow::statusText() const {
    return verdictText(comparison().verdict);
}

PixelBox ExerciseFlow::difference() const {
    return differs() ? comparison().difference : PixelBox{};
}

std::string ExerciseFlow::solvedText() const {
    return solvedMessage(comparison().stepsBackUsed);
}

std::string ExerciseFlow::answerText() const {
    return session_ ? exercise::answerText(session_->exercise()) : std::string();
}

// START alone is no history to hand on.
std::optional<std::string> ExerciseFlow::lessonFile(const std::string& fileName) {
    const Lesson& lesson = simulation_.lesson();
    if (!lesson.started() || lesson.stepCount() < 2) {
        effects_.caution(nothingToSaveMessage());
        return std::nullopt;
    }
    return exerciseJson(exerciseOfLesson(lesson, titleOfFile(fileName)));
}

bool ExerciseFlow::saveLessonTo(const std::string& path) {
    const std::optional<std::string> bytes = lessonFile(fileNameOf(path));
    if (!bytes)
        return false;
    std::string error;
    if (!writeFileAtomically(path, *bytes, &error, words_)) {
        effects_.caution(saveFailedMessage(error));
        return false;
    }
    return true;
}

} // namespace strativa::exercise
