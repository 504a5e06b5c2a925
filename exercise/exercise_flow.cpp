// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_flow.h"

#include "effects.h"
#include "exercise_link.h"
#include "exercise_texts.h"
#include "history_replayer.h"
#include "paths.h"
#include "simulation.h"

#include <cmath>
#include <utility>

namespace strativa::exercise {

namespace {

// Takes the part after the last dot without the dot, so "a.b.txt" gives "txt"; a name with no dot
// gives an empty suffix.
std::string suffixOf(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

// A name as the pupil typed it, less the blanks around it (the full-width
// blank too), which no one means.
std::string typedName(std::string_view name) {
    static constexpr std::string_view blanks[] = {" ", "\t", "\u3000"};
    // Passes repeat until one of them removes nothing, since taking off one kind of blank can bare
    // another. With a full-width blank and then a space in front of "A", the first pass removes
    // the wide one, the second the space, and the third ends the loop. A name of blanks alone
    // comes out empty.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view blank : blanks) {
            for (; name.starts_with(blank); trimmed = true)
                name.remove_prefix(blank.size());
            for (; name.ends_with(blank); trimmed = true)
                name.remove_suffix(blank.size());
        }
    }
    return std::string(name);
}

} // namespace

// Cuts at the last dot, so "a.b.txt" becomes "a.b". A name whose one dot comes first gives an
// empty title.
std::string titleOfFile(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string withExerciseSuffix(const std::string& path) {
    const std::string suffix = exerciseFileSuffix();
    // The suffix is looked for in the file name, not the whole path, so a dot in a folder's name
    // does not count. Another suffix is kept and the exercise suffix put after it. The match is
    // exact, upper and lower case included.
    return suffixOf(fileNameOf(path)) == suffix ? path : path + '.' + suffix;
}

bool mayLookBack(const Simulation& simulation, int step) {
    const int steps = simulation.lesson().stepCount();
    // Just the latest step can still be in motion; earlier ones stay open to a look back while it
    // is drawn.
    const bool drawing = step == steps && simulation.animating();
    return step >= 1 && step <= steps && !drawing;
}

std::optional<Picture> lookBackPicture(Simulation& simulation, int step) {
    // Asked before the store is touched, so that a step out of range or still being drawn is not
    // looked up.
    if (!mayLookBack(simulation, step))
        return std::nullopt;
    Lesson& lesson = simulation.lesson();
    return lesson.snapshots().load(step, lesson.colours());
}

ExerciseFlow::ExerciseFlow(Simulation& simulation, Effects& effects, FailureWords words)
    : simulation_(simulation), effects_(effects), words_(std::move(words)) {}

ExerciseFlow::~ExerciseFlow() = default;

// Shares openRead() with openBytes(), so a path and a handful of bytes are accepted or refused by
// the same rules.
bool ExerciseFlow::openFile(const std::string& path) {
    return openRead(readAnswerFile(path, simulation_.lesson().programDir(), words_),
                    fileNameOf(path));
}

// The size is judged before anything is parsed, as the file reader judges
// it before opening.
bool ExerciseFlow::openBytes(std::string_view bytes, const std::string& fileName) {
    if (bytes.size() > largestExerciseFile) {
        effects_.caution(tooLargeMessage(fileName));
        return false;
    }
    return openRead(parseAnswer(bytes, simulation_.lesson().programDir()), fileName);
}

// An exercise file is an answer file without an attempt; an attempt that is
// there but cannot be read, or that the lesson refuses, refuses the file.
bool ExerciseFlow::openRead(AnswerRead read, const std::string& fileName) {
    if (!read.exercise.exercise ||
        (read.problem != AttemptProblem::None && read.problem != AttemptProblem::NoAttempt)) {
        effects_.caution(read.message);
        return false;
    }
    Exercise& exercise = *read.exercise.exercise;
    // The history is tried out before begin() starts a new lesson. A refused event therefore
    // leaves the present lesson and exercise as they were; checking it during replay() would come
    // too late for that.
    if (read.attempt) {
        const Replay replayed =
            replayHistory(read.attempt->events, simulation_.lesson().programDir());
        if (!replayed.accepted()) {
            // refusedAt is an index into the attempt's events, and is used as one only after
            // accepted() has said no.
            const auto i = std::size_t(replayed.refusedAt);
            effects_.caution(
                refusedEventMessage("こたえの ", i, read.attempt->events[i], replayed.refusal));
            return false;
        }
    }
    if (exercise.title.empty())
        exercise.title = titleOfFile(fileName);
    // Moves the exercise out of `read`, so `exercise` must not be used below this line. The target
    // and the attempt are separate members and stay whole.
    begin(std::move(exercise), read.exercise.target);
    // Has to follow begin(), which makes the session replay() compares with and clears the counts
    // replay() then fills.
    if (read.attempt)
        replay(*read.attempt);
    return true;
}

bool ExerciseFlow::openLink(std::string_view fragment) {
    const std::optional<std::string_view> text = linkTextOfFragment(fragment);
    if (!text)
        return false;
    ExerciseRead read = readExerciseLink(*text, simulation_.lesson().programDir());
    if (!read.exercise) {
        // An unreadable link's message is only the reason, so it is wrapped with the link's name
        // in place of a file name; the other messages are shown as they come.
        effects_.caution(read.problem == FileProblem::Unreadable
                             ? unreadableMessage(linkName(), read.message)
                             : read.message);
        return false;
    }
    // Can still be empty when the link has neither title nor number; title() then falls back on
    // the window's own title.
    read.exercise->title = linkedExerciseTitle(*read.exercise);
    begin(std::move(*read.exercise), read.target);
    return true;
}

void ExerciseFlow::refuseUnreadable(const std::string& fileName, const std::string& reason) {
    effects_.caution(unreadableMessage(fileName, reason));
}

std::optional<PracticeOrder> ExerciseFlow::orderPractice(int level, std::uint64_t seed) {
    // One order at a time: making_ stays set until openPractice() is given the result. A shell
    // that drops an order without handing it back gets no further one.
    if (making_ || !levelOf(level) || seed > largestSeed)
        return std::nullopt;
    making_ = true;
    return PracticeOrder{level, seed, simulation_.lesson().programDir()};
}

bool ExerciseFlow::openPractice(const PracticeOrder& order, const Generated& made) {
    // Cleared before the result is looked at, so that a failed draw too lets the next order
    // through.
    making_ = false;
    if (!made.exercise) {
        effects_.caution(generationFailedMessage());
        return false;
    }
    // `made` belongs to the caller and is const, so the title is put on a copy.
    Exercise drawn = *made.exercise;
    drawn.title = practiceTitle(order.level);
    begin(std::move(drawn), made.target);
    return true;
}

bool ExerciseFlow::openPractice(int level, std::uint64_t seed) {
    const std::optional<PracticeOrder> order = orderPractice(level, seed);
    // Without an order nothing is made and making_ is left alone, so an order still running
    // elsewhere is not disturbed.
    return order && openPractice(*order, order->make());
}

// As START: a new lesson, then the exercise held against it.
void ExerciseFlow::begin(Exercise exercise, const Picture& target) {
    // The lesson must be new before the session is built on it. The fields below belong to one
    // exercise and are cleared with it; pupilName_ is left, so the name typed last is offered
    // again for the next exercise.
    simulation_.start();
    Lesson& lesson = simulation_.lesson();
    session_ =
        std::make_unique<ExerciseSession>(std::move(exercise), target, lesson, lesson.programDir());
    carried_ = Attempt{};
    differs_ = 0;
    answerShown_ = false;
    startedAt_.reset();
    answered_ = false;
}

// The pupil's events pressed as the pupil pressed them, in silence (the
// sounds were heard when they were made), each animation run to its end.
// The state they leave is compared here, so that it counts as no new ちがう
// and rings no chime; the window shows it as the latest comparison.
void ExerciseFlow::replay(const Attempt& attempt) {
    Lesson& lesson = simulation_.lesson();
    // Remembered so that sound is switched back on only if it was on before; toggling blindly
    // would turn it on for a pupil who had it off.
    const bool sound = lesson.soundOn();
    if (sound)
        simulation_.toggleSound();
    for (EventCode code : attempt.events)
        simulation_.perform(code);
    if (sound)
        simulation_.toggleSound();
    // Goes to the session directly, past this class's observe(), which would add to differs_, ring
    // the chime and start the time.
    session_->observe(lesson, simulation_.animating());
    carried_ = attempt;
    differs_ = attempt.differs;
    answerShown_ = attempt.answerShown;
    answered_ = true;
    pupilName_ = attempt.name;
}

void ExerciseFlow::end() {
    // Only the session goes. The counts stay until begin() clears them, but title(), target() and
    // comparison() answer as for no exercise from here on.
    session_.reset();
}

bool ExerciseFlow::observe() {
    if (!session_)
        return false;
    // Taken at the first call after begin(), even if nothing is compared in it, and kept until the
    // next begin().
    if (!startedAt_)
        startedAt_ = simulation_.clock().now();
    // Empty when there was nothing new to compare; returning then keeps one resting state from
    // being counted twice.
    const auto compared = session_->observe(simulation_.lesson(), simulation_.animating());
    if (!compared)
        return false;
    if (compared->verdict == Verdict::Differs)
        ++differs_;
    if (compared->verdict == Verdict::Solved)
        simulation_.lesson().playSound("chime01.wav");
    return true;
}

std::string ExerciseFlow::title() const {
    if (!session_)
        return exerciseWindowTitle();
    const std::string& own = session_->exercise().title;
    // Uses the name the file brought, not pupilName_, so typing another name for saving leaves the
    // window's title as it is.
    if (answered_)
        return answeredTitle(own, carried_.name);
    return own.empty() ? exerciseWindowTitle() : own;
}

const Picture& ExerciseFlow::target() const {
    // The method returns a reference, so the empty picture has to outlive the call; comparison()
    // does the same.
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
    // The box is passed on for the verdict Differs alone, so no outline is left over under another
    // verdict.
    return differs() ? comparison().difference : PixelBox{};
}

std::string ExerciseFlow::solvedText() const {
    return solvedMessage(comparison().stepsBackUsed);
}

std::string ExerciseFlow::answerText() const {
    // The namespace is spelled out because the member of the same name hides the free function.
    return session_ ? exercise::answerText(session_->exercise()) : std::string();
}

void ExerciseFlow::answerRevealed() {
    if (session_)
        answerShown_ = true;
}

std::optional<Attempt> ExerciseFlow::attempt(double shellMs) {
    if (!session_)
        return std::nullopt;
    // The clock is brought up to the shell's time first; otherwise the time since the last call
    // would be missing from what is handed in.
    simulation_.followClock(shellMs);
    const double now = simulation_.clock().now();
    // Clock times are in milliseconds. From 2000 to 65500 is 63.5 s, rounded to 64 and added to
    // the carried seconds. Without a start time, or with a clock that has not moved on, it is 0.
    const double spent = startedAt_ && now > *startedAt_ ? (now - *startedAt_) / 1000 : 0;
    Attempt made = attemptOf(simulation_.lesson(), comparison(), differs_, answerShown_,
                             carried_.seconds + std::int64_t(std::llround(spent)), pupilName_);
    // The seconds had their carried part added above, and differs_ has counted on from it since
    // replay(), so the steps back are what is left to add.
    made.stepsBack += carried_.stepsBack;
    return made;
}

std::string ExerciseFlow::answerFileName(const Attempt& attempt) const {
    static const Exercise none;
    return exercise::answerFileName(session_ ? session_->exercise() : none,
                                    typedName(attempt.name));
}

std::string ExerciseFlow::answerFile(const Attempt& attempt) {
    static const Exercise none;
    Attempt written = attempt;
    written.name = typedName(attempt.name);
    // Kept without its outer blanks, and as soon as the bytes are made, whether or not they are
    // written afterwards.
    pupilName_ = written.name;
    return answerJson(session_ ? session_->exercise() : none, written);
}

bool ExerciseFlow::saveAnswerTo(const std::string& path, const Attempt& attempt) {
    std::string error;
    // answerFile() runs before the write, so the pupil's name is remembered even when the write
    // fails and need not be typed again.
    if (!writeFileAtomically(path, answerFile(attempt), &error, words_)) {
        effects_.caution(saveFailedMessage(error));
        return false;
    }
    return true;
}

// START alone is no history to hand on.
std::optional<std::string> ExerciseFlow::lessonFile(const std::string& fileName) {
    const Lesson& lesson = simulation_.lesson();
    // The step count includes START's own step, so 2 is the least that holds an event by the
    // pupil.
    if (!lesson.started() || lesson.stepCount() < 2) {
        effects_.caution(nothingToSaveMessage());
        return std::nullopt;
    }
    return exerciseJson(exerciseOfLesson(lesson, titleOfFile(fileName)));
}

bool ExerciseFlow::saveLessonTo(const std::string& path) {
    const std::optional<std::string> bytes = lessonFile(fileNameOf(path));
    // lessonFile() has given its caution already; a second one here would show the pupil two for
    // one cause.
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
