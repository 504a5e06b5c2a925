// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "erosion.h"
#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using test::Pixels;
using test::Rig;
using test::rock;

namespace {

using Codes = QList<EventCode>;

// Layer colours are counted on from the 5 layers that START leaves: 6, 7 and 8 belong to the first
// deposition, and 9 begins the second.
constexpr QRgb entry6 = rgb(100, 255, 100);
constexpr QRgb entry7 = rgb(255, 255, 100);
constexpr QRgb entry8 = rgb(255, 100, 255);
constexpr QRgb entry9 = rgb(255, 160, 160);

// START, a deposition (surface at row 237) and an uplift.
void raiseDeposit(Rig& rig) {
    // The uplift is needed because erosion is refused under the sea. These are steps 1 to 3 of the
    // lesson, so an erosion that follows is listed as step 4.
    rig.simulation.start();
    rig.simulation.perform(EventCode::Deposition);
    rig.simulation.perform(EventCode::Uplift);
}

enum class Land { RaisedDeposit, ErodedOnce, RaisedRelief };
enum class Deep { ErodedTo362, AtRow356, ReliefBelowPicture };

} // namespace

Q_DECLARE_METATYPE(Land)
Q_DECLARE_METATYPE(Deep)

class ErosionTest : public QObject {
    Q_OBJECT
private slots:
    void landIsCutDownRowByRow_data();
    void landIsCutDownRowByRow();
    void blackBandTravelsDownAheadOfTheCut();
    void laterDepositsRestOnTheErosionSurface();
    void surfaceBelowTheBottomRowStillEndsEveryAnimation_data();
    void surfaceBelowTheBottomRowStillEndsEveryAnimation();
};

// The depth of a cut depends on the surface. A level one loses 10 rows, 237 to 247, and an uneven
// one is cut to its lowest point, 257 - 217 = 40 ticks. level is the upper row of the black band,
// which takes the place of the two topmost rows left standing.
void ErosionTest::landIsCutDownRowByRow_data() {
    QTest::addColumn<Land>("land");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("level");
    QTest::addColumn<Pixels>("pixels");

    // Rows 237 to 246 become sky, the band lies at rows 247 and 248.
    QTest::newRow("flat surface at 237")
        << Land::RaisedDeposit << 10 << 247
        << Pixels{{100, 236, sky}, {100, 237, sky},   {0, 246, sky},      {356, 246, sky},
                  {0, 247, black}, {356, 248, black}, {100, 249, entry8}, {100, 252, entry7}};
    // The second cut removes the first band in its first two ticks.
    QTest::newRow("second erosion in a row")
        << Land::ErodedOnce << 10 << 257
        << Pixels{{100, 247, sky},   {100, 248, sky},   {100, 256, sky},
                  {100, 257, black}, {100, 258, black}, {100, 259, entry7}};
    // The hill (x 100-199 from row 217) and the terrace (x 200-299 from row
    // 237) are planed off down to the lowest point, row 257; no rows are added.
    QTest::newRow("relief 217/257")
        << Land::RaisedRelief << 40 << 257
        << Pixels{{150, 217, sky},   {150, 218, sky}, {150, 256, sky}, {250, 240, sky},
                  {50, 240, sky},    {0, 256, sky},   {356, 256, sky}, {50, 257, black},
                  {150, 258, black}, {150, 259, rock}};
}

void ErosionTest::landIsCutDownRowByRow() {
    QFETCH(Land, land);
    QFETCH(int, ticks);
    QFETCH(int, level);
    QFETCH(Pixels, pixels);

    Rig rig;
    if (land == Land::RaisedRelief) {
        rig.simulation.start();
        test::drawRelief(rig);
        rig.simulation.perform(EventCode::Uplift);
    } else {
        raiseDeposit(rig);
    }
    if (land == Land::ErodedOnce)
        rig.simulation.perform(EventCode::Erosion);
    // Set to something other than zero so that the reset by the erosion can be seen.
    rig.state().faultRun = 1;
    rig.state().foldRun = 1;
    rig.simulation.toggleSound();
    rig.effects.clear();
    // A copy from before the cut. The layer count has to come out the same, since erosion takes
    // away rows but no numbers.
    const SectionState before = rig.state();

    QCOMPARE(rig.simulation.perform(EventCode::Erosion), ticks);

    QCOMPARE(rig.state().surfaceTop, level);
    QCOMPARE(rig.state().surfaceBottom, level);
    QCOMPARE(rig.state().layerCount, before.layerCount);
    QCOMPARE(rig.state().mediumColour, sky);
    QCOMPARE(rig.state().onLand, 1);
    QCOMPARE(rig.state().faultRun, 0);
    QCOMPARE(rig.state().foldRun, 0);
    QCOMPARE(rig.effects.count(u"back.wav"_s), ticks);
    QCOMPARE(rig.effects.sounds.size(), ticks);
    const QString wrongPixel = test::checkPixels(rig.surface(), pixels);
    QVERIFY2(wrongPixel.isEmpty(), qPrintable(wrongPixel));
    QVERIFY(rig.simulation.operation(EventCode::Erosion).atRest());
    QVERIFY(rig.lesson().buttonsEnabled());
}

// Between the command and the last tick the levels describe the cut still to
// be made; after tick k rows T to T + k - 1 are sky and row T + k is black.
void ErosionTest::blackBandTravelsDownAheadOfTheCut() {
    Rig rig;
    raiseDeposit(rig);
    rig.simulation.command(EventCode::Erosion);
    // The command puts the target into surfaceBottom at once, 237 + 10 = 247. surfaceTop keeps the
    // old level while the cut runs, unlike in a deposition, where it moves with the rows.
    QCOMPARE(rig.state().surfaceTop, 237);
    QCOMPARE(rig.state().surfaceBottom, 247);
    QCOMPARE(toQString(rig.lesson().pastEvents().lines().back()), u"  4：しん食"_s);
    QCOMPARE(toQString(rig.lesson().explanation()),
             u"地上にでると、雨、洪水などの流水で削られます。"_s);

    // With T = 237 and k = 3, rows 237 to 239 are sky and row 240 is black. Row 241 still shows
    // its layer, so midway the band is one row deep; at the end it has two, 247 and 248.
    for (int i = 0; i < 3; ++i)
        rig.simulation.tick(TimerId::Erosion);
    const QString wrongPixel = test::checkPixels(rig.surface(), {{100, 237, sky},
                                                                 {100, 239, sky},
                                                                 {100, 240, black},
                                                                 {100, 241, entry8},
                                                                 {100, 247, entry8}});
    QVERIFY2(wrongPixel.isEmpty(), qPrintable(wrongPixel));
    QVERIFY(rig.lesson().timers().running(TimerId::Creature));
    QCOMPARE(rig.state().surfaceTop, 237);
    QCOMPARE(rig.simulation.runToEnd(TimerId::Erosion), 7);
}

// After the section has sunk again, new layers lie above the black band.
void ErosionTest::laterDepositsRestOnTheErosionSurface() {
    Rig rig;
    raiseDeposit(rig);
    rig.simulation.perform(EventCode::Erosion);
    // Deposition is refused on land, so the section has to sink first. The new layers then begin
    // at row 246, straight above the band, and reach 247 - 45 = 202.
    rig.simulation.perform(EventCode::Subsidence);
    QCOMPARE(rig.simulation.perform(EventCode::Deposition), 45);
    QCOMPARE(rig.state().surfaceTop, 202);
    // 5 layers from START and 3 from each deposition; the rows cut away in between take nothing
    // off the count. Layer 11 fills rows 216 to 202.
    QCOMPARE(rig.state().layerCount, 11);
    const QString wrongPixel = test::checkPixels(rig.surface(), {{100, 201, seaWater},
                                                                 {100, 202, rgb(255, 255, 160)},
                                                                 {100, 246, entry9},
                                                                 {100, 247, black},
                                                                 {100, 248, black},
                                                                 {100, 249, entry8}});
    QVERIFY2(wrongPixel.isEmpty(), qPrintable(wrongPixel));
}

void ErosionTest::surfaceBelowTheBottomRowStillEndsEveryAnimation_data() {
    QTest::addColumn<Deep>("deep");
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<int>("level");
    QTest::addColumn<Pixels>("pixels");

    // The refusals allow this order for a section that starts on land. From row 362 the level goes
    // to 372 with the first cut, stays there while the section sinks, rises to 372 - 45 = 327 with
    // the deposit and ends at 337 after the last cut.
    const Codes cycle{EventCode::Erosion, EventCode::Subsidence, EventCode::Deposition,
                      EventCode::Uplift, EventCode::Erosion};
    // The first deposited layer lies wholly below the picture.
    QTest::newRow("eroded to row 362")
        << Deep::ErodedTo362 << cycle << QList<int>{10, 373, 45, 327, 10} << 337
        << Pixels{{100, 336, sky},    {100, 337, black},  {100, 338, black},
                  {100, 339, entry8}, {100, 342, entry7}, {100, 356, entry7}};
    // The first cut goes to 366, so the lowest new layer covers rows 365 to 351 and shows only
    // from 351 to 356. The deposit reaches 321 and the last cut 331.
    QTest::newRow("at the bottom row 356")
        << Deep::AtRow356 << cycle << QList<int>{10, 367, 45, 321, 10} << 331
        << Pixels{{100, 330, sky},    {100, 331, black},  {100, 333, entry8},
                  {100, 350, entry7}, {100, 351, entry6}, {100, 356, entry6}};
    // This section starts under the sea and has to be raised before it can be cut. The erosion
    // takes 370 - 350 = 20 ticks down to row 370, and the deposit on it reaches 370 - 45 = 325.
    QTest::newRow("relief 350/370 under the sea")
        << Deep::ReliefBelowPicture
        << Codes{EventCode::Uplift, EventCode::Erosion, EventCode::Subsidence,
                 EventCode::Deposition}
        << QList<int>{369, 20, 371, 45} << 325
        << Pixels{{100, 324, seaWater},
                  {100, 325, entry8},
                  {100, 340, entry7},
                  {100, 354, entry7},
                  {100, 356, entry6}};
}

// Repeated erosion takes the surface past the last row. Every animation still
// ends after its own number of ticks, and whatever falls outside is not drawn.
void ErosionTest::surfaceBelowTheBottomRowStillEndsEveryAnimation() {
    QFETCH(Deep, deep);
    QFETCH(Codes, codes);
    QFETCH(QList<int>, ticks);
    QFETCH(int, level);
    QFETCH(Pixels, pixels);

    Rig rig;
    rig.simulation.start();
    switch (deep) {
    case Deep::ErodedTo362:
        rig.simulation.perform(EventCode::Uplift);
        // Eight cuts of 10 rows from row 282 end at 362, six rows below the last row of the
        // picture.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(rig.simulation.perform(EventCode::Erosion), 10);
        QCOMPARE(rig.state().surfaceTop, 362);
        break;
    case Deep::AtRow356:
        rig.simulation.perform(EventCode::Uplift);
        // Picture and levels are set separately here and have to agree: with rows 282 to 355
        // turned to sky, row 356 is the only ground still in view.
        rig.surface().fillBox(0, 282, Surface::size - 1, 355, sky);
        rig.state().surfaceTop = 356;
        rig.state().surfaceBottom = 356;
        break;
    case Deep::ReliefBelowPicture:
        // Only the hilltops, rows 350 to 356, are in the picture.
        rig.surface().fillBox(0, 282, Surface::size - 1, 349, seaWater);
        rig.state().surfaceTop = 350;
        // The lowest point lies outside the picture, so it exists in the state alone and no pixel
        // shows it.
        rig.state().surfaceBottom = 370;
        break;
    }

    // The two lists run in parallel and need the same length. Each operation starts from what the
    // one before it left, so the test stops at the first wrong tick count.
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(rig.simulation.perform(codes[i]), ticks[i]);
    QCOMPARE(rig.state().surfaceTop, level);
    QCOMPARE(rig.state().surfaceBottom, level);
    const QString wrongPixel = test::checkPixels(rig.surface(), pixels);
    QVERIFY2(wrongPixel.isEmpty(), qPrintable(wrongPixel));
}

QTEST_GUILESS_MAIN(ErosionTest)
#include "tst_erosion.moc"
