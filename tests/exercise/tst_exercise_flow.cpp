// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise flow both shells forward to, on a lesson without a window:
// opening files, bytes and links, practice exercises, what the window is
// told while the pupil plays, the attempt kept and handed in as an answer
// file and opened again, the look back and saving the lesson.
#include "answer_file.h"
#include "answers.h"
#include "effects.h"
#include "exercise_flow.h"
#include "exercise_link.h"
#include "exercise_test_words.h"
#include "exercise_texts.h"
#include "paths.h"
#include "simulation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::exercise;

namespace {

using enum EventCode;

// Takes the place of the shell's sounds and messages: the lesson and the flow both call it, and
// the tests read afterwards what was asked for. Nothing is played or shown.
class RecordedEffects final : public Effects {
public:
    // Keeps the file name without its folder, so a test can count "chime01.wav" wherever the
    // sounds lie.
    void playSound(const std::string& path, bool) override { sounds.push_back(fileNameOf(path)); }
    void caution(const std::string& message) override { cautions.push_back(message); }
    int played(const std::string& file) const {
        return int(std::count(sounds.begin(), sounds.end(), file));
    }
    // Called after the set-up of a test, so that the counts that follow leave out the sounds and
    // cautions of the preparation.
    void clear() {
        sounds.clear();
        cautions.clear();
    }
    std::vector<std::string> sounds;
    std::vector<std::string> cautions;
};

// 堆積 火山灰 隆起 しん食: the ash and the uplift may be swapped.
const QString targetWords = u"堆積 火山灰 隆起 しん食"_s;

// Builds a minimal exercise, with a title member only when one is given. The title goes in
// unescaped, so it must hold no quote or backslash. The closing brace is the last byte, which
// badAnswerFilesChangeNothing relies on to put in a further member.
QByteArray exerciseBytes(const QByteArray& title = {}) {
    const QByteArray titled = title.isEmpty() ? QByteArray() : R"("title": ")" + title + R"(", )";
    return R"({"format": "strativa-exercise", "version": 1, )" + titled +
           R"("events": ["堆積", "火山灰", "隆起", "しん食"]})";
}

std::string text(const QByteArray& bytes) {
    return bytes.toStdString();
}

// One lesson as a shell holds it, its snapshots in memory as on the page.
struct Played {
    // The order of these three members matters: members are built in the order they are declared,
    // the simulation is built from the effects, and the flow from both. They are destroyed in
    // reverse.
    RecordedEffects effects;
    Simulation simulation{effects, dataDir(), std::string()};
    ExerciseFlow flow{simulation, effects};

    Lesson& lesson() { return simulation.lesson(); }
    // Presses the button and then runs that operation's timer to its end, so the step is finished
    // on return. A test that needs a half-drawn step calls press alone.
    void play(EventCode code) {
        simulation.press(int(code));
        simulation.runToEnd(simulation.operation(code).timer());
    }
    // A free lesson of two steps, which a refused exercise must leave alone.
    void playAFreeLesson() {
        // START counts as step 1 and the deposition as step 2, so a lesson left alone still says
        // 2, while an exercise that opened would have put it back to 1.
        simulation.start();
        play(Deposition);
        effects.clear();
    }
};

// What a pupil sees and the core keeps of a lesson, to hold two lessons
// against each other.
void compareLessons(const Lesson& got, const Lesson& expected) {
    // A failing QCOMPARE returns from this helper alone: the test is marked as failed, but its own
    // lines after the call still run. The step count comes first because the history tables below
    // are compared up to it.
    QCOMPARE(got.stepCount(), expected.stepCount());
    QCOMPARE(got.pastEvents().lines(), expected.pastEvents().lines());
    QCOMPARE(got.surface().image(), expected.surface().image());
    QVERIFY(got.state() == expected.state());
    // The history up to the latest step; entries past it are what an
    // earlier lesson left, which nothing reads.
    const StepHistory& a = got.history();
    const StepHistory& b = expected.history();
    // Compares the first steps + n entries of a table. With 5 steps, n = 0 covers the entries 0 to
    // 4 and n = 1 the entries 0 to 5: stepEvent, faultRun and foldRun are compared one entry
    // further than the others.
    const auto steps = std::size_t(got.stepCount());
    auto same = [steps](const StepHistory::Table& x, const StepHistory::Table& y, std::size_t n) {
        return std::equal(x.begin(), x.begin() + std::ptrdiff_t(steps + n), y.begin());
    };
    QVERIFY(same(a.stepEvent, b.stepEvent, 1) && same(a.surfaceTop, b.surfaceTop, 0) &&
            same(a.surfaceBottom, b.surfaceBottom, 0) && same(a.layerCount, b.layerCount, 0) &&
            same(a.faultRun, b.faultRun, 1) && same(a.foldRun, b.foldRun, 1));
    QCOMPARE(got.colours().ash(), expected.colours().ash());
    QCOMPARE(got.buttonsEnabled(), expected.buttonsEnabled());
    QCOMPARE(got.lessonEnded(), expected.lessonEnded());
    QCOMPARE(got.explanation(), expected.explanation());
}

// Holds a picture against the one replayed from targetWords, without going through the flow, so
// that the flow's own target is tested against something it did not make.
bool isTarget(const Picture& picture) {
    return picture == replayHistory(events(targetWords), dataDir()).picture;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it fills the table for the slot it is named after, which then runs once
// for each row.
class ExerciseFlowTest : public QObject {
    Q_OBJECT
private slots:
    void bytesOpenOrChangeNothing_data();
    void bytesOpenOrChangeNothing();
    void filesOpenOrAreNamedInTheCaution();
    void practiceOfALevelFromASeed_data();
    void practiceOfALevelFromASeed();
    void onePracticeOrderAtATime();
    void verdictsWhileThePupilPlays_data();
    void verdictsWhileThePupilPlays();
    void endingLeavesAFreeLesson();
    void attemptIsCountedWhileThePupilPlays();
    void answerFileOpensWithTheHistoryReplayed_data();
    void answerFileOpensWithTheHistoryReplayed();
    void badAnswerFilesChangeNothing_data();
    void badAnswerFilesChangeNothing();
    void linksOpenOrGetTheUnreadableCaution_data();
    void linksOpenOrGetTheUnreadableCaution();
    void lookBackIsForFinishedSteps();
    void lessonIsSavedOnlyWithAStep();
    void savedLessonGetsTheSuffix_data();
    void savedLessonGetsTheSuffix();
};

// A row fills either title or caution, and an empty caution means that the bytes must open. The
// title expected is the exercise's own if it has one, otherwise the file name without its suffix.
void ExerciseFlowTest::bytesOpenOrChangeNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");   // when opened
    QTest::addColumn<QString>("caution"); // when refused: part of it
    QTest::newRow("its own title")
        << exerciseBytes("もんだい 3") << u"x.strativa"_s << u"もんだい 3"_s << QString();
    QTest::newRow("titled after the file")
        << exerciseBytes() << u"川の地層.strativa"_s << u"川の地層"_s << QString();
    QTest::newRow("only the last suffix goes")
        << exerciseBytes() << u"3.2.strativa"_s << u"3.2"_s << QString();
    QTest::newRow("a name without suffix")
        << exerciseBytes() << u"地層"_s << u"地層"_s << QString();
    // Taking the suffix off ".strativa" leaves no name at all, so the title falls back to the one
    // the flow shows without an exercise.
    QTest::newRow("no name: the window's title")
        << exerciseBytes() << u".strativa"_s << u"もんだい"_s << QString();
    // Blanks after the closing brace are allowed in JSON, so they bring a valid exercise to the
    // exact size. The two rows differ by a single byte on either side of the limit, and the larger
    // one is refused for its size although its content is good.
    const QByteArray padded = exerciseBytes("ぴったり");
    QTest::newRow("1 MiB exactly")
        << padded + QByteArray(int(largestExerciseFile) - padded.size(), ' ') << u"a.strativa"_s
        << u"ぴったり"_s << QString();
    QTest::newRow("1 byte over 1 MiB")
        << padded + QByteArray(int(largestExerciseFile) - padded.size() + 1, ' ')
        << u"大きい.strativa"_s << QString()
        << u"「大きい.strativa」はもんだいのファイルにしては大きすぎます"_s;
    QTest::newRow("not JSON") << QByteArray("堆積 隆起") << u"a.strativa"_s << QString()
                              << u"JSON"_s;
    QTest::newRow("newer version") << QByteArray(R"({"format": "strativa-exercise", "version": 9})")
                                   << u"a.strativa"_s << QString() << u"version 9"_s;
    // Well-formed JSON with known events, refused because the lesson cannot play it: the
    // deposition after the uplift is not possible there, and the caution names it by its place
    // counted from 1.
    QTest::newRow("refused history")
        << QByteArray(
               R"({"format": "strativa-exercise", "version": 1, "events": ["隆起", "堆積"]})")
        << u"a.strativa"_s << QString() << u"2 番目のできごと「堆積」"_s;
}

void ExerciseFlowTest::bytesOpenOrChangeNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QFETCH(QString, caution);
    // Begins from a free lesson under way, so that a refusal can be told from an opening: refused,
    // the two steps and the picture stay; opened, the lesson is back at START.
    Played played;
    played.playAFreeLesson();
    const Picture before = played.lesson().surface().image();
    const bool opened = played.flow.openBytes(text(bytes), toUtf8(fileName));
    QCOMPARE(opened, caution.isEmpty());
    QCOMPARE(played.flow.active(), opened);
    // A refusal gives exactly one caution and leaves the step count, the picture and the window's
    // title as they were before the call.
    if (!opened) {
        QCOMPARE(played.effects.cautions.size(), std::size_t(1));
        QVERIFY2(mentions(played.effects.cautions[0], caution), played.effects.cautions[0].c_str());
        QCOMPARE(played.lesson().stepCount(), 2);
        QCOMPARE(played.lesson().surface().image(), before);
        QCOMPARE(toQString(played.flow.title()), u"もんだい"_s);
        return;
    }
    QVERIFY(played.effects.cautions.empty());
    QCOMPARE(played.lesson().stepCount(), 1); // a new lesson, as START
    QVERIFY(played.lesson().buttonsEnabled());
    QCOMPARE(toQString(played.flow.title()), title);
    QCOMPARE(played.flow.eventCount(), 4);
    QVERIFY(isTarget(played.flow.target()));
    // START is step 1, so the four events to find are the steps 2 to 5, and the new lesson stands
    // at 1. The status stays empty as long as there is nothing to judge.
    QCOMPARE(toQString(played.flow.countText()), u"見つけるできごと：2〜5 番　　いま：1 番まで"_s);
    QVERIFY(played.flow.statusText().empty());
}

void ExerciseFlowTest::filesOpenOrAreNamedInTheCaution() {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"地層 1.strativa"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(exerciseBytes()) > 0);
    // Closed before the flow reads it, so that the bytes are out of QFile's buffer and in the
    // file.
    file.close();
    Played played;
    QVERIFY(played.flow.openFile(toUtf8(path)));
    QCOMPARE(toQString(played.flow.title()), u"地層 1"_s);
    QVERIFY(isTarget(played.flow.target()));

    // One step beyond START, so that the count of 2 below shows that a refused file did not begin
    // the exercise again.
    played.play(Deposition);
    // A path with nothing there, and one that exists but is a folder. Both must be refused with a
    // caution of their own.
    const std::pair<QString, QString> refused[] = {
        {folder.filePath(u"ない.strativa"_s), u"「ない.strativa」というファイルはありません。"_s},
        {folder.path(), u"はふつうのファイルではありません"_s},
    };
    for (const auto& [name, caution] : refused) {
        played.effects.clear();
        QVERIFY(!played.flow.openFile(toUtf8(name)));
        QCOMPARE(played.effects.cautions.size(), std::size_t(1));
        QVERIFY2(mentions(played.effects.cautions[0], caution), played.effects.cautions[0].c_str());
        QVERIFY(played.flow.active()); // the exercise being played goes on
        QCOMPARE(played.lesson().stepCount(), 2);
    }

    // For a file the shell itself could not fetch: the flow is given the name and the reason, and
    // puts the reason in brackets on a second line. The exercise being played goes on here too.
    played.effects.clear();
    played.flow.refuseUnreadable("遠く.strativa", "サーバーにそのファイルがありません：404");
    QCOMPARE(played.effects.cautions,
             std::vector<std::string>{"「遠く.strativa」を読めませんでした。\n"
                                      "（サーバーにそのファイルがありません：404）"});
    QCOMPARE(played.lesson().stepCount(), 2);
}

// The seeds lie on both sides of largestSeed, which is still accepted while the next one is not.
// The last bad seed has all 64 bits set. The levels 0 and 4 lie just outside the range 1 to 3.
void ExerciseFlowTest::practiceOfALevelFromASeed_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<bool>("opened");
    QTest::newRow("level 1, seed 0") << 1 << quint64(0) << true;
    QTest::newRow("level 2, the largest seed") << 2 << quint64(largestSeed) << true;
    QTest::newRow("level 3") << 3 << quint64(12345) << true;
    QTest::newRow("over the largest seed") << 1 << quint64(largestSeed + 1) << false;
    QTest::newRow("the largest 64-bit seed") << 2 << ~quint64(0) << false;
    QTest::newRow("level 0") << 0 << quint64(1) << false;
    QTest::newRow("level 4") << 4 << quint64(1) << false;
}

void ExerciseFlowTest::practiceOfALevelFromASeed() {
    QFETCH(int, level);
    QFETCH(quint64, seed);
    QFETCH(bool, opened);
    Played played;
    played.playAFreeLesson();
    // This form takes a level and a seed and does the whole order in one call, which is why
    // makingPractice is false again afterwards, whether it opened or not.
    QCOMPARE(played.flow.openPractice(level, seed), opened);
    QCOMPARE(played.flow.active(), opened);
    QVERIFY(!played.flow.makingPractice());
    QVERIFY(played.effects.cautions.empty()); // a bad order is no pupil's doing
    if (!opened) {
        QCOMPARE(played.lesson().stepCount(), 2);
        return;
    }
    // Makes the exercise a second time outside the flow. The comparisons below hold only because
    // the same level and seed give the same events and the same picture each time, so a generator
    // that drew on anything else would fail here.
    const Generated expected = generateExercise(level, seed, dataDir());
    QVERIFY(expected.exercise);
    QCOMPARE(played.lesson().stepCount(), 1);
    QCOMPARE(played.flow.title(), practiceTitle(level));
    QCOMPARE(played.flow.eventCount(), int(expected.exercise->events.size()));
    QCOMPARE(played.flow.target(), expected.target);
    QCOMPARE(played.flow.answerText(), answerText(*expected.exercise));
}

// The desktop makes the exercise on a thread: an order is done only once
// what it made is opened, or has failed.
void ExerciseFlowTest::onePracticeOrderAtATime() {
    Played played;
    // An order only notes level and seed and marks the flow as busy; the exercise is made later by
    // calling make on it. Until the order is done the flow refuses a second order and also the
    // one-call openPractice, and no exercise is active yet.
    const auto order = played.flow.orderPractice(1, 7);
    QVERIFY(order);
    QCOMPARE(order->level, 1);
    QCOMPARE(order->seed, quint64(7));
    QVERIFY(played.flow.makingPractice());
    QVERIFY(!played.flow.orderPractice(2, 8));
    QVERIFY(!played.flow.openPractice(3, 9));
    QVERIFY(!played.flow.active());

    // A Generated without an exercise stands for a failed search. It ends the order all the same,
    // with a caution to the pupil; if the flow stayed busy, no practice could be ordered again.
    QVERIFY(!played.flow.openPractice(*order, Generated{})); // the budget ran out
    QVERIFY(!played.flow.makingPractice());
    QCOMPARE(played.effects.cautions, std::vector<std::string>{generationFailedMessage()});
    QVERIFY(!played.flow.active());

    // The same level and seed may be ordered again after a failure. This time the result of make
    // is handed back with its order, as a thread would do it.
    const auto again = played.flow.orderPractice(1, 7);
    QVERIFY(again);
    QVERIFY(played.flow.openPractice(*again, again->make()));
    QCOMPARE(played.flow.title(), practiceTitle(1));
    QVERIFY(!played.flow.makingPractice());
}

void ExerciseFlowTest::verdictsWhileThePupilPlays_data() {
    QTest::addColumn<bool>("soundOn");
    QTest::newRow("sound on") << true;
    QTest::newRow("sound off") << false;
}

void ExerciseFlowTest::verdictsWhileThePupilPlays() {
    QFETCH(bool, soundOn);
    Played played;
    // A new simulation has its sound off, so one toggle puts it on. It is done before opening so
    // that the new lesson already has it.
    if (soundOn)
        played.simulation.toggleSound();
    QVERIFY(played.flow.openBytes(text(exerciseBytes()), "a.strativa"));
    played.effects.clear(); // START's own chime
    Lesson& lesson = played.lesson();
    ExerciseFlow& flow = played.flow;
    // observe compares the lesson with the target and returns true when there is news for the
    // window. A second call without a change returns false, so a shell may call it as often as it
    // likes.
    QVERIFY(flow.observe());  // the new lesson
    QVERIFY(!flow.observe()); // nothing new

    // Pressed without running the timer, so the step is half drawn. It is no news until it is
    // finished, as a picture still being drawn would differ from the target for no fault of the
    // pupil's.
    played.simulation.press(int(Deposition));
    QVERIFY(!flow.observe()); // still drawing
    played.simulation.runToEnd(played.simulation.operation(Deposition).timer());
    QVERIFY(flow.observe());
    QCOMPARE(toQString(flow.countText()), u"見つけるできごと：2〜5 番　　いま：2 番まで"_s);
    // Up to step 4 there are fewer events than the exercise has, so nothing is judged yet: neither
    // solved nor different, with no text and no marked area, even with the order swapped.
    for (EventCode code : {Uplift, VolcanicAsh}) { // swapped, which is allowed
        played.play(code);
        QVERIFY(flow.observe());
        QVERIFY(!flow.solved() && !flow.differs());
        QVERIFY(flow.statusText().empty());
        QVERIFY(flow.difference().isEmpty());
    }

    // The fourth event fills the last place, so now the picture is judged. Sinking in place of
    // erosion gives another picture, and the difference is the area where it departs from the
    // target.
    played.play(Subsidence);
    QVERIFY(flow.observe());
    QVERIFY(flow.differs());
    QCOMPARE(toQString(flow.statusText()), u"ちがうところがあります"_s);
    QCOMPARE(toQString(flow.countText()), u"見つけるできごと：2〜5 番　　いま：5 番まで"_s);
    QCOMPARE(flow.difference(), differingArea(flow.target(), lesson.surface().image()));
    QVERIFY(!flow.difference().isEmpty());

    // Going back to step 4 takes the verdict and the marked area away again, and the step back is
    // counted.
    played.simulation.stepBack();
    QVERIFY(flow.observe());
    QVERIFY(!flow.differs());
    QVERIFY(flow.difference().isEmpty());
    QCOMPARE(flow.comparison().stepsBackUsed, 1);
    QCOMPARE(played.effects.played("chime01.wav"), 0);

    // Now the events are 堆積 隆起 火山灰 しん食, not the order in the file, and still solved, because the
    // swapped pair leaves the same picture. The message names the one step back used.
    played.play(Erosion);
    QVERIFY(flow.observe());
    QVERIFY(flow.solved());
    QCOMPARE(toQString(flow.statusText()), u"せいかい！"_s);
    QCOMPARE(flow.solvedText(), solvedMessage(1));
    QVERIFY(flow.difference().isEmpty());
    // The chime obeys the lesson's sound switch. Its count was still 0 before this step, so the
    // sound comes from solving alone, and a further observe must not add another.
    QCOMPARE(played.effects.played("chime01.wav"), soundOn ? 1 : 0);
    QVERIFY(!flow.observe()); // the chime once
    QCOMPARE(played.effects.played("chime01.wav"), soundOn ? 1 : 0);
    QVERIFY(played.effects.cautions.empty());
}

void ExerciseFlowTest::endingLeavesAFreeLesson() {
    Played played;
    QVERIFY(played.flow.openBytes(text(exerciseBytes("もんだい 3")), "a.strativa"));
    played.play(Deposition);
    // Ending takes away the exercise, its title, count and answer, but not the lesson: both steps
    // stay and the next event becomes step 3.
    played.flow.end();
    QVERIFY(!played.flow.active());
    QVERIFY(!played.flow.observe());
    QCOMPARE(toQString(played.flow.title()), u"もんだい"_s);
    QCOMPARE(played.flow.eventCount(), 0);
    QVERIFY(played.flow.answerText().empty());
    QCOMPARE(played.lesson().stepCount(), 2);
    played.play(VolcanicAsh);
    QCOMPARE(played.lesson().stepCount(), 3);
}

// Every count of the attempt, the time in the clock's time as the shell
// hands it: a hidden page's time is no time spent.
void ExerciseFlowTest::attemptIsCountedWhileThePupilPlays() {
    Played played;
    ExerciseFlow& flow = played.flow;
    QVERIFY(!flow.attempt(0)); // no exercise
    // Opened at 1000, but first observed at 5000 after the shell has moved the clock on. The time
    // is counted from that first observe; counted from the opening, it would come to 29 seconds at
    // the end, not 25.
    played.simulation.followClock(1000);
    QVERIFY(flow.openBytes(text(exerciseBytes("もんだい 3")), "a.strativa"));
    played.simulation.followClock(5000); // the shell, straight after the call
    QVERIFY(flow.observe());             // the time runs from here
    // Five events for an exercise of four. The fourth gives the first "differs" and the fifth the
    // second, since a finished step past the end is judged anew.
    for (EventCode code : {Deposition, VolcanicAsh, Uplift, Subsidence, Fold}) {
        played.play(code);
        QVERIFY(flow.observe());
    }
    QCOMPARE(flow.differsCount(), 2); // after 沈降, and again after しゅう曲
    played.simulation.stepBack();
    QVERIFY(flow.observe());
    QCOMPARE(flow.differsCount(), 3); // back at 沈降, which it says again
    // Back to three events, where nothing is judged, so the count stays at 3. The erosion below
    // then completes 堆積 火山灰 隆起 しん食.
    played.simulation.stepBack();
    QVERIFY(flow.observe());
    played.simulation.clock().pause(20000); // the page hidden for 100 s
    played.simulation.clock().resume(120000);
    QVERIFY(!flow.answerShown());
    flow.answerRevealed();
    played.play(Erosion);
    QVERIFY(flow.observe());
    QVERIFY(flow.solved());

    // The events are those still standing in the lesson, so the sinking and the fold that were
    // taken back are missing, while the counts of differences and steps back remember them.
    const std::optional<Attempt> attempt = flow.attempt(130400);
    QVERIFY(attempt);
    QCOMPARE(attempt->events, events(targetWords));
    QVERIFY(attempt->solved);
    QCOMPARE(attempt->differs, 3);
    QCOMPARE(attempt->stepsBack, 2);
    QVERIFY(attempt->answerShown);
    // From 5000 to 130400 are 125.4 seconds; less the hidden 100 that leaves 25.4, which is kept
    // as 25 whole seconds.
    QCOMPARE(attempt->seconds, std::int64_t(25)); // 125.4 s less the 100 hidden
    QVERIFY(attempt->name.empty());
    QCOMPARE(toQString(flow.answerFileName(*attempt)), u"もんだい 3.strativa"_s);

    // A name typed with blanks around it, among them the full-width one of Japanese keyboards. The
    // blank inside "7 たなか" stays, and the name is joined to the title by a hyphen.
    Attempt named = *attempt;
    named.name = toUtf8(u"\u3000 7 たなか\t"_s); // the blanks around it go
    QCOMPARE(toQString(flow.answerFileName(named)), u"もんだい 3-7 たなか.strativa"_s);
    const AnswerRead read = parseAnswer(flow.answerFile(named), dataDir());
    QVERIFY2(read.readable(), read.message.c_str());
    // The answer holds the trimmed name, so the copy is trimmed too before it is compared with
    // what was read back.
    named.name = "7 たなか";
    QCOMPARE(*read.attempt, named);
    QCOMPARE(flow.pupilName(), named.name); // offered the next time
    QCOMPARE(flow.attempt(130400)->name, named.name);

    flow.end();
    QVERIFY(!flow.attempt(130400));
}

// The pupil's column is what was pressed, the events column what is left of it. In the first row 戻
// takes the 沈降 back, so four of the five events remain, in the swapped order that also counts as
// solved.
void ExerciseFlowTest::answerFileOpensWithTheHistoryReplayed_data() {
    QTest::addColumn<QString>("pupil");  // what the pupil pressed, 戻 a step back
    QTest::addColumn<QString>("events"); // what the answer holds
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("soundOn");
    QTest::newRow("solved, after a step back")
        << u"堆積 隆起 沈降 戻 火山灰 しん食"_s << u"堆積 隆起 火山灰 しん食"_s
        << int(Verdict::Solved) << true;
    QTest::newRow("half way") << u"堆積 火山灰"_s << u"堆積 火山灰"_s << int(Verdict::Searching)
                              << false;
    QTest::newRow("a wrong end") << u"堆積 火山灰 隆起 断層"_s << u"堆積 火山灰 隆起 断層"_s
                                 << int(Verdict::Differs) << true;
    QTest::newRow("nothing done yet") << QString() << QString() << int(Verdict::Searching) << false;
}

// An answer file handed in and opened again, on another device (another
// flow): the lesson as the pupil's events pressed from START leave it, the
// verdict shown, no chime and no new ちがう for it, the counts going on.
void ExerciseFlowTest::answerFileOpensWithTheHistoryReplayed() {
    QFETCH(QString, pupil);
    // This variable hides the function of the same name, which is why the calls below are written
    // ::events.
    QFETCH(QString, events);
    QFETCH(int, verdict);
    QFETCH(bool, soundOn);
    const QByteArray sheet = R"({"format": "strativa-exercise", "version": 1, "number": 7, )"
                             R"("events": ["堆積", "火山灰", "隆起", "しん食"]})";
    QTemporaryDir folder;
    std::string path;
    Attempt handedIn;
    {
        // The pupil's lesson lives in a block of its own, so that it is gone before the teacher's
        // begins and the file is all that passes between them.
        Played pupilLesson;
        QVERIFY(pupilLesson.flow.openBytes(text(sheet), "No07.strativa"));
        // The clock stands at 0 at the first observe, so the attempt taken at 83000 has lasted 83
        // seconds.
        pupilLesson.simulation.followClock(0);
        pupilLesson.flow.observe();
        // Skipping empty parts matters for the row where nothing was pressed: splitting an empty
        // string would otherwise give one empty word, which is no event.
        for (const QString& word : pupil.split(u' ', Qt::SkipEmptyParts)) {
            if (word == u"戻"_s)
                pupilLesson.simulation.stepBack();
            else
                pupilLesson.play(eventForWord(toUtf8(word)));
            pupilLesson.flow.observe();
        }
        pupilLesson.flow.answerRevealed();
        handedIn = *pupilLesson.flow.attempt(83000);
        handedIn.name = "たなか";
        path = toUtf8(folder.filePath(toQString(pupilLesson.flow.answerFileName(handedIn))));
        QCOMPARE(toQString(fileNameOf(path)), u"No07-たなか.strativa"_s);
        QVERIFY(pupilLesson.flow.saveAnswerTo(path, handedIn));
        QVERIFY(pupilLesson.effects.cautions.empty());
    }
    const AnswerRead read = readAnswerFile(path, dataDir());
    QVERIFY2(read.readable(), read.message.c_str());
    QCOMPARE(*read.attempt, handedIn);
    QCOMPARE(read.attempt->events, ::events(events));
    QCOMPARE(read.attempt->seconds, std::int64_t(83));

    Played teacher;
    if (soundOn)
        teacher.simulation.toggleSound();
    teacher.playAFreeLesson();
    // The attempt opened here already holds 83 seconds, and the clock's time from 500000 on is
    // added to them.
    teacher.simulation.followClock(500000);
    QVERIFY(teacher.flow.openFile(path));
    QVERIFY(teacher.effects.cautions.empty());
    QCOMPARE(teacher.effects.played("chime01.wav"), soundOn ? 1 : 0); // START's alone
    // The list of sounds holds nothing but that chime, so replaying the events made no sound of
    // its own, and the sound switch is as it was before.
    QCOMPARE(teacher.effects.sounds.size(), std::size_t(soundOn ? 1 : 0));
    QCOMPARE(teacher.lesson().soundOn(), soundOn);

    // A lesson without an exercise, played with the same events. If replaying took any short cut
    // that left the layers, runs or buttons different, going on from the opened answer would not
    // be the same as going on from the pupil's lesson.
    Played pressed; // the same events pressed by hand from START
    pressed.simulation.start();
    for (EventCode code : ::events(events))
        pressed.play(code);
    compareLessons(teacher.lesson(), pressed.lesson());

    ExerciseFlow& flow = teacher.flow;
    QCOMPARE(int(flow.comparison().verdict), verdict);
    QCOMPARE(flow.comparison().events, int(::events(events).size()));
    QCOMPARE(toQString(flow.title()), u"No07（たなか のこたえ）"_s);
    QVERIFY(!flow.observe()); // compared already: no ちがう, no chime
    QCOMPARE(teacher.effects.played("chime01.wav"), soundOn ? 1 : 0);
    // The verdict was counted when the pupil saw it. In the row with the wrong end the count stays
    // at 1 instead of becoming 2 by opening the file.
    QCOMPARE(flow.differsCount(), handedIn.differs);
    QVERIFY(flow.answerShown());
    QCOMPARE(flow.pupilName(), std::string("たなか"));

    // With no events the lesson stands at START and has no step to take back.
    const bool mayGoBack = !::events(events).empty();
    if (mayGoBack) {
        teacher.simulation.stepBack();
        QVERIFY(flow.observe());
    }
    const Attempt again = *flow.attempt(510000);
    QCOMPARE(again.stepsBack, handedIn.stepsBack + (mayGoBack ? 1 : 0));
    // From 500000 to 510000 are 10 seconds, added to the 83 handed in. The steps back likewise go
    // on from the pupil's count, and the name is kept.
    QCOMPARE(again.seconds, std::int64_t(83 + 10));
    QCOMPARE(again.name, std::string("たなか"));

    teacher.effects.clear();
    // The folder in this path does not exist, so the file cannot be written: the call returns
    // false and gives one caution.
    QVERIFY(!flow.saveAnswerTo(toUtf8(folder.filePath(u"ない/a.strativa"_s)), again));
    QCOMPARE(teacher.effects.cautions.size(), std::size_t(1));
    QVERIFY(mentions(teacher.effects.cautions[0], u"ほぞんできませんでした。"_s));
}

// The exercise around these attempts is good in all four rows, so what is refused is the attempt.
// The last row has known events in an order the lesson cannot play, and its caution says that the
// answer is meant, not the exercise.
void ExerciseFlowTest::badAnswerFilesChangeNothing_data() {
    QTest::addColumn<QByteArray>("attempt");
    QTest::addColumn<QString>("caution");
    QTest::newRow("a newer attempt")
        << QByteArray(R"({"version": 2, "events": []})") << u"新しい版（version 2）"_s;
    QTest::newRow("an unknown event")
        << QByteArray(R"({"version": 1, "events": ["堆積", "ふんか"]})") << u"ふんか"_s;
    QTest::newRow("a member of the wrong kind")
        << QByteArray(R"({"version": 1, "events": [], "seconds": "412"})") << u"\"seconds\""_s;
    QTest::newRow("a history the lesson refuses")
        << QByteArray(R"({"version": 1, "events": ["隆起", "堆積"]})")
        << u"こたえの 2 番目のできごと「堆積」は、そのときの地層では起こせません。"_s;
}

void ExerciseFlowTest::badAnswerFilesChangeNothing() {
    QFETCH(QByteArray, attempt);
    QFETCH(QString, caution);
    QByteArray bytes = exerciseBytes();
    // Takes off the closing brace, adds the attempt as one more member and closes the object
    // again: {... "events": [...]} becomes {... "events": [...], "attempt": {...}}.
    bytes.chop(1);
    bytes += ", \"attempt\": " + attempt + "}";
    Played played;
    played.playAFreeLesson();
    // A bad attempt refuses the whole file: its exercise is not opened without the answer, and the
    // free lesson keeps its two steps.
    QVERIFY(!played.flow.openBytes(text(bytes), "a.strativa"));
    QCOMPARE(played.effects.cautions.size(), std::size_t(1));
    QVERIFY2(mentions(played.effects.cautions[0], caution), played.effects.cautions[0].c_str());
    QVERIFY(!played.flow.active());
    QCOMPARE(played.lesson().stepCount(), 2);
}

// The change column names what is done to the link before it is opened. A fragment that holds no
// exercise is not an error, so the last row expects neither an opening nor a caution.
void ExerciseFlowTest::linksOpenOrGetTheUnreadableCaution_data() {
    QTest::addColumn<QString>("change"); // done to a sheet's link
    QTest::addColumn<QString>("caution");
    QTest::newRow("as printed") << QString() << QString();
    QTest::newRow("a character changed")
        << u"change"_s
        << u"「もんだいのリンク」を読めませんでした。\n（リンクの文字がどこかでちがっています。"_s;
    QTest::newRow("cut short")
        << u"cut"_s
        << u"「もんだいのリンク」を読めませんでした。\n（リンクが途中で切れています。"_s;
    QTest::newRow("a character no link uses")
        << u"bad"_s << u"「もんだいのリンク」を読めませんでした。\n（リンクの 3 文字目に"_s;
    QTest::newRow("no exercise in it") << u"none"_s << QString();
}

void ExerciseFlowTest::linksOpenOrGetTheUnreadableCaution() {
    QFETCH(QString, change);
    QFETCH(QString, caution);
    const GeneratedClassSet made = generateClassSet(2, 11, 3, dataDir(), 1);
    QVERIFY(made.complete);
    // Index 2 is the third sheet, which carries the number 3 seen in the title and the file name
    // below.
    const Exercise& sheet = made.set.sheets[2];
    std::string link = *exerciseLinkText(sheet);
    std::string fragment = "#e=" + link;
    // "#e=" takes the places 0 to 2, so index 5 is the third character of the link itself, the
    // place the caution for a bad character names. Choosing between A and B makes sure that the
    // character really changes.
    if (change == u"change"_s)
        fragment[5] = fragment[5] == 'A' ? 'B' : 'A';
    else if (change == u"cut"_s)
        fragment.resize(fragment.size() - 6);
    else if (change == u"bad"_s)
        fragment[5] = '!';
    else if (change == u"none"_s)
        fragment = "#top";
    Played played;
    played.playAFreeLesson();
    const bool opened = played.flow.openLink(fragment);
    // Opened only when the link was left as printed. The caution alone would not tell, because it
    // is empty for the fragment without an exercise as well.
    QCOMPARE(opened, caution.isEmpty() && change.isEmpty());
    if (!opened) {
        QVERIFY(!played.flow.active());
        QCOMPARE(played.lesson().stepCount(), 2);
        QCOMPARE(played.effects.cautions.size(), std::size_t(caution.isEmpty() ? 0 : 1));
        if (!caution.isEmpty())
            QVERIFY2(mentions(played.effects.cautions[0], caution),
                     played.effects.cautions[0].c_str());
        return;
    }
    QVERIFY(played.effects.cautions.empty());
    QCOMPARE(toQString(played.flow.title()), u"No. 3"_s);
    QCOMPARE(played.flow.target(), made.targets[2]);
    QCOMPARE(played.flow.eventCount(), int(sheet.events.size()));
    QCOMPARE(played.lesson().stepCount(), 1);
    // The answer handed in names the sheet, as the teacher's marking reads it.
    const Attempt attempt = *played.flow.attempt(0);
    QCOMPARE(toQString(played.flow.answerFileName(attempt)), u"No03.strativa"_s);
    const AnswerRead read = parseAnswer(played.flow.answerFile(attempt), dataDir());
    QVERIFY2(read.readable(), read.message.c_str());
    QCOMPARE(read.exercise.exercise->number, std::optional<int>(3));
    QCOMPARE(read.exercise.exercise->events, sheet.events);
}

void ExerciseFlowTest::lookBackIsForFinishedSteps() {
    Played played;
    QVERIFY(!mayLookBack(played.simulation, 1)); // no lesson yet
    played.simulation.start();
    const Picture first = played.lesson().surface().image();
    played.play(Deposition);
    const Picture second = played.lesson().surface().image();
    // The third step is left half drawn, so the steps 1 and 2 can be looked back to while it is
    // under way.
    played.simulation.press(int(Uplift)); // step 3 is being drawn
    // Step 0 does not exist, step 3 is not finished and step 4 has not begun; none of them has a
    // picture to show.
    for (int step : {0, 3, 4})
        QVERIFY2(!lookBackPicture(played.simulation, step), qPrintable(QString::number(step)));
    QVERIFY(mayLookBack(played.simulation, 1) && mayLookBack(played.simulation, 2));
    QCOMPARE(*lookBackPicture(played.simulation, 1), first);
    QCOMPARE(*lookBackPicture(played.simulation, 2), second);
    played.simulation.runToEnd(played.simulation.operation(Uplift).timer());
    QVERIFY(mayLookBack(played.simulation, 3));
    // Once its timer has run, the newest step can be looked at too, and its picture is the one on
    // the surface. Looking back leaves the lesson at its three steps.
    QCOMPARE(*lookBackPicture(played.simulation, 3), played.lesson().surface().image());
    QCOMPARE(played.lesson().stepCount(), 3);
}

void ExerciseFlowTest::lessonIsSavedOnlyWithAStep() {
    QTemporaryDir folder;
    Played played;
    const std::string nothing = nothingToSaveMessage();
    // START alone is not an event, so a lesson without one has nothing to save. Asking for the
    // bytes and saving to a path both give the same caution, two in all, and no file is left
    // behind.
    QVERIFY(!played.flow.lessonFile("もんだい.strativa")); // not started
    played.simulation.start();
    QVERIFY(!played.flow.saveLessonTo(toUtf8(folder.filePath(u"a.strativa"_s)))); // START alone
    QCOMPARE(played.effects.cautions, (std::vector<std::string>{nothing, nothing}));
    QVERIFY(QDir(folder.path()).isEmpty());

    for (EventCode code : events(targetWords))
        played.play(code);
    played.effects.clear();
    const auto bytes = played.flow.lessonFile(savedLessonFileName());
    QVERIFY(bytes);
    const ExerciseRead offered = parseExercise(*bytes, dataDir());
    QVERIFY2(offered.exercise, offered.message.c_str());
    QCOMPARE(offered.exercise->title, titleOfFile(savedLessonFileName()));
    QCOMPARE(offered.exercise->events, events(targetWords));
    // 1 is the place of the ash counted from 0: it may change places with the uplift that follows
    // it. The pupil's events were pressed in one order, and the pair is found without being told.
    QCOMPARE(offered.exercise->swappable, std::vector<int>{1});

    const QString path = folder.filePath(u"いまの.strativa"_s);
    QVERIFY(played.flow.saveLessonTo(toUtf8(path)));
    const ExerciseRead saved = readExerciseFile(toUtf8(path), dataDir());
    QVERIFY2(saved.exercise, saved.message.c_str());
    // The title comes from the file name chosen for saving, without its suffix, and the target
    // read back is the picture the lesson shows at that moment.
    QCOMPARE(toQString(saved.exercise->title), u"いまの"_s);
    QCOMPARE(saved.target, played.lesson().surface().image());
    QVERIFY(played.effects.cautions.empty());

    QVERIFY(!played.flow.saveLessonTo(toUtf8(folder.filePath(u"ない/a.strativa"_s))));
    QCOMPARE(played.effects.cautions.size(), std::size_t(1));
    QVERIFY(mentions(played.effects.cautions[0], u"ほぞんできませんでした。\n（No such file"_s));
}

// The suffix is added unless the path already ends with it, and another ending is kept, so
// "いまの.txt" becomes "いまの.txt.strativa". A suffix in the folder's name does not count as the
// file's.
void ExerciseFlowTest::savedLessonGetsTheSuffix_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("none") << u"/d/いまの"_s << u"/d/いまの.strativa"_s;
    QTest::newRow("its own") << u"/d/いまの.strativa"_s << u"/d/いまの.strativa"_s;
    QTest::newRow("another") << u"/d/いまの.txt"_s << u"/d/いまの.txt.strativa"_s;
    QTest::newRow("a dot in the folder") << u"/d.strativa/a"_s << u"/d.strativa/a.strativa"_s;
    QTest::newRow("a dot at the end") << u"/d/a."_s << u"/d/a..strativa"_s;
}

void ExerciseFlowTest::savedLessonGetsTheSuffix() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(toQString(withExerciseSuffix(toUtf8(chosen))), written);
}

// Runs the tests with a core application and no window system, which is enough since the flow and
// the lesson need no window. The moc file is included at the end because the test class is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(ExerciseFlowTest)
#include "tst_exercise_flow.moc"
