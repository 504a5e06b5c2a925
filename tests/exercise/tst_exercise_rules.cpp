// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Replaying histories, the matching rule, the swappable pairs and the three
// solvability rules, all through the program's own simulation.
#include "answers.h"
#include "exercise_test_words.h"
#include "history_replayer.h"
#include "solvability.h"

#include <QTest>

#include <random>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::exercise;

// Tests the rules by working each result out a second way: a replayer that is used again against a
// fresh replayHistory, listed pairs against real swaps, and small hand-made pictures against boxes
// and verdicts known beforehand. Histories are written as words, which events() turns into codes;
// a HistoryReplayer plays them and returns a Replay with the picture or the refusal. The pair,
// answer and solvability functions all take such a replayer and play further histories on it. The
// macro here lets Rejection be the type of a test data column.
Q_DECLARE_METATYPE(strativa::exercise::Rejection)

class ExerciseRulesTest : public QObject {
    Q_OBJECT
private slots:
    void sharedStepsGiveWhatAFreshReplayGives();
    void refusedHistoryNamesItsEvent_data();
    void refusedHistoryNamesItsEvent();
    void answerIsRightWithTheSamePictureAndCount_data();
    void answerIsRightWithTheSamePictureAndCount();
    void differingAreaBoundsEveryChangedPixel();
    void swappablePairsAreThoseThatKeepThePicture();
    void solvabilityRules_data();
    void solvabilityRules();
    void openSpaceUnderRockIsFoundInAnyColumn();
};

// Histories played one after another on one replayer, sharing their first
// steps, must each give exactly what a replayer of their own gives: every
// variant with one event left out or one pair swapped of a full lesson (it
// ends at step 15, and its ash falls are stepped back over), then random ones.
void ExerciseRulesTest::sharedStepsGiveWhatAFreshReplayGives() {
    const Events full = events(u"隆起 しゅう曲 しん食 しゅう曲 断層 しん食 溶岩 沈降 "
                               u"しゅう曲 火山灰 しゅう曲 堆積 断層 火山灰"_s);
    // The list holds the full history, then two variants for each of its 14 events, then 30 random
    // ones: 1 + 28 + 30 = 59 histories.
    std::vector<Events> histories{full};
    for (std::size_t i = 0; i < full.size(); ++i) {
        histories.push_back(full);
        histories.back().erase(histories.back().begin() + std::ptrdiff_t(i));
        histories.push_back(full);
        // The last event has no right-hand neighbour, so its second variant stays the full
        // history, which is thereby played once more after others.
        if (i + 1 < full.size())
            std::swap(histories.back()[i], histories.back()[i + 1]);
    }
    // The seed is fixed and the C++ standard lays down the output of mt19937, so every run plays
    // the same histories.
    std::mt19937 random(11);
    Events history = full;
    for (int round = 0; round < 30; ++round) {
        // Each round keeps a random beginning of the round before, from nothing up to the whole of
        // it, and grows a new end. That makes neighbouring histories share their first steps,
        // which is the case under test.
        history.resize(std::size_t(random() % quint32(history.size() + 1)));
        // Another event follows with a chance of three in four until there are 14. The codes run
        // from 1 to 8, so 1 is added to the remainder 0 to 7.
        while (history.size() < 14 && random() % 4 != 0)
            history.push_back(EventCode(1 + int(random() % 8)));
        histories.push_back(history);
    }

    // This replayer must live across the whole loop; one made inside it would have no earlier
    // steps to share.
    HistoryReplayer shared(dataDir());
    for (const Events& each : histories) {
        const Replay replay = shared.play(each);
        const Replay fresh = replayHistory(each, dataDir());
        // Random histories may be refused, so the place and the wording of a refusal are compared
        // along with the picture.
        QCOMPARE(replay.refusedAt, fresh.refusedAt);
        QCOMPARE(toQString(replay.refusal), toQString(fresh.refusal));
        QVERIFY(replay.picture == fresh.picture);
    }
    // Shows that the full history really plays to its end, so the variants are not all compared on
    // an early refusal.
    QVERIFY(replayHistory(full, dataDir()).accepted());
}

void ExerciseRulesTest::refusedHistoryNamesItsEvent_data() {
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("refusedAt");
    QTest::addColumn<QString>("refusal");
    // refusedAt counts from 0: the uplift is event 0 and the deposition that finds land is event
    // 1.
    QTest::newRow("deposition on land") << u"隆起 堆積"_s << 1 << u"陸上"_s;
    // A lesson starts at step 1, so 14 events reach step 15. The fifteenth event, at index 14, is
    // the first with no step left.
    QTest::newRow("past the fifteenth step")
        << u"隆起 沈降 隆起 沈降 隆起 沈降 隆起 沈降 隆起 沈降 隆起 沈降 隆起 沈降 隆起"_s << 14
        << u"おしまい"_s;
}

void ExerciseRulesTest::refusedHistoryNamesItsEvent() {
    QFETCH(QString, history);
    QFETCH(int, refusedAt);
    QFETCH(QString, refusal);
    const Replay replay = replayHistory(events(history), dataDir());
    QCOMPARE(replay.refusedAt, refusedAt);
    // Only a part of the message has to match; on failure the whole message is printed.
    QVERIFY2(mentions(replay.refusal, refusal), replay.refusal.c_str());
}

// Target 堆積 火山灰 隆起 しん食: the ash and the uplift may be swapped.
void ExerciseRulesTest::answerIsRightWithTheSamePictureAndCount_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("right");
    const QString target = u"堆積 火山灰 隆起 しん食"_s;
    QTest::newRow("the exact history") << target << target << true;
    QTest::newRow("a swapped pair, same picture") << target << u"堆積 隆起 火山灰 しん食"_s << true;
    // Here deposition and ash change places, not ash and uplift, and the order of those two layers
    // shows in the picture.
    QTest::newRow("a swapped pair, another picture")
        << target << u"火山灰 堆積 隆起 しん食"_s << false;
    // The uplift has made land, so the second deposition, event 2, is refused and the answer has
    // no complete picture to match.
    QTest::newRow("a refused order") << target << u"堆積 隆起 堆積 しん食"_s << false;
    // The later lava hides the first, so both histories end in one picture. Only the count, 3
    // against 2, makes this answer wrong.
    QTest::newRow("one event too many, same picture")
        << u"堆積 溶岩"_s << u"溶岩 堆積 溶岩"_s << false;
    QTest::newRow("one event too few") << target << u"堆積 火山灰 隆起"_s << false;
}

void ExerciseRulesTest::answerIsRightWithTheSamePictureAndCount() {
    QFETCH(QString, target);
    QFETCH(QString, answer);
    QFETCH(bool, right);
    HistoryReplayer replayer(dataDir());
    const Picture targetPicture = replayer.play(events(target)).picture;
    QCOMPARE(answerIsRight(replayer, events(target), targetPicture, events(answer)), right);
}

void ExerciseRulesTest::differingAreaBoundsEveryChangedPixel() {
    QImage a(357, 357, QImage::Format_RGB32);
    a.fill(Qt::blue);
    // The two images share their pixels until the first setPixel on b, which gives b its own copy
    // and leaves a blue.
    QImage b = a;
    QVERIFY(differingArea(toPicture(a), toPicture(b)).isEmpty());
    b.setPixel(10, 200, qRgb(1, 2, 3));
    b.setPixel(300, 20, qRgb(1, 2, 3));
    // The box is left, top, right, bottom, with both ends included. Neither changed pixel is a
    // corner of it: left 10 and bottom 200 come from the first, right 300 and top 20 from the
    // second, so each side has to be found on its own.
    QCOMPARE(differingArea(toPicture(a), toPicture(b)), (PixelBox{10, 20, 300, 200}));
    // The same colours stored in another image format must not count as a difference.
    QCOMPARE(differingArea(toPicture(a), toPicture(b.convertToFormat(QImage::Format_ARGB32))),
             (PixelBox{10, 20, 300, 200}));
}

// Every pair listed must give the identical picture when swapped, and every
// pair not listed must not (or be refused), each checked by a fresh replay.
void ExerciseRulesTest::swappablePairsAreThoseThatKeepThePicture() {
    const Events history = events(u"溶岩 隆起 火山灰 しん食 断層 沈降"_s);
    HistoryReplayer replayer(dataDir());
    const Picture picture = replayer.play(history).picture;
    const std::vector<int> pairs = swappablePairs(replayer, history, picture);
    QVERIFY(holds(pairs, 0)); // lava and uplift give one picture in either order
    // Six events have five neighbouring pairs. At least one is listed and at least one is not, so
    // the loop below meets both outcomes.
    QVERIFY(pairs.size() < history.size() - 1);
    for (std::size_t i = 0; i + 1 < history.size(); ++i) {
        Events swapped = history;
        std::swap(swapped[i], swapped[i + 1]);
        const Replay replay = replayHistory(swapped, dataDir());
        // A pair is named by the index of its first event. A refused swap counts as not swappable,
        // whatever picture the replay was left with.
        QCOMPARE(replay.accepted() && replay.picture == picture, holds(pairs, int(i)));
    }
    QVERIFY(swappablePairs(replayer, events(u"堆積 堆積"_s), picture).empty());
}

void ExerciseRulesTest::solvabilityRules_data() {
    QTest::addColumn<QString>("history");
    QTest::addColumn<Rejection>("rejection");
    QTest::addColumn<int>("event");
    QTest::newRow("fair") << u"堆積 火山灰 隆起 しん食"_s << Rejection::None << -1;
    QTest::newRow("refused") << u"堆積 隆起 堆積"_s << Rejection::Refused << 2;
    QTest::newRow("sea left under a fold")
        << u"断層 しゅう曲 堆積"_s << Rejection::OpenSpaceBelowRock << -1;
    QTest::newRow("sea left under lava")
        << u"火山灰 溶岩 堆積"_s << Rejection::OpenSpaceBelowRock << -1;
    QTest::newRow("lava hidden by lava")
        << u"溶岩 堆積 溶岩"_s << Rejection::EventWithoutTrace << 0;
    QTest::newRow("lava on a faulted lava")
        << u"溶岩 断層 溶岩"_s << Rejection::LavaBodiesTouch << -1;
    QTest::newRow("lava on a folded lava")
        << u"溶岩 しゅう曲 溶岩 堆積"_s << Rejection::LavaBodiesTouch << -1;
    QTest::newRow("sea left under the sky") << u"火山灰 隆起"_s << Rejection::OtherOpenSpace << -1;
    // Without the uplift the subsidence is refused and left out as well, and
    // the picture is that of 堆積 火山灰.
    QTest::newRow("a land phase without a trace")
        << u"堆積 隆起 沈降 火山灰"_s << Rejection::EventWithoutTrace << 1;
    QTest::newRow("more than six right orders")
        << u"断層 溶岩 隆起 しん食 沈降"_s << Rejection::TooManyAnswers << -1;
}

void ExerciseRulesTest::solvabilityRules() {
    QFETCH(QString, history);
    QFETCH(Rejection, rejection);
    QFETCH(int, event);
    HistoryReplayer replayer(dataDir());
    const Solvability check = checkSolvability(replayer, events(history));
    QCOMPARE(toQString(rejectionName(check.rejection)), toQString(rejectionName(rejection)));
    QCOMPARE(check.event, event);
    QCOMPARE(check.replay.picture, replayHistory(events(history), dataDir()).picture);
    // Only a solvable history has its right orders, its own first.
    QCOMPARE(check.answers.empty(), rejection != Rejection::None);
    if (rejection == Rejection::None)
        QCOMPARE(check.answers.front(), events(history));
}

//   column: 0 1 2
//   row 0   ~ # ~      ~ sea or sky, # rock
//   row 1   # # #
//   row 2   # ~ #      only column 1 holds open space under rock
void ExerciseRulesTest::openSpaceUnderRockIsFoundInAnyColumn() {
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(qRgb(150, 110, 70));
    picture.setPixel(0, 0, qRgb(0, 255, 255));
    picture.setPixel(2, 0, qRgb(0, 0, 255));
    // Open pixels above rock are allowed; only those with rock somewhere over them in the same
    // column count.
    QVERIFY(!openSpaceBelowRock(toPicture(picture)));
    picture.setPixel(1, 2, qRgb(0, 0, 255));
    QVERIFY(openSpaceBelowRock(toPicture(picture)));
    // Both open colours must be recognised under rock, so the same pixel is tried with each.
    picture.setPixel(1, 2, qRgb(0, 255, 255));
    QVERIFY(openSpaceBelowRock(toPicture(picture)));
}

QTEST_GUILESS_MAIN(ExerciseRulesTest)
#include "tst_exercise_rules.moc"
