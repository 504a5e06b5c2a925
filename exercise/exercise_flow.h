// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "answer_file.h"
#include "exercise_file.h"
#include "exercise_session.h"
#include "generator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace strativa {
class Effects;
class Simulation;
} // namespace strativa

namespace strativa::exercise {

// A practice exercise to be made: the generator alone, which touches no
// lesson, so that a shell may run make() on a thread of its own while the
// window stays alive.
struct PracticeOrder {
    int level = 0;
    std::uint64_t seed = 0;
    std::string programDir;
    Generated make() const { return generateExercise(level, seed, programDir); }
};

// The 「もんだい」 menu and the exercise being played in the window's lesson,
// decided once for every shell: a shell forwards the pupil's choices here
// and shows what this reports (the window's texts, the target, the outline,
// the solved box). Cautions and the chime go through the lesson's effects,
// as the lesson's own do. It starts no thread.
class ExerciseFlow {
public:
    // `words` put the reason of a file failure in the shell's language.
    ExerciseFlow(Simulation& simulation, Effects& effects,
                 FailureWords words = englishFailureWords);
    ~ExerciseFlow();
    ExerciseFlow(const ExerciseFlow&) = delete;
    ExerciseFlow& operator=(const ExerciseFlow&) = delete;

    // Every way of opening returns true once the exercise has begun (a new
    // lesson started as START does, held against the target), or false
    // with a caution naming the problem asked for and nothing else changed.
    // An exercise without a title of its own is called after its file. An
    // answer file opens its exercise with the pupil's events pressed again
    // from START, its counts carried on; one whose attempt cannot be read is
    // refused as a bad file is.
    bool openFile(const std::string& path);
    // A file's bytes as a browser hands them in, with the file's name.
    bool openBytes(std::string_view bytes, const std::string& fileName);
    // The page's fragment, "#e=…": the exercise a link carries, titled with
    // its sheet's number (「No. 7」) when it has no title. A damaged link gets
    // the caution of a file that cannot be read. False with nothing said
    // for a fragment that carries no exercise.
    bool openLink(std::string_view fragment);
    // A file the shell could not read at all, and why.
    void refuseUnreadable(const std::string& fileName, const std::string& reason);

    // A practice exercise of level 1 to 3 from a seed of at most
    // largestSeed. Empty, with nothing said, for another level or seed and
    // while an earlier order is still being made.
    std::optional<PracticeOrder> orderPractice(int level, std::uint64_t seed);
    // Opens what the order made, titled after its level; a failed draw
    // gets a caution. Either way the order is done.
    bool openPractice(const PracticeOrder& order, const Generated& made);
    // Both of the above on the caller's thread, here and now.
    bool openPractice(int level, std::uint64_t seed);
    bool makingPractice() const { return making_; }

    // Closing the 「もんだい」 window: the lesson goes on freely.
    void end();
    bool active() const { return session_ != nullptr; }

    // Call once a click or a tick has been handled: true when the lesson
    // rests at a state not compared yet and has just been compared; a right
    // answer asks for the chime (heard when sound is on).
    bool observe();

    // What the 「もんだい」 window shows: the latest comparison, and while no
    // exercise is played, an empty one.
    std::string title() const;
    const Picture& target() const;
    // The target for a screen reader, in Picture1's words.
    std::string targetDescription() const;
    int eventCount() const;
    const Comparison& comparison() const;
    std::string countText() const;
    std::string statusText() const;
    bool solved() const { return comparison().verdict == Verdict::Solved; }
    bool differs() const { return comparison().verdict == Verdict::Differs; }
    // Where to outline: empty unless the pupil's picture differs.
    PixelBox difference() const;
    std::string solvedText() const;
    std::string answerText() const;
    // こたえを見る was opened: the attempt says so from now on.
    void answerRevealed();
    bool answerShown() const { return answerShown_; }
    // The times a comparison said ちがう since the exercise began (an
    // answer file's count included).
    int differsCount() const { return differs_; }

    // What the pupil hands in, as it stands now: `shellMs` is the shell's
    // monotonic time, handed to the lesson's clock as after any call; the
    // time spent runs from the first comparison after opening (a hidden
    // page's time left out, as the clock leaves it out). The name is the
    // one typed last, or the opened answer's. Empty while no exercise is
    // played.
    std::optional<Attempt> attempt(double shellMs);
    // The name the answer is offered under: 「No07-名前.strativa」.
    std::string answerFileName(const Attempt& attempt) const;
    // The answer file's bytes; its name is kept to be offered next time.
    std::string answerFile(const Attempt& attempt);
    // The same written to `path`; false with a caution when it fails.
    bool saveAnswerTo(const std::string& path, const Attempt& attempt);
    // The name or 出席番号 to offer in the box, as typed last.
    const std::string& pupilName() const { return pupilName_; }

    // The lesson's events as an exercise file's bytes, titled after
    // `fileName`; empty with a caution while there is nothing to save yet.
    std::optional<std::string> lessonFile(const std::string& fileName);
    // The same written to `path`; false with a caution when it fails.
    bool saveLessonTo(const std::string& path);

private:
    bool openRead(AnswerRead read, const std::string& fileName);
    void begin(Exercise exercise, const Picture& target);
    void replay(const Attempt& attempt);

    Simulation& simulation_;
    Effects& effects_;
    FailureWords words_;
    std::unique_ptr<ExerciseSession> session_;
    bool making_ = false;
    // The attempt beside the session: what an opened answer file brought
    // (its counts go on from there) and what has been counted since.
    Attempt carried_;
    int differs_ = 0;
    bool answerShown_ = false;
    std::optional<double> startedAt_; // clock time of the first comparison
    bool answered_ = false;           // opened from an answer file
    std::string pupilName_;
};

// The file's name without its last suffix, as an exercise is titled.
std::string titleOfFile(const std::string& fileName);
// The path chosen for a saved lesson, given the exercise suffix when its
// name ends in another or none.
std::string withExerciseSuffix(const std::string& path);

// The look back at step 1 to the latest, in any lesson: not at a step
// still being drawn, which has no picture yet.
bool mayLookBack(const Simulation& simulation, int step);
// Its picture from the snapshot store (its memory copy when the file is
// gone), or empty when it may not be looked at.
std::optional<Picture> lookBackPicture(Simulation& simulation, int step);

} // namespace strativa::exercise
