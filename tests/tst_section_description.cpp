// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "section_description.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;

// Checks the Japanese sentences that describe a lesson's section, both for its current state and
// for steps already past. Qt Test calls the _data slot first, then runs its partner once per row,
// which plays the row's steps after START and compares the whole sentence. Each run builds its own
// Rig, so no lesson state passes from one row or test to the next.
class SectionDescriptionTest : public QObject {
    Q_OBJECT
private slots:
    void describesLayersSeaOrLandGroundAndTheLastEvent_data();
    void describesLayersSeaOrLandGroundAndTheLastEvent();
    void aLessonNotYetStartedIsSaidSo();
    void everyKeptStepIsDescribedAsItWas();
};

void SectionDescriptionTest::describesLayersSeaOrLandGroundAndTheLastEvent_data() {
    using E = EventCode;
    QTest::addColumn<QList<EventCode>>("steps");
    QTest::addColumn<QString>("description");
    // No steps: start() alone gives five layers and already counts deposition as the last event.
    // One more deposition, in the next row, makes eight.
    QTest::newRow("START")
        << QList<E>() << u"地層は5層です。海の中です。地面は平らです。最後のできごと：堆積。"_s;
    QTest::newRow("deposition")
        << QList<E>{E::Deposition}
        << u"地層は8層です。海の中です。地面は平らです。最後のできごと：堆積。"_s;
    QTest::newRow("uplift") << QList<E>{E::Uplift}
                            << u"地層は5層です。陸地です。地面は平らです。最後のできごと：隆起。"_s;
    // Uplift comes first so that land and uneven ground appear in one sentence; neither event
    // changes the count of five layers.
    QTest::newRow("fold on land")
        << QList<E>{E::Uplift, E::Fold}
        << u"地層は5層です。陸地です。地面はでこぼこです。最後のできごと：しゅう曲。"_s;
    QTest::newRow("lava")
        << QList<E>{E::LavaIntrusion}
        << u"地層は5層です。海の中です。地面は平らです。最後のできごと：溶岩進入。"_s;
}

void SectionDescriptionTest::describesLayersSeaOrLandGroundAndTheLastEvent() {
    QFETCH(QList<EventCode>, steps);
    QFETCH(QString, description);
    test::Rig rig;
    rig.simulation.start();
    // Stops the row if a step fails, since the sentence would then describe a different history.
    QVERIFY(test::performAll(rig.simulation, steps));
    QCOMPARE(toQString(describeSection(rig.lesson())), description);
}

void SectionDescriptionTest::aLessonNotYetStartedIsSaidSo() {
    test::Rig rig;
    // start() is deliberately not called here.
    QCOMPARE(toQString(describeSection(rig.lesson())),
             u"まだ地層はありません。お勉強のＳＴＡＲＴで始まります。"_s);
}

// What the look-back window says of a past step is what Picture1 said when
// that step was the latest, from sea to land and back, flat and uneven.
void SectionDescriptionTest::everyKeptStepIsDescribedAsItWas() {
    using E = EventCode;
    test::Rig rig;
    rig.simulation.start();
    // START is step 1, so its sentence goes in first and said[n - 1] belongs to step n.
    QStringList said{toQString(describeSection(rig.lesson()))};
    for (E code : {E::Deposition, E::Uplift, E::Erosion, E::Fold, E::Subsidence, E::VolcanicAsh}) {
        QVERIFY(test::performAll(rig.simulation, {code}));
        said.append(toQString(describeSection(rig.lesson())));
    }
    Lesson& lesson = rig.lesson();
    // START and six events give 7 on both sides; this also keeps said[step - 1] in range below.
    QCOMPARE(lesson.stepCount(), said.size());
    for (int step = 1; step <= lesson.stepCount(); ++step) {
        // The lesson now stands at step 7, so each earlier picture has to come from its snapshot.
        const Picture picture = lesson.snapshots().load(step, lesson.colours());
        QCOMPARE(toQString(describeStep(lesson, step, picture)), said[step - 1]);
    }
}

QTEST_MAIN(SectionDescriptionTest)
#include "tst_section_description.moc"
