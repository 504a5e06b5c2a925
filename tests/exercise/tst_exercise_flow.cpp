// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise flow both shells forward to, on a lesson without a window:
// opening files and bytes, practice exercises, what the window is told
// while the pupil plays, the look back and saving the lesson.
#include "answers.h"
#include "effects.h"
#include "exercise_flow.h"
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

class RecordedEffects final : public Effects {
public:
    void playSound(const std::string& path, bool) override { sounds.push_back(fileNameOf(path)); }
    void caution(const std::string& message) override { cautions.push_back(message); }
    int played(const std::string& file) const {
        return int(std::count(sounds.begin(), sounds.end(), file));
    }
    void clear() {
        sounds.clear();
        cautions.clear();
    }
    std::vector<std::string> sounds;
    std::vector<std::string> cautions;
};

// 堆積 火山灰 隆起 しん食: the ash and the uplift may be swapped.
const QString targetWords = u"堆積 火山灰 隆起 しん食"_s;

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
    RecordedEffects effects;
    Simulation simulation{effects, dataDir(), std::string()};
    ExerciseFlow flow{simulation, effects};

    Lesson& lesson() { return simulation.lesson(); }
    void play(EventCode code) {
        simulation.press(int(code));
        simulation.runToEnd(simulation.operation(code).timer());
    }
    // A free lesson of two steps, which a refused exercise must leave alone.
    void playAFreeLesson() {
        simulation.start();
        play(Deposition);
        effects.clear();
    }
};

bool isTarget(const Picture& picture) {
    return picture == replayHistory(events(targetWords), dataDir()).picture;
}

} // namespace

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
    void lookBackIsForFinishedSteps();
    void lessonIsSavedOnlyWithAStep();
    void savedLessonGetsTheSuffix_data();
    void savedLessonGetsTheSuffix();
};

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
    QTest::newRow("no name: the window's title")
        << exerciseBytes() << u".strativa"_s << u"もんだい"_s << QString();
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
    Played played;
    played.playAFreeLesson();
    const Picture before = played.lesson().surface().image();
    const bool opened = played.flow.openBytes(text(bytes), toUtf8(fileName));
    QCOMPARE(opened, caution.isEmpty());
    QCOMPARE(played.flow.active(), opened);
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
    QCOMPARE(toQString(played.flow.countText()), u"見つけるできごと：2〜5 番　　いま：1 番まで"_s);
    QVERIFY(played.flow.statusText().empty());
}

void ExerciseFlowTest::filesOpenOrAreNamedInTheCaution() {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"地層 1.strativa"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(exerciseBytes()) > 0);
    file.close();
    Played played;
    QVERIFY(played.flow.openFile(toUtf8(path)));
    QCOMPARE(toQString(played.flow.title()), u"地層 1"_s);
    QVERIFY(isTarget(played.flow.target()));

    played.play(Deposition);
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

    played.effects.clear();
    played.flow.refuseUnreadable("遠く.strativa", "サーバーにそのファイルがありません：404");
    QCOMPARE(played.effects.cautions,
             std::vector<std::string>{"「遠く.strativa」を読めませんでした。\n"
                                      "（サーバーにそのファイルがありません：404）"});
    QCOMPARE(played.lesson().stepCount(), 2);
}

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
    QCOMPARE(played.flow.openPractice(level, seed), opened);
    QCOMPARE(played.flow.active(), opened);
    QVERIFY(!played.flow.makingPractice());
    QVERIFY(played.effects.cautions.empty()); // a bad order is no pupil's doing
    if (!opened) {
        QCOMPARE(played.lesson().stepCount(), 2);
        return;
    }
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
    const auto order = played.flow.orderPractice(1, 7);
    QVERIFY(order);
    QCOMPARE(order->level, 1);
    QCOMPARE(order->seed, quint64(7));
    QVERIFY(played.flow.makingPractice());
    QVERIFY(!played.flow.orderPractice(2, 8));
    QVERIFY(!played.flow.openPractice(3, 9));
    QVERIFY(!played.flow.active());

    QVERIFY(!played.flow.openPractice(*order, Generated{})); // the budget ran out
    QVERIFY(!played.flow.makingPractice());
    QCOMPARE(played.effects.cautions, std::vector<std::string>{generationFailedMessage()});
    QVERIFY(!played.flow.active());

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
    if (soundOn)
        played.simulation.toggleSound();
    QVERIFY(played.flow.openBytes(text(exerciseBytes()), "a.strativa"));
    played.effects.clear(); // START's own chime
    Lesson& lesson = played.lesson();
    ExerciseFlow& flow = played.flow;
    QVERIFY(flow.observe());  // the new lesson
    QVERIFY(!flow.observe()); // nothing new

    played.simulation.press(int(Deposition));
    QVERIFY(!flow.observe()); // still drawing
    played.simulation.runToEnd(played.simulation.operation(Deposition).timer());
    QVERIFY(flow.observe());
    QCOMPARE(toQString(flow.countText()), u"見つけるできごと：2〜5 番　　いま：2 番まで"_s);
    for (EventCode code : {Uplift, VolcanicAsh}) { // swapped, which is allowed
        played.play(code);
        QVERIFY(flow.observe());
        QVERIFY(!flow.solved() && !flow.differs());
        QVERIFY(flow.statusText().empty());
        QVERIFY(flow.difference().isEmpty());
    }

    played.play(Subsidence);
    QVERIFY(flow.observe());
    QVERIFY(flow.differs());
    QCOMPARE(toQString(flow.statusText()), u"ちがうところがあります"_s);
    QCOMPARE(toQString(flow.countText()), u"見つけるできごと：2〜5 番　　いま：5 番まで"_s);
    QCOMPARE(flow.difference(), differingArea(flow.target(), lesson.surface().image()));
    QVERIFY(!flow.difference().isEmpty());

    played.simulation.stepBack();
    QVERIFY(flow.observe());
    QVERIFY(!flow.differs());
    QVERIFY(flow.difference().isEmpty());
    QCOMPARE(flow.comparison().stepsBackUsed, 1);
    QCOMPARE(played.effects.played("chime01.wav"), 0);

    played.play(Erosion);
    QVERIFY(flow.observe());
    QVERIFY(flow.solved());
    QCOMPARE(toQString(flow.statusText()), u"せいかい！"_s);
    QCOMPARE(flow.solvedText(), solvedMessage(1));
    QVERIFY(flow.difference().isEmpty());
    QCOMPARE(played.effects.played("chime01.wav"), soundOn ? 1 : 0);
    QVERIFY(!flow.observe()); // the chime once
    QCOMPARE(played.effects.played("chime01.wav"), soundOn ? 1 : 0);
    QVERIFY(played.effects.cautions.empty());
}

void ExerciseFlowTest::endingLeavesAFreeLesson() {
    Played played;
    QVERIFY(played.flow.openBytes(text(exerciseBytes("もんだい 3")), "a.strativa"));
    played.play(Deposition);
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

void ExerciseFlowTest::lookBackIsForFinishedSteps() {
    Played played;
    QVERIFY(!mayLookBack(played.simulation, 1)); // no lesson yet
    played.simulation.start();
    const Picture first = played.lesson().surface().image();
    played.play(Deposition);
    const Picture second = played.lesson().surface().image();
    played.simulation.press(int(Uplift)); // step 3 is being drawn
    for (int step : {0, 3, 4})
        QVERIFY2(!lookBackPicture(played.simulation, step), qPrintable(QString::number(step)));
    QVERIFY(mayLookBack(played.simulation, 1) && mayLookBack(played.simulation, 2));
    QCOMPARE(*lookBackPicture(played.simulation, 1), first);
    QCOMPARE(*lookBackPicture(played.simulation, 2), second);
    played.simulation.runToEnd(played.simulation.operation(Uplift).timer());
    QVERIFY(mayLookBack(played.simulation, 3));
    QCOMPARE(*lookBackPicture(played.simulation, 3), played.lesson().surface().image());
    QCOMPARE(played.lesson().stepCount(), 3);
}

void ExerciseFlowTest::lessonIsSavedOnlyWithAStep() {
    QTemporaryDir folder;
    Played played;
    const std::string nothing = nothingToSaveMessage();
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
    QCOMPARE(offered.exercise->swappable, std::vector<int>{1});

    const QString path = folder.filePath(u"いまの.strativa"_s);
    QVERIFY(played.flow.saveLessonTo(toUtf8(path)));
    const ExerciseRead saved = readExerciseFile(toUtf8(path), dataDir());
    QVERIFY2(saved.exercise, saved.message.c_str());
    QCOMPARE(toQString(saved.exercise->title), u"いまの"_s);
    QCOMPARE(saved.target, played.lesson().surface().image());
    QVERIFY(played.effects.cautions.empty());

    QVERIFY(!played.flow.saveLessonTo(toUtf8(folder.filePath(u"ない/a.strativa"_s))));
    QCOMPARE(played.effects.cautions.size(), std::size_t(1));
    QVERIFY(mentions(played.effects.cautions[0], u"ほぞんできませんでした。\n（No such file"_s));
}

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

QTEST_GUILESS_MAIN(ExerciseFlowTest)
#include "tst_exercise_flow.moc"
