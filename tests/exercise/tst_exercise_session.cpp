// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An exercise played in a real lesson: the comparison after each step, the
// steps back counted, and the lesson saved as an exercise.
#include "exercise_session.h"
#include "exercise_test_words.h"
#include "headless_lesson.h"
#include "history_replayer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::exercise;

namespace {

// Plays real lessons without a window and checks what the exercise session answers after each
// step. Played replays the target's events once for the target picture and gives it to the
// session. Each word is then performed in the lesson, and observe() passes the lesson and its
// animating flag to the session, which returns a comparison, or nothing when there is nothing new
// to compare. The last two tests do without Played: one saves a lesson and parses it back, the
// other checks the answer text of an exercise built by hand.
struct Played {
    explicit Played(const QString& target)
        : lesson(dataDir(), HeadlessLesson::Snapshots::InMemory),
          session(exercise(target), replayHistory(events(target), dataDir()).picture,
                  lesson.lesson(), dataDir()) {}
    static Exercise exercise(const QString& target) {
        Exercise e;
        e.events = events(target);
        return e;
    }
    // Only the first event of the word is played, so it must name exactly one. The lesson's own
    // result is dropped: a refused event shows up as an empty comparison.
    std::optional<Comparison> perform(const QString& word) {
        lesson.perform(events(word).front());
        return observe();
    }
    std::optional<Comparison> back() {
        lesson.simulation().stepBack();
        return observe();
    }
    std::optional<Comparison> observe() {
        return session.observe(lesson.lesson(), lesson.simulation().animating());
    }
    // Members are initialised in the order declared, so the lesson must stand before the session,
    // whose constructor reads it.
    HeadlessLesson lesson;
    ExerciseSession session;
};

// A missing comparison becomes a value that none of the expected verdicts has, so QCOMPARE fails
// instead of an empty optional being read.
Verdict verdictOf(const std::optional<Comparison>& comparison) {
    return comparison ? comparison->verdict : Verdict(-1);
}

} // namespace

class ExerciseSessionTest : public QObject {
    Q_OBJECT
private slots:
    void everyFinishedStepIsComparedOnce();
    void wrongLastEventMarksTheDifferenceAndStepBackClearsIt();
    void swappedPairIsSolvedToo();
    void ashLaidAgainAfterAStepBackIsStillRight();
    void startIsNoStepBack();
    void lessonSavedAsExerciseReplaysToItsPicture();
    void answerNamesEveryRightOrderInTheListsNumbers();
};

void ExerciseSessionTest::everyFinishedStepIsComparedOnce() {
    Played played(u"堆積 火山灰 隆起 しん食"_s);
    QCOMPARE(verdictOf(played.observe()), Verdict::Searching);
    QVERIFY(!played.observe()); // nothing new
    played.lesson.simulation().command(EventCode::Deposition);
    QVERIFY(!played.observe()); // still animating
    // command() only starts the deposition. Running its timer to the end finishes the animation,
    // and the same step that gave nothing above now counts as one event.
    played.lesson.simulation().runToEnd(
        played.lesson.simulation().operation(EventCode::Deposition).timer());
    QCOMPARE(played.observe()->events, 1);
    QCOMPARE(verdictOf(played.perform(u"火山灰"_s)), Verdict::Searching);
    QCOMPARE(verdictOf(played.perform(u"隆起"_s)), Verdict::Searching);
    QVERIFY(!played.perform(u"堆積"_s)); // refused on land: nothing changed
    const auto solved = played.perform(u"しん食"_s);
    QCOMPARE(verdictOf(solved), Verdict::Solved);
    QCOMPARE(solved->stepsBackUsed, 0);
    QVERIFY(solved->difference.isEmpty());
}

void ExerciseSessionTest::wrongLastEventMarksTheDifferenceAndStepBackClearsIt() {
    Played played(u"堆積 火山灰 隆起 しん食"_s);
    for (const QString& word : {u"堆積"_s, u"火山灰"_s, u"隆起"_s})
        played.perform(word);
    // Subsidence takes the place of erosion as the fourth of four events, so no step is left to
    // reach the target's picture.
    const auto wrong = played.perform(u"沈降"_s);
    QCOMPARE(verdictOf(wrong), Verdict::Differs);
    QVERIFY(!wrong->difference.isEmpty());
    // The rectangle covers 0 to 356 both ways, so the marked difference has to lie within the
    // picture.
    QVERIFY(QRect(0, 0, 357, 357).contains(toQRect(wrong->difference)));
    QCOMPARE(played.session.latest(), *wrong);
    // Three events remain, which are the target's beginning: the search goes on and the mark is
    // gone. The count of 1 outlasts the step and is still there once solved.
    const auto back = played.back();
    QCOMPARE(verdictOf(back), Verdict::Searching);
    QVERIFY(back->difference.isEmpty());
    QCOMPARE(back->stepsBackUsed, 1);
    const auto solved = played.perform(u"しん食"_s);
    QCOMPARE(verdictOf(solved), Verdict::Solved);
    QCOMPARE(solved->stepsBackUsed, 1);
    QCOMPARE(verdictOf(played.perform(u"沈降"_s)), Verdict::Differs); // one event too many
}

void ExerciseSessionTest::swappedPairIsSolvedToo() {
    Played played(u"堆積 火山灰 隆起 しん食"_s);
    for (const QString& word : {u"堆積"_s, u"隆起"_s, u"火山灰"_s})
        played.perform(word);
    QCOMPARE(verdictOf(played.perform(u"しん食"_s)), Verdict::Solved);
}

// An ash fall undone leaves the grey switched: laid again, it shows the
// other grey than the target's, yet the order is the target's.
void ExerciseSessionTest::ashLaidAgainAfterAStepBackIsStillRight() {
    Played played(u"火山灰 堆積 火山灰"_s);
    played.perform(u"火山灰"_s);
    played.back();
    played.perform(u"火山灰"_s);
    played.perform(u"堆積"_s);
    const auto solved = played.perform(u"火山灰"_s);
    // Checks the premise: if both pictures were equal, the verdict below would prove nothing about
    // the switched grey.
    QVERIFY(played.lesson.lesson().surface().image() != played.session.target());
    QCOMPARE(verdictOf(solved), Verdict::Solved);
    QCOMPARE(solved->stepsBackUsed, 1);
}

void ExerciseSessionTest::startIsNoStepBack() {
    Played played(u"堆積 火山灰"_s);
    played.perform(u"火山灰"_s);
    // START also takes events away, but the session must not count it as a step back.
    played.lesson.simulation().start();
    QCOMPARE(played.observe()->stepsBackUsed, 0);
    played.perform(u"堆積"_s);
    QCOMPARE(played.perform(u"火山灰"_s)->stepsBackUsed, 0);
    QCOMPARE(played.session.latest().verdict, Verdict::Solved);
}

void ExerciseSessionTest::lessonSavedAsExerciseReplaysToItsPicture() {
    HeadlessLesson lesson(dataDir(), HeadlessLesson::Snapshots::InMemory);
    // An empty result is required for each event, so a refused one ends the test before anything
    // is saved.
    for (EventCode code : events(u"溶岩 隆起 火山灰 しん食"_s))
        QVERIFY(lesson.perform(code).empty());
    const Exercise exercise = exerciseOfLesson(lesson.lesson(), "いまのできごと");
    QCOMPARE(exercise.events, events(u"溶岩 隆起 火山灰 しん食"_s));
    QCOMPARE(toQString(exercise.title), u"いまのできごと"_s);
    // Positions count from zero: 0 stands for the first pair, lava and uplift.
    QVERIFY(holds(exercise.swappable, 0));
    // The round trip through JSON: parsing yields a target picture of its own, which must equal
    // the one the live lesson drew.
    const ExerciseRead read = parseExercise(exerciseJson(exercise), dataDir());
    QVERIFY2(read.exercise, read.message.c_str());
    QCOMPARE(read.target, lesson.lesson().surface().image());
}

// Numbered as the list numbers the steps; a swap of neighbours is marked,
// any other right order written out in full.
void ExerciseSessionTest::answerNamesEveryRightOrderInTheListsNumbers() {
    Exercise exercise;
    exercise.events = events(u"しゅう曲 断層 隆起 溶岩 沈降"_s);
    // Position 1 pairs events 1 and 2, the fault and the uplift. The list gives number 1 to the
    // first layers, so an event's number is its position plus 2: here 3 and 4.
    exercise.swappable = {1};
    // The first answer is the exercise's own order and the second is the marked swap, so only the
    // third is written out in full.
    exercise.answers = {exercise.events, events(u"しゅう曲 隆起 断層 溶岩 沈降"_s),
                        events(u"しゅう曲 隆起 沈降 断層 溶岩"_s)};
    QCOMPARE(toQString(answerText(exercise)),
             u"こたえ：1. 堆積（はじめの地層） → 2. しゅう曲 → 3. 断層 ↕ → 4. 隆起 ↕ → 5. 溶岩 → "
             u"6. 沈降\n"
             u"↕ 3 と 4 は、入れかえても同じ地層になります。\n"
             u"この順番でも正解：2. しゅう曲 → 3. 隆起 → 4. 沈降 → 5. 断層 → 6. 溶岩"_s);
    // With no swap and a single answer, both extra lines go, and the line break before them too.
    exercise.swappable.clear();
    exercise.answers.resize(1);
    QCOMPARE(toQString(answerText(exercise)),
             u"こたえ：1. 堆積（はじめの地層） → 2. しゅう曲 → 3. 断層 → 4. 隆起 → 5. 溶岩 → "
             u"6. 沈降"_s);
}

QTEST_GUILESS_MAIN(ExerciseSessionTest)
#include "tst_exercise_session.moc"
