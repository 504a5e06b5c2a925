// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "section_description.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;

// Checks the Japanese text that describeSection builds from a lesson. The table-driven test starts
// a fresh rig, performs a row's events and compares the whole text, so a change to the layer
// count, sea or land, ground shape or last event shows up. The other test asks for the text before
// start() has run.
class SectionDescriptionTest : public QObject {
    Q_OBJECT
private slots:
    void describesLayersSeaOrLandGroundAndTheLastEvent_data();
    void describesLayersSeaOrLandGroundAndTheLastEvent();
    void aLessonNotYetStartedIsSaidSo();
};

void SectionDescriptionTest::describesLayersSeaOrLandGroundAndTheLastEvent_data() {
    using E = EventCode;
    QTest::addColumn<QList<EventCode>>("steps");
    QTest::addColumn<QString>("description");
    // With no events the text comes from start() alone: five layers, and deposition already counts
    // as the last event. One more deposition adds three layers, 5 to 8.
    QTest::newRow("START")
        << QList<E>() << u"地層は5層です。海の中です。地面は平らです。最後のできごと：堆積。"_s;
    QTest::newRow("deposition")
        << QList<E>{E::Deposition}
        << u"地層は8層です。海の中です。地面は平らです。最後のできごと：堆積。"_s;
    QTest::newRow("uplift") << QList<E>{E::Uplift}
                            << u"地層は5層です。陸地です。地面は平らです。最後のできごと：隆起。"_s;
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
    QVERIFY(test::performAll(rig.simulation, steps));
    QCOMPARE(toQString(describeSection(rig.lesson())), description);
}

void SectionDescriptionTest::aLessonNotYetStartedIsSaidSo() {
    test::Rig rig;
    QCOMPARE(toQString(describeSection(rig.lesson())),
             u"まだ地層はありません。お勉強のＳＴＡＲＴで始まります。"_s);
}

QTEST_MAIN(SectionDescriptionTest)
#include "tst_section_description.moc"
