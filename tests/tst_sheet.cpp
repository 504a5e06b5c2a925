// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// strativa-sheet, the teacher's worksheet printer: the built program is run
// as a teacher runs it, and its output is held against the program's own
// lesson driven here for the same events.
#include "bitmap_file.h"
#include "column_section.h"
#include "event_words.h"
#include "layer_colours.h"
#include "qr_code.h"
#include "random_history.h"
#include "sheet_folder.h"
#include "sheet_options.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/mount.h>
#include <sys/statvfs.h>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::sheet;

namespace {

QString stepPng(const QString& dir, int step) {
    // The number is padded with zeros to two digits, so step 2 gives step-02.png and step 13 gives
    // step-13.png.
    return QDir(dir).filePath(u"step-%1.png"_s.arg(step, 2, 10, QChar(u'0')));
}

// Gives the text of a single page by passing the same number as first and last page; the final "-"
// sends the text to standard output. A page past the end yields an empty string, which the class
// set test uses to show that there is no fifth page.
QString pdfText(const QString& pdf, int page) {
    QProcess process;
    process.start(u"pdftotext"_s,
                  {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), pdf, u"-"_s});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Turns a space-separated row of a test table into event codes. The words must be known, because
// the optional is dereferenced unchecked. A step back has the code None and would be added as
// such, so rows with steps back are replayed word by word in
// replayedStepsAreTheProgramsOwnSnapshots instead.
QList<EventCode> codes(const QString& words) {
    QList<EventCode> list;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts))
        list.append(actionForWord(word)->code);
    return list;
}

// An order as the marking page prints it: "②堆積 ③隆起", numbered as the
// pupil's blanks.
QString markingOrder(const QList<EventCode>& events) {
    QStringList steps;
    for (EventCode code : events)
        steps.append(QChar(char16_t(u'②' + steps.size())) + captionOf(code));
    return steps.join(u' ');
}

// The orders (or that there is no other) the marking page's text gives under
// number n.
QStringList markingBlock(const QString& page, qsizetype n) {
    const qsizetype start = page.indexOf(u"No. %1\n"_s.arg(n));
    if (start < 0)
        return {};
    const qsizetype end = page.indexOf(u"No. %1\n"_s.arg(n + 1), start);
    QStringList orders;
    for (const QString& line : page.mid(start, end < 0 ? -1 : end - start).split(u'\n')) {
        if (line.startsWith(u'②') || line == u"（ほかの正解なし）"_s)
            orders.append(line);
    }
    return orders;
}

// The folder's entries, hidden ones included.
QStringList entries(const QString& dir) {
    // The names come back sorted, so they can be compared with a literal list. Hidden and system
    // entries count too, so that a leftover working file or a broken link also makes a comparison
    // fail.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

} // namespace

class SheetTest : public QObject {
    Q_OBJECT
private slots:
    void everyFormOfAnEventsNameIsRead_data();
    void everyFormOfAnEventsNameIsRead();
    void replayedStepsAreTheProgramsOwnSnapshots_data();
    void replayedStepsAreTheProgramsOwnSnapshots();
    void refusedEventIsReportedLineByLine();
    void refusedEventCanBeLeftOut();
    void scaledPicturesRepeatEachPixel();
    void columnOfAFreshDepositionHasFifteenRowLayers();
    void columnStartsAtTheFirstRockFromTheTop();
    void coloursAreNamedByWhatLaidThem_data();
    void coloursAreNamedByWhatLaidThem();
    void blackRunsAreNamedLines_data();
    void blackRunsAreNamedLines();
    void visibilityRules_data();
    void visibilityRules();
    void randomHistoriesAreAcceptedInFull();
    void aSeedKeepsItsRandomHistory_data();
    void aSeedKeepsItsRandomHistory();
    void sameSeedGivesTheSameFiles();
    void worksheetHasThePupilsPageAndTheKey();
    void keyMarksTheStepsThatMaySwap();
    void keyKeepsStepsWholeAndHeightsOfTheScale();
    void badRequestsNameTheProblemAndWriteNothing_data();
    void badRequestsNameTheProblemAndWriteNothing();
    void anEarlierSheetIsReplacedButOtherFilesAreKept();
    void classSetSheetsAreFairAndTheirKeysComplete();
    void monoKindsStayApartInGrey();
    void pupilPageReadsAsATextbookPage_data();
    void lookAlikeColoursArePartedByALine();
    void pupilPageReadsAsATextbookPage();
    void pupilPageKeepsItsPartsApart_data();
    void pupilPageKeepsItsPartsApart();
    void markingPageKeepsEveryOrderWhole();
    void sameSeedGivesTheSameClassSet();
    void outputFolderIsTouchedOnlyWhereASheetWrote_data();
    void outputFolderIsTouchedOnlyWhereASheetWrote();
    void fileAddedWhileWritingIsKept();
    void folderNameThatIsNotUtf8IsRefused();
    void fullDiskKeepsTheEarlierSet_data();
    void fullDiskKeepsTheEarlierSet();
    void diskFullAtABookletsFirstByteIsNamed();
    void failedSyncKeepsTheEarlierSet_data();
    void failedSyncKeepsTheEarlierSet();
    void killedAtARenameLeavesOneWholeSet_data();
    void killedAtARenameLeavesOneWholeSet();
    void terminationAtTheSwitchLeavesTheWholeNewSet();
    void killedBetweenTwoRenamesLosesNoSet();
    void secondRunIntoTheSameFolderRefuses();
    void terminationWhileWritingLeavesTheEarlierSet_data();
    void terminationWhileWritingLeavesTheEarlierSet();
};

// The short word, the English alias in any case, the list's text and the
// button's caption all name the event; the short word is what is printed.
void SheetTest::everyFormOfAnEventsNameIsRead_data() {
    using enum EventCode;
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::addColumn<EventCode>("code");
    QTest::addColumn<QString>("printed");
    QTest::newRow("short word") << u"しん食"_s << true << Erosion << u"しん食"_s;
    QTest::newRow("alias") << u"deposition"_s << true << Deposition << u"堆積"_s;
    QTest::newRow("alias in capitals") << u"ASH"_s << true << VolcanicAsh << u"火山灰"_s;
    QTest::newRow("button caption")
        << u"火山活動（火山灰）"_s << true << VolcanicAsh << u"火山灰"_s;
    QTest::newRow("list text") << u"溶岩進入"_s << true << LavaIntrusion << u"溶岩"_s;
    // A step back is a known word whose code is None, and an unknown word has None in its row too.
    // That is why the table needs the column "known" beside the code.
    QTest::newRow("step back caption") << u"１つ前にもどる"_s << true << None << u"もどる"_s;
    QTest::newRow("step back alias") << u"Back"_s << true << None << u"もどる"_s;
    QTest::newRow("English name is not an alias")
        << u"volcanic ash"_s << false << None << QString();
    QTest::newRow("part of a caption") << u"火山活動"_s << false << None << QString();
}

void SheetTest::everyFormOfAnEventsNameIsRead() {
    QFETCH(QString, word);
    QFETCH(bool, known);
    QFETCH(EventCode, code);
    QFETCH(QString, printed);
    const auto action = actionForWord(word);
    QCOMPARE(action.has_value(), known);
    // An unknown word leaves the optional empty, so the checks below must not be reached.
    if (!known)
        return;
    QCOMPARE(action->code, code);
    // The action keeps the word as it was typed, while captionOf gives the printed form: "ASH"
    // stays "ASH" here but is printed as 火山灰.
    QCOMPARE(action->word, word);
    QCOMPARE(captionOf(code), printed);
}

// The sheet's PNG of every step equals the snapshot the program's lesson
// saved for it, and its list equals the program's list.
void SheetTest::replayedStepsAreTheProgramsOwnSnapshots_data() {
    QTest::addColumn<QString>("words");
    QTest::newRow("flat and uneven deposition, land and sea")
        << u"堆積 隆起 しん食 断層 沈降 堆積 火山灰 堆積"_s;
    QTest::newRow("fold, ash, lava, English words")
        << u"fold ash lava uplift erosion subsidence deposition"_s;
    // Counting START as step 1 and taking one step off for a step back, this row rises to 3, drops
    // to 2, rises to 5, drops to 3 and ends at step 4. Later events thus reuse step numbers whose
    // first pictures were undone.
    QTest::newRow("steps back in between")
        << u"堆積 断層 もどる しゅう曲 隆起 しん食 もどる back 火山灰"_s;
}

void SheetTest::replayedStepsAreTheProgramsOwnSnapshots() {
    QFETCH(QString, words);
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    const test::ProgramRun run = test::runSheet(words.split(u' ') + QStringList{u"--out"_s, dir});
    QCOMPARE(run.exitCode, 0);

    test::Rig rig;
    rig.simulation.start();
    for (const QString& word : words.split(u' ')) {
        const Action action = *actionForWord(word);
        if (action.isStepBack())
            rig.simulation.stepBack();
        else
            QVERIFY(rig.simulation.perform(action.code) > 0);
    }
    const int steps = rig.lesson().stepCount();
    QCOMPARE(test::fileBytes(QDir(dir).filePath(u"list.txt"_s)),
             (toQStringList(rig.lesson().pastEvents().lines()).join(u'\n') + u'\n').toUtf8());
    QVERIFY(!QFile::exists(stepPng(dir, steps + 1)));
    const QSize size(Surface::size, Surface::size);
    QVERIFY(rig.lesson().snapshots().waitForWrites());
    for (int n = 1; n <= steps; ++n) {
        const auto snapshot =
            readBitmap(rig.lesson().snapshots().path(n), {size.width(), size.height()});
        QVERIFY2(snapshot.has_value(), qPrintable(u"snapshot %1"_s.arg(n)));
        const QImage png(stepPng(dir, n));
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), toQImage(*snapshot));
    }
}

void SheetTest::refusedEventIsReportedLineByLine() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    const test::ProgramRun run = test::runSheet({u"断層"_s, u"断層"_s, u"断層"_s, u"--out"_s, dir});
    QCOMPARE(run.exitCode, 3);
    const QStringList lines = run.err.split(u'\n');
    const qsizetype at = lines.indexOf(u"    これ以上断層を実行すると、エラーします。"_s);
    QVERIFY2(at > 0, qPrintable(run.err));
    QVERIFY(lines[at - 1].contains(u"event 3 (断層)"_s));
    QCOMPARE(lines[at + 1], u"    　　堆積、浸食、火山活動（火山灰）"_s);
    QCOMPARE(lines[at + 2], u"    のどれかを実行すると、できるようになります。"_s);
    QVERIFY(run.err.contains(u"nothing was written"_s));
    QCOMPARE(entries(out.path()), QStringList());
}

// As in the program, where the pupil closes the box and goes on; a step back
// at step 1 and any press after the lesson's end are reported the same way.
void SheetTest::refusedEventCanBeLeftOut() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    QStringList words{u"もどる"_s, u"沈降"_s};
    for (int i = 0; i < 15; ++i)
        words << u"溶岩"_s;
    const test::ProgramRun run =
        test::runSheet(words + QStringList{u"--on-refusal=continue"_s, u"--out"_s, dir});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.contains(u"event 1 (もどる)"_s));
    QVERIFY(run.err.contains(
        u"event 2 (沈降) was not carried out:\n    すでに沈降して、海中になっています"_s));
    QVERIFY(run.err.contains(
        u"event 17 (溶岩) was not carried out:\n    おしまい。STARTしなおして下さい。"_s));
    QCOMPARE(test::fileBytes(QDir(dir).filePath(u"list.txt"_s)).count('\n'), 15);
}

void SheetTest::scaledPicturesRepeatEachPixel() {
    QTemporaryDir out;
    const QString plain = out.filePath(u"plain"_s);
    const QString big = out.filePath(u"big"_s);
    QCOMPARE(test::runSheet({u"しゅう曲"_s, u"--out"_s, plain}).exitCode, 0);
    QCOMPARE(test::runSheet({u"しゅう曲"_s, u"--scale"_s, u"3"_s, u"--out"_s, big}).exitCode, 0);
    const QImage small = QImage(stepPng(plain, 2)).convertToFormat(QImage::Format_RGB32);
    const QImage large = QImage(stepPng(big, 2)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(small.size(), QSize(357, 357));
    QCOMPARE(large.size(), QSize(1071, 1071));
    for (int y = 0; y < large.height(); y += 7) {
        for (int x = 0; x < large.width(); x += 5)
            QCOMPARE(large.pixel(x, y), small.pixel(x / 3, y / 3));
    }
}

// START and one deposition: eight layers of 15 rows from row 237 down.
void SheetTest::columnOfAFreshDepositionHasFifteenRowLayers() {
    test::Rig rig;
    rig.simulation.start();
    rig.simulation.perform(EventCode::Deposition);
    // The left edge, the middle and the right edge of a picture 357 pixels wide. Flat layers must
    // give the same runs at all three.
    for (int x : {0, 178, 356}) {
        const QList<sheet::Run> runs = columnRuns(toQImage(rig.surface().image()), x);
        QCOMPARE(runs.size(), 8);
        // Eight layers of 15 rows take 120 of the 357 rows, so the topmost begins at 357 - 120 =
        // 237.
        QCOMPARE(runs.first().top, 237);
        for (int i = 0; i < runs.size(); ++i) {
            QCOMPARE(runs[i].rows, 15);
            // Runs are listed from the top but layers are numbered from the bottom: run 0 is layer
            // 8, the newest, and run 7 is layer 1.
            QCOMPARE(runs[i].colour, rig.lesson().colours().layer(8 - i));
            QCOMPARE(kindOf(runs[i].colour), RockKind::Layer);
        }
    }
}

// Rows 0-2 sky, 3-4 rock A, 5 sea water caught in the rock, 6 rock A:
// the column starts at row 3 and keeps the water as a run of its own.
void SheetTest::columnStartsAtTheFirstRockFromTheTop() {
    QImage picture(1, 7, QImage::Format_RGB32);
    const QRgb rock = rgb(255, 0, 0);
    const QList<QRgb> rows{sky, sky, sky, rock, rock, seaWater, rock};
    for (int y = 0; y < rows.size(); ++y)
        picture.setPixel(0, y, rows[y]);
    // A run holds its top row, its number of rows and its colour. The water splits the rock into
    // two runs of the same colour, which must not be joined.
    const QList<sheet::Run> expected{{3, 2, rock}, {5, 1, seaWater}, {6, 1, rock}};
    QCOMPARE(columnRuns(picture, 0), expected);
    // The picture is one pixel wide, so x = 1 lies outside it and must give an empty list. A
    // column that is all sky, tested next, gives the same.
    QVERIFY(columnRuns(picture, 1).isEmpty());
    picture.fill(sky);
    QVERIFY(columnRuns(picture, 0).isEmpty());
}

void SheetTest::coloursAreNamedByWhatLaidThem_data() {
    QTest::addColumn<QString>("words");
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<int>("kind");
    // START's five layers of 15 rows fill rows 282 to 356, so row 270 lies in what the ash fall
    // put on top of them. The next row looks higher up, at 250, to reach the second fall.
    QTest::newRow("ash") << u"火山灰"_s << QPoint(100, 270) << int(RockKind::Ash);
    QTest::newRow("second ash, the other grey")
        << u"火山灰 火山灰"_s << QPoint(100, 250) << int(RockKind::Ash);
    QTest::newRow("lava") << u"溶岩"_s << QPoint(200, 356) << int(RockKind::Lava);
    QTest::newRow("erosion band") << u"隆起 しん食"_s << QPoint(100, 292) << int(RockKind::Black);
    QTest::newRow("filled hollow")
        << u"しゅう曲 堆積"_s << QPoint(270, 300) << int(RockKind::HollowFill);
    QTest::newRow("basement under the arch")
        << u"しゅう曲"_s << QPoint(90, 350) << int(RockKind::Basement);
}

void SheetTest::coloursAreNamedByWhatLaidThem() {
    QFETCH(QString, words);
    QFETCH(QPoint, where);
    QFETCH(int, kind);
    test::Rig rig;
    rig.simulation.start();
    for (EventCode code : codes(words))
        rig.simulation.perform(code);
    // kindOf gets nothing but the pixel's colour, so the check holds only if no two kinds share a
    // colour in these pictures. Both sides are compared as plain numbers, as the table stores
    // them.
    QCOMPARE(int(kindOf(rig.surface().pixel(where.x(), where.y()))), kind);
}

// Each black run of the column, from the top, as the line it is drawn as.
void SheetTest::blackRunsAreNamedLines_data() {
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("x");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("erosion surface") << u"隆起 しん食"_s << 100 << QStringList{u"侵食面"_s};
    QTest::newRow("fault trace") << u"断層"_s << 150 << QStringList{u"断層"_s};
    QTest::newRow("erosion surface bent by a fold")
        << u"隆起 しん食 沈降 堆積 しゅう曲"_s << 100 << QStringList{u"侵食面"_s};
    // At x = 150 the column meets the erosion surface first and the fault below it, so the
    // expected names stand in that order.
    QTest::newRow("fault through an erosion surface")
        << u"隆起 しん食 沈降 堆積 断層"_s << 150 << QStringList{u"侵食面"_s, u"断層"_s};
}

// Collects the names of the black runs from top to bottom and compares the whole list. A line
// reported twice, missed or out of order fails just as a wrong name does.
void SheetTest::blackRunsAreNamedLines() {
    QFETCH(QString, words);
    QFETCH(int, x);
    QFETCH(QStringList, lines);
    test::Rig rig;
    rig.simulation.start();
    QVERIFY(test::performAll(rig.simulation, codes(words)));
    const QImage picture = toQImage(rig.lesson().surface().image());
    QStringList found;
    for (const Run& run : columnRuns(picture, x)) {
        // The colour says no more than that the run is black, which is true of erosion surfaces
        // and faults alike. lineOf is therefore given the picture and the column as well as the
        // run.
        if (kindOf(run.colour) == RockKind::Black)
            found.append(lineName(lineOf(picture, x, run)));
    }
    QCOMPARE(found, lines);
}

// Rows: the events after START, then whether the last one may follow the
// others without hiding an event or being hidden.
void SheetTest::visibilityRules_data() {
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("allowed");
    // Nothing is laid or cut between the uplift and the subsidence, so the second undoes the first
    // and neither can be read from the section. The allowed row after it puts an erosion in
    // between.
    QTest::newRow("land and back with no trace") << u"隆起 沈降"_s << false;
    QTest::newRow("erosion marks the land") << u"隆起 しん食 沈降"_s << true;
    QTest::newRow("sea and back with no trace") << u"隆起 しん食 沈降 隆起"_s << false;
    QTest::newRow("deposition marks the sea") << u"隆起 しん食 沈降 堆積 隆起"_s << true;
    QTest::newRow("erosion cuts the band before") << u"隆起 しん食 しん食"_s << false;
    QTest::newRow("erosion after new layers") << u"隆起 しん食 沈降 堆積 隆起 しん食"_s << true;
    QTest::newRow("fault on the same trace") << u"断層 隆起 断層"_s << false;
    QTest::newRow("fault after ash") << u"断層 火山灰 断層"_s << true;
    QTest::newRow("fold on a fold") << u"しゅう曲 溶岩 しゅう曲"_s << false;
    QTest::newRow("fold after a fault") << u"しゅう曲 断層 しゅう曲"_s << true;
    QTest::newRow("lava over lava") << u"溶岩 堆積 溶岩"_s << false;
    QTest::newRow("lava after a fold") << u"溶岩 しゅう曲 溶岩"_s << true;
    QTest::newRow("deposition always") << u"堆積 堆積"_s << true;
}

void SheetTest::visibilityRules() {
    QFETCH(QString, words);
    QFETCH(bool, allowed);
    QList<EventCode> past = codes(words);
    const EventCode next = past.takeLast();
    QCOMPARE(keepsEveryEventVisible({past.begin(), past.end()}, next), allowed);
}

// The steps come from the lesson that played the drawn history; they must be
// what the program shows for the same events.
void SheetTest::randomHistoriesAreAcceptedInFull() {
    for (quint64 seed = 1; seed <= 12; ++seed) {
        const auto history = randomHistory(maxRandomEvents, seed, deliveredDataDir());
        QVERIFY(history.has_value());
        QCOMPARE(history->events.size(), maxRandomEvents);
        // START has a step but is no event, so there is one step more than there are events, and
        // event i belongs to steps[i + 1].
        QCOMPARE(history->steps.size(), maxRandomEvents + 1);
        test::Rig rig;
        rig.simulation.start();
        for (qsizetype i = 0; i < history->events.size(); ++i) {
            // Asked before each event: the lesson must still accept a press, so that the history
            // does not run past the lesson's end.
            QVERIFY(rig.lesson().buttonsEnabled());
            QVERIFY(rig.simulation.perform(history->events[i]) > 0);
            const Step& step = history->steps[i + 1];
            QCOMPARE(step.code, history->events[i]);
            QCOMPARE(step.picture, toQImage(rig.lesson().surface().image()));
            QCOMPARE(step.listLine, toQString(rig.lesson().pastEvents().lines().back()));
        }
        // An empty list of cautions shows that the rig raised no refusal on the way.
        QCOMPARE(rig.effects.cautions, QStringList());
    }
    // The number of events must lie between 1 and maxRandomEvents; one below and one above both
    // give no history.
    QVERIFY(!randomHistory(0, 1, deliveredDataDir()));
    QVERIFY(!randomHistory(maxRandomEvents + 1, 1, deliveredDataDir()));
}

// A teacher may give a seed to a colleague: the drawer, shared with the
// levels' exercises, must go on drawing the same history from it.
void SheetTest::aSeedKeepsItsRandomHistory_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QString>("words");
    QTest::newRow("1 event") << 1 << quint64(1) << u"断層"_s;
    QTest::newRow("3 events") << 3 << quint64(1) << u"断層 しゅう曲 堆積"_s;
    QTest::newRow("14 events") << 14 << quint64(20)
                               << u"溶岩 しゅう曲 隆起 溶岩 断層 しゅう曲 断層 火山灰 火山灰 "
                                  u"火山灰 溶岩 しん食 火山灰 火山灰"_s;
}

void SheetTest::aSeedKeepsItsRandomHistory() {
    QFETCH(int, count);
    QFETCH(quint64, seed);
    QFETCH(QString, words);
    const auto history = randomHistory(count, seed, deliveredDataDir());
    QVERIFY(history.has_value());
    QCOMPARE(history->events, codes(words));
}

// With SOURCE_DATE_EPOCH even the PDF's date stamp is fixed.
void SheetTest::sameSeedGivesTheSameFiles() {
    QTemporaryDir out;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"SOURCE_DATE_EPOCH"_s, u"1700000000"_s);
    QStringList lists;
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s}) {
        const QString seed = name == u"c"_s ? u"12"_s : u"11"_s;
        const test::ProgramRun run =
            test::runSheet({u"--random"_s, u"12"_s, u"--seed"_s, seed, u"--column"_s, u"60,300"_s,
                            u"--out"_s, out.filePath(name)},
                           environment);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith(u"seed "_s + seed + u": "_s));
        lists.append(
            QString::fromUtf8(test::fileBytes(QDir(out.filePath(name)).filePath(u"list.txt"_s))));
    }
    const QStringList files = entries(out.filePath(u"a"_s));
    QCOMPARE(files.size(), 13 + 2);
    QCOMPARE(entries(out.filePath(u"b"_s)), files);
    for (const QString& file : files) {
        QCOMPARE(test::fileBytes(QDir(out.filePath(u"b"_s)).filePath(file)),
                 test::fileBytes(QDir(out.filePath(u"a"_s)).filePath(file)));
    }
    QVERIFY(lists[2] != lists[0]);
}

void SheetTest::worksheetHasThePupilsPageAndTheKey() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    const test::ProgramRun run = test::runSheet(
        {u"堆積"_s, u"隆起"_s, u"しん食"_s, u"--column"_s, u"100,250"_s, u"--out"_s, dir});
    QCOMPARE(run.exitCode, 0);
    const QString pdf = QDir(dir).filePath(u"sheet.pdf"_s);
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    info.waitForFinished(60000);
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(infoText.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)), qPrintable(infoText));
    QVERIFY(infoText.contains(u"A4"_s));

    const QString pupil = pdfText(pdf, 1);
    QVERIFY(pupil.contains(u"この地層ができるまでに何が起きたか"_s));
    QVERIFY(pupil.contains(u"柱状図"_s));
    QVERIFY(pupil.contains(u"x=100"_s));
    QVERIFY(pupil.contains(u"堆積した地層"_s));
    QVERIFY(pupil.contains(u"侵食面"_s));
    QVERIFY(pupil.contains(u"\n4\n"_s));
    QVERIFY(!pupil.contains(u"\n5\n"_s));
    QVERIFY(!pupil.contains(u"地上にでると"_s));

    const QString key = pdfText(pdf, 2).remove(u'\n');
    QVERIFY(key.contains(u"こたえ"_s));
    for (const QString& line : {u"1：堆積"_s, u"2：堆積"_s, u"3：隆起"_s, u"4：しん食"_s})
        QVERIFY2(key.contains(line), qPrintable(line));
    QVERIFY(key.contains(u"海水面が下がり地上にでてきました。"_s));
    QVERIFY(key.contains(u"地上にでると、雨、洪水などの流水で削られます。"_s));
}

// The key of a long history, whose order and correlation take two lines
// each: a line goes on over the next only between two steps, and the ash
// beds to be joined are named in the heights of the pupil's scale.
void SheetTest::keyKeepsStepsWholeAndHeightsOfTheScale() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    const QStringList events{u"堆積"_s,   u"隆起"_s,   u"しん食"_s,   u"沈降"_s,  u"堆積"_s,
                             u"断層"_s,   u"火山灰"_s, u"しゅう曲"_s, u"堆積"_s,  u"隆起"_s,
                             u"しん食"_s, u"溶岩"_s,   u"沈降"_s,     u"火山灰"_s};
    QCOMPARE(
        test::runSheet(events + QStringList{u"--column"_s, u"20,120,220,340"_s, u"--out"_s, dir})
            .exitCode,
        0);
    const QString key = pdfText(QDir(dir).filePath(u"sheet.pdf"_s), 2);
    const QString order = key.section(u"こたえ："_s, 1).section(u"入れかえ"_s, 0, 0);
    QVERIFY2(order.count(u'\n') >= 2, qPrintable(order));
    for (qsizetype i = 0; i < events.size(); ++i)
        QVERIFY2(order.contains(u"%1 %2"_s.arg(i + 2).arg(events[i])), qPrintable(order));

    const QImage last(stepPng(dir, int(events.size()) + 1));
    QStringList beds;
    for (const Run& run : columnRuns(last, 20)) {
        if (kindOf(run.colour) == RockKind::Ash)
            beds.append(u"高さ %1〜%2 点"_s.arg(last.height() - run.top - run.rows)
                            .arg(last.height() - run.top));
    }
    QCOMPARE(beds.size(), 2);
    const QString correlation = key.section(u"地層の対比"_s, 1);
    QVERIFY2(correlation.contains(u"A の上から1番目（"_s + beds[0]), qPrintable(correlation));
    QVERIFY2(correlation.contains(u"A の上から2番目（"_s + beds[1]), qPrintable(correlation));
    QVERIFY(!key.contains(u"点目"_s));
}

// Here an ash fall and the uplift after it, and a subsidence and the lava
// after it, leave the same final section in either order; the deposition
// before them does not. The pupil is told only when the teacher asks.
void SheetTest::keyMarksTheStepsThatMaySwap() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    QCOMPARE(test::runSheet({u"堆積"_s, u"火山灰"_s, u"隆起"_s, u"しん食"_s, u"沈降"_s, u"溶岩"_s,
                             u"--out"_s, dir})
                 .exitCode,
             0);
    const QString key = pdfText(QDir(dir).filePath(u"sheet.pdf"_s), 2).remove(u'\n');
    QVERIFY2(key.contains(u"3 と 4、6 と 7"_s), qPrintable(key));
    QVERIFY(key.contains(u"3：火山灰（入れかえ可）"_s));
    QVERIFY(key.contains(u"4：隆起（入れかえ可）"_s));
    QVERIFY(key.contains(u"7：溶岩進入（入れかえ可）"_s));
    QVERIFY(!key.contains(u"2：堆積（入れかえ可）"_s));
    QVERIFY(!key.contains(u"5：しん食（入れかえ可）"_s));
    QVERIFY(!pdfText(QDir(dir).filePath(u"sheet.pdf"_s), 1).contains(u"入れかえ"_s));

    QCOMPARE(test::runSheet({u"堆積"_s, u"火山灰"_s, u"隆起"_s, u"しん食"_s, u"沈降"_s, u"溶岩"_s,
                             u"--note-swaps"_s, u"--out"_s, dir})
                 .exitCode,
             0);
    QVERIFY(pdfText(QDir(dir).filePath(u"sheet.pdf"_s), 1)
                .remove(u'\n')
                .contains(u"どちらの順に書いてもかまいません"_s));
}

// Every bad request is refused with status 2 before anything is written:
// the folder beside the target keeps exactly what it held.
void SheetTest::badRequestsNameTheProblemAndWriteNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    // An empty epoch means that the row leaves SOURCE_DATE_EPOCH alone. The target is relative to
    // the temporary folder, and "named" is a piece of text the error message must contain.
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("named");
    const QString sheet = u"sheet"_s;
    const QStringList one{u"堆積"_s};
    // A valid request for a generated sheet, so that rows built on it fail because of the option
    // added to it. The list "one" does the same for requests made of words.
    const QStringList level{u"--level"_s, u"1"_s};
    QTest::newRow("unknown word") << QStringList{u"堆積"_s, u"たいせき"_s} << QString() << sheet
                                  << u"たいせき"_s;
    QTest::newRow("unknown option")
        << (one + QStringList{u"--colour"_s}) << QString() << sheet << u"colour"_s;
    QTest::newRow("scale not a number")
        << (one + QStringList{u"--scale"_s, u"x2"_s}) << QString() << sheet << u"--scale"_s;
    // The picture is 357 pixels wide, so its columns are 0 to 356 and 357 is the first one
    // outside.
    QTest::newRow("column off the picture")
        << (one + QStringList{u"--column"_s, u"357"_s}) << QString() << sheet << u"357"_s;
    QTest::newRow("too many columns") << (one + QStringList{u"--column"_s, u"1,2,3,4,5"_s})
                                      << QString() << sheet << u"at most 4"_s;
    QTest::newRow("empty column entry") << (one + QStringList{u"--column"_s, u"60,,180"_s})
                                        << QString() << sheet << u"empty entry"_s;
    QTest::newRow("trailing comma")
        << (one + QStringList{u"--column"_s, u"60,"_s}) << QString() << sheet << u"empty entry"_s;
    QTest::newRow("words and random")
        << (one + QStringList{u"--random"_s, u"3"_s}) << QString() << sheet << u"not both"_s;
    QTest::newRow("words and level") << (one + level) << QString() << sheet << u"not both"_s;
    QTest::newRow("seed alone") << (one + QStringList{u"--seed"_s, u"3"_s}) << QString() << sheet
                                << u"--seed"_s;
    QTest::newRow("level 0") << QStringList{u"--level"_s, u"0"_s} << QString() << sheet
                             << u"--level is 1, 2 or 3"_s;
    QTest::newRow("level 4") << QStringList{u"--level"_s, u"4"_s} << QString() << sheet
                             << u"--level is 1, 2 or 3"_s;
    QTest::newRow("class 0") << (level + QStringList{u"--class"_s, u"0"_s}) << QString() << sheet
                             << u"--class needs"_s;
    QTest::newRow("class over 200")
        << (level + QStringList{u"--class"_s, u"201"_s}) << QString() << sheet << u"1 to 200"_s;
    QTest::newRow("class without level")
        << QStringList{u"--class"_s, u"3"_s} << QString() << sheet << u"goes with --level"_s;
    QTest::newRow("seed not a number")
        << (level + QStringList{u"--seed"_s, u"7a"_s}) << QString() << sheet << u"7a"_s;
    QTest::newRow("negative seed")
        << (level + QStringList{u"--seed"_s, u"-7"_s}) << QString() << sheet << u"-7"_s;
    // The number is 2 to the power 53. A double, the usual form of a JSON number, cannot tell it
    // from the next integer up, so a larger seed could be read back changed.
    QTest::newRow("seed JSON cannot keep")
        << (level + QStringList{u"--seed"_s, u"9007199254740992"_s}) << QString() << sheet
        << u"at most"_s;
    QTest::newRow("date stamp not a number")
        << one << u"yesterday"_s << sheet << u"SOURCE_DATE_EPOCH"_s;
    QTest::newRow("negative date stamp") << one << u"-1"_s << sheet << u"SOURCE_DATE_EPOCH"_s;
    // This second is the first of the year 10000 in UTC; one less is still in 9999.
    QTest::newRow("date stamp past year 9999")
        << one << u"253402300800"_s << sheet << u"SOURCE_DATE_EPOCH"_s;
    QTest::newRow("output below a file")
        << one << QString() << u"file/sheet"_s << u"is not a folder"_s;
    QTest::newRow("output is a file") << one << QString() << u"file"_s << u"is not a folder"_s;
}

void SheetTest::badRequestsNameTheProblemAndWriteNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, epoch);
    QFETCH(QString, target);
    QFETCH(QString, named);
    QTemporaryDir out;
    QFile blocker(out.filePath(u"file"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!epoch.isEmpty())
        environment.insert(u"SOURCE_DATE_EPOCH"_s, epoch);
    const test::ProgramRun run =
        test::runSheet(arguments + QStringList{u"--out"_s, out.filePath(target)}, environment);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(named), qPrintable(run.err));
    QCOMPARE(entries(out.path()), QStringList{u"file"_s});
    QCOMPARE(QFileInfo(out.filePath(u"file"_s)).size(), 0);
}

void SheetTest::anEarlierSheetIsReplacedButOtherFilesAreKept() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    QCOMPARE(test::runSheet({u"堆積"_s, u"堆積"_s, u"--out"_s, dir}).exitCode, 0);
    QCOMPARE(test::runSheet({u"断層"_s, u"--out"_s, dir}).exitCode, 0);
    QCOMPARE(entries(dir),
             (QStringList{u"list.txt"_s, u"sheet.pdf"_s, u"step-01.png"_s, u"step-02.png"_s}));
    QCOMPARE(entries(out.path()), QStringList{u"sheet"_s});

    QFile notes(QDir(dir).filePath(u"notes.txt"_s));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    const test::ProgramRun run = test::runSheet({u"堆積"_s, u"--out"_s, dir});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(u"holds other files"_s));
    QVERIFY(notes.exists());
    QCOMPARE(test::fileBytes(QDir(dir).filePath(u"list.txt"_s)), "  1：堆積\n  2：断層\n"_ba);
}

namespace {

// The final picture of a history played in the program's own simulation, or
// a null picture when some event is refused.

// A word of a PDF page as pdftotext places it, in points from the top left.
struct PdfWord {
    QRectF box;
    QString text;
};

QList<PdfWord> pdfWords(const QString& pdf, int page) {
    QProcess process;
    process.start(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, QString::number(page), u"-l"_s,
                                   QString::number(page), pdf, u"-"_s});
    process.waitForFinished(60000);
    static const QRegularExpression word(
        u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        u"yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    QList<PdfWord> words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5)});
    }
    return words;
}

// Whether `reading` is printed just above `word`, over its middle part.
bool readingOver(const PdfWord& reading, const PdfWord& word) {
    const double h = word.box.height();
    return reading.box.center().x() > word.box.left() &&
           reading.box.center().x() < word.box.right() &&
           reading.box.bottom() > word.box.top() - h / 2 &&
           reading.box.bottom() < word.box.top() + h / 3;
}

// The final picture of a history played in the program's own simulation, or
// a null picture when some event is refused.
QImage played(const QList<EventCode>& events) {
    test::Rig rig;
    rig.simulation.start();
    if (!test::performAll(rig.simulation, events) || !rig.effects.cautions.isEmpty())
        return {};
    return toQImage(rig.lesson().surface().image());
}

// Goes down each column and remembers whether rock has been met. A column of sky, rock, sea is a
// hit at the sea, while sky, sea, rock is not, since nothing open follows the rock.
bool openSpaceUnderRock(const QImage& picture) {
    for (int x = 0; x < picture.width(); ++x) {
        bool rock = false;
        for (int y = 0; y < picture.height(); ++y) {
            // The alpha byte is set to opaque because qRgb gives opaque values; the comparison
            // then depends on the colour alone.
            const QRgb c = picture.pixel(x, y) | 0xff000000u;
            // Pure blue and cyan are open. Any other colour counts as rock, the black lines
            // included.
            const bool open = c == qRgb(0, 0, 255) || c == qRgb(0, 255, 255);
            if (open && rock)
                return true;
            rock = rock || !open;
        }
    }
    return false;
}

// Bodies of lava pixels that touch, diagonally too.
int lavaBodies(const QImage& picture) {
    const QRgb lava = qRgb(170, 0, 0);
    QList<bool> seen(qsizetype(picture.width()) * picture.height());
    // The flags lie row after row in one list: in a picture 357 wide, the point (2, 1) has index
    // 357 + 2 = 359. The reference lets the same function read and set a flag.
    auto visited = [&](QPoint p) -> bool& {
        return seen[qsizetype(p.y()) * picture.width() + p.x()];
    };
    int bodies = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) | 0xff000000u) != lava || visited({x, y}))
                continue;
            ++bodies;
            QList<QPoint> open{{x, y}};
            visited({x, y}) = true;
            while (!open.isEmpty()) {
                const QPoint p = open.takeLast();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        // The bounds test must come first, since a point outside the picture has
                        // no valid flag or pixel. The centre, where dx and dy are 0, is skipped
                        // because it is already visited.
                        if (picture.rect().contains(q) && !visited(q) &&
                            (picture.pixel(q) | 0xff000000u) == lava) {
                            // Marked when it is put on the list, not when it is taken off, so that
                            // a pixel with several lava neighbours is added once.
                            visited(q) = true;
                            open.append(q);
                        }
                    }
                }
            }
        }
    }
    return bodies;
}

// The default bytes mark a file as the test's own, so a later tree() shows whether it was changed.
// The file is closed when the function returns, which puts the bytes where another process can
// read them.
void writeFile(const QString& path, const QByteArray& bytes = "mine"_ba) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Everything below `dir` with its contents, links as their targets.
QMap<QString, QByteArray> tree(const QString& dir) {
    QMap<QString, QByteArray> found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString name = QDir(dir).relativeFilePath(entry.filePath());
        found.insert(name, entry.isSymLink() ? "-> "_ba + entry.symLinkTarget().toUtf8()
                           : entry.isDir()   ? "/"_ba
                                             : test::fileBytes(entry.filePath()));
    }
    return found;
}

} // namespace

// Every sheet of a class set, played again in the program's own simulation:
// no hollow under rock, no event without a trace, every intrusion its own
// body of lava, and exactly the neighbouring pairs whose swap leaves the same
// picture listed as swappable. The files agree with each other.
void SheetTest::classSetSheetsAreFairAndTheirKeysComplete() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"class"_s);
    const test::ProgramRun run = test::runSheet(
        {u"--class"_s, u"4"_s, u"--level"_s, u"2"_s, u"--seed"_s, u"5"_s, u"--out"_s, dir});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(entries(dir),
             (QStringList{u"answers.pdf"_s, u"class.json"_s, u"exercise-01.strativa"_s,
                          u"exercise-02.strativa"_s, u"exercise-03.strativa"_s,
                          u"exercise-04.strativa"_s, u"pupils.pdf"_s}));
    const QJsonObject set =
        QJsonDocument::fromJson(test::fileBytes(QDir(dir).filePath(u"class.json"_s))).object();
    QCOMPARE(set.value(u"format"_s).toString(), u"strativa-class"_s);
    QCOMPARE(set.value(u"level"_s).toInt(), 2);
    QCOMPARE(set.value(u"seed"_s).toInteger(), 5);
    const QJsonArray sheets = set.value(u"sheets"_s).toArray();
    QCOMPARE(sheets.size(), 4);
    int listed = 0;
    int unlisted = 0;
    const QString marking = pdfText(QDir(dir).filePath(u"answers.pdf"_s), 1);
    for (qsizetype n = 0; n < sheets.size(); ++n) {
        const QJsonObject sheet = sheets[n].toObject();
        QCOMPARE(sheet.value(u"number"_s).toInt(), n + 1);
        QList<EventCode> events;
        for (const QJsonValue word : sheet.value(u"events"_s).toArray())
            events.append(actionForWord(word.toString())->code);
        QVERIFY(events.size() >= 5 && events.size() <= 6);
        QSet<int> swappable;
        for (const QJsonValue pair : sheet.value(u"swappable"_s).toArray()) {
            QCOMPARE(pair.toArray().at(1).toInt(), pair.toArray().at(0).toInt() + 1);
            swappable.insert(pair.toArray().at(0).toInt());
        }

        const QImage picture = played(events);
        QVERIFY(!picture.isNull());
        QVERIFY2(!openSpaceUnderRock(picture), qPrintable(u"sheet %1"_s.arg(n + 1)));
        QVERIFY(lavaBodies(picture) >= events.count(EventCode::LavaIntrusion));
        for (qsizetype i = 0; i < events.size(); ++i) {
            QList<EventCode> without = events;
            without.removeAt(i);
            QVERIFY2(played(without) != picture,
                     qPrintable(u"sheet %1 without event %2"_s.arg(n + 1).arg(i)));
        }
        for (int i = 0; i + 1 < events.size(); ++i) {
            QList<EventCode> swapped = events;
            swapped.swapItemsAt(i, i + 1);
            const bool same = events[i] != events[i + 1] && played(swapped) == picture;
            QVERIFY2(same == swappable.contains(i),
                     qPrintable(u"sheet %1 pair %2"_s.arg(n + 1).arg(i)));
            ++(same ? listed : unlisted);
        }

        QFile file(QDir(dir).filePath(u"exercise-%1.strativa"_s.arg(n + 1, 2, 10, QChar(u'0'))));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject exercise = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(exercise.value(u"format"_s).toString(), u"strativa-exercise"_s);
        QCOMPARE(exercise.value(u"events"_s), sheet.value(u"events"_s));
        QCOMPARE(exercise.value(u"swappable"_s), sheet.value(u"swappable"_s));
        QCOMPARE(exercise.value(u"answers"_s), sheet.value(u"answers"_s));

        // The marking page lists the key and every other right order of the
        // number, in the numbers of the pupil's blanks, or says there is none.
        QStringList orders;
        for (const QJsonValue order : sheet.value(u"answers"_s).toArray()) {
            QStringList steps;
            QList<EventCode> codes;
            for (const QJsonValue word : order.toArray()) {
                steps.append(QChar(char16_t(u'②' + steps.size())) + word.toString());
                codes.append(actionForWord(word.toString())->code);
            }
            QCOMPARE(played(codes), picture);
            orders.append(steps.join(u' '));
        }
        QVERIFY(!orders.isEmpty());
        QCOMPARE(orders.first(), markingOrder(events));
        if (orders.size() == 1)
            orders.append(u"（ほかの正解なし）"_s);
        QCOMPARE(markingBlock(marking, n + 1), orders);
    }
    QVERIFY2(listed > 0 && unlisted > 0, "the set should hold both kinds of pair");
    QVERIFY(marking.contains(u"同じ断面になる順番はすべて正解"_s));

    const QString pupils = QDir(dir).filePath(u"pupils.pdf"_s);
    for (int page = 1; page <= 4; ++page)
        QVERIFY(pdfText(pupils, page).contains(u"No. %1"_s.arg(page)));
    QVERIFY(pdfText(pupils, 5).isEmpty());
    const QString key = pdfText(QDir(dir).filePath(u"answers.pdf"_s), 2).remove(u'\n');
    QVERIFY(key.contains(u"No. 1"_s));
    QVERIFY(key.contains(u"入れかえてもよい順番"_s));
}

// The marking page of a class of 30 at level 3, whose longest orders do not
// fit its columns at the booklet's size: each order stays on one line, whole
// words, and every right order of every number is there.
void SheetTest::markingPageKeepsEveryOrderWhole() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"class"_s);
    QCOMPARE(test::runSheet({u"--class"_s, u"30"_s, u"--level"_s, u"3"_s, u"--seed"_s, u"7"_s,
                             u"--out"_s, dir})
                 .exitCode,
             0);
    // Each half of the page on its own, so that the columns do not mix.
    QString page;
    for (const QString& left : {u"0"_s, u"297"_s}) {
        QProcess process;
        process.start(u"pdftotext"_s,
                      {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-x"_s, left, u"-y"_s, u"0"_s, u"-W"_s,
                       u"298"_s, u"-H"_s, u"842"_s, QDir(dir).filePath(u"answers.pdf"_s), u"-"_s});
        QVERIFY(process.waitForFinished(60000));
        page += QString::fromUtf8(process.readAllStandardOutput());
    }
    const QJsonArray sheets =
        QJsonDocument::fromJson(test::fileBytes(QDir(dir).filePath(u"class.json"_s)))
            .object()
            .value(u"sheets"_s)
            .toArray();
    QCOMPARE(sheets.size(), 30);
    qsizetype longest = 0;
    for (qsizetype n = 0; n < sheets.size(); ++n) {
        QStringList orders;
        for (const QJsonValue order : sheets[n].toObject().value(u"answers"_s).toArray()) {
            QList<EventCode> events;
            for (const QJsonValue word : order.toArray())
                events.append(actionForWord(word.toString())->code);
            orders.append(markingOrder(events));
            longest = std::max(longest, orders.last().size());
        }
        if (orders.size() == 1)
            orders.append(u"（ほかの正解なし）"_s);
        QCOMPARE(markingBlock(page, n + 1), orders);
    }
    QVERIFY2(longest >= 37, "the set should hold an order wider than a column at 7 points");
}

// Sheets are drawn side by side on threads; the files must not show it.
void SheetTest::sameSeedGivesTheSameClassSet() {
    QTemporaryDir out;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"SOURCE_DATE_EPOCH"_s, u"1700000000"_s);
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s}) {
        const QString seed = name == u"c"_s ? u"10"_s : u"9"_s;
        QCOMPARE(test::runSheet({u"--class"_s, u"5"_s, u"--level"_s, u"3"_s, u"--seed"_s, seed,
                                 u"--mono"_s, u"--out"_s, out.filePath(name)},
                                environment)
                     .exitCode,
                 0);
    }
    QCOMPARE(tree(out.filePath(u"b"_s)), tree(out.filePath(u"a"_s)));
    QVERIFY(test::fileBytes(QDir(out.filePath(u"c"_s)).filePath(u"class.json"_s)) !=
            test::fileBytes(QDir(out.filePath(u"a"_s)).filePath(u"class.json"_s)));
}

// The pupil's page printed on a greyscale printer: each kind of rock, and
// each of the two ash greys, keeps a share of ink of its own. The colours
// of the section are told apart on the page where the picture has a block
// of one colour around a pixel.
void SheetTest::monoKindsStayApartInGrey() {
    QMap<QRgb, QPair<double, int>> ink; // colour: summed ink, page pixels
    // The second sheet ends on land, so that the sky is measured against the sea.
    for (const QStringList& words :
         {QStringList{u"しゅう曲"_s, u"堆積"_s, u"火山灰"_s, u"火山灰"_s, u"溶岩"_s},
          QStringList{u"堆積"_s, u"隆起"_s}}) {
        QTemporaryDir out;
        const QString dir = out.filePath(u"sheet"_s);
        QCOMPARE(test::runSheet(words + QStringList{u"--mono"_s, u"--out"_s, dir}).exitCode, 0);
        const QImage picture(stepPng(dir, int(words.size()) + 1));
        QProcess render;
        render.start(u"pdftoppm"_s,
                     {u"-gray"_s, u"-r"_s, u"150"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                      QDir(dir).filePath(u"sheet.pdf"_s), out.filePath(u"page"_s)});
        QVERIFY(render.waitForFinished(60000));
        const QImage page(out.filePath(u"page-1.pgm"_s));
        QVERIFY(!page.isNull());

        // The section without columns: 110 mm square, centred, 56 mm from the top.
        const double perMm = 150 / 25.4;
        const double left = 50 * perMm, top = 56 * perMm, pixel = 110 * perMm / picture.width();
        for (int v = int(top); v < int(top + 110 * perMm); ++v) {
            for (int u = int(left); u < int(left + 110 * perMm); ++u) {
                const int x = int((u + 0.5 - left) / pixel), y = int((v + 0.5 - top) / pixel);
                if (x < 3 || y < 3 || x >= picture.width() - 3 || y >= picture.height() - 3)
                    continue;
                const QRgb colour = picture.pixel(x, y);
                bool block = true;
                for (int d = -3; d <= 3 && block; ++d)
                    block = picture.pixel(x + d, y) == colour && picture.pixel(x, y + d) == colour;
                if (!block)
                    continue;
                ink[colour].first += 1 - qGray(page.pixel(u, v)) / 255.0;
                ++ink[colour].second;
            }
        }
    }
    // Layers share one fill; the two ash greys are apart, and so are sea and sky.
    auto group = [](QRgb colour) {
        const RockKind kind = kindOf(colour);
        return kind == RockKind::Ash ? 100 + qGray(colour) : int(kind);
    };
    QSet<int> kinds;
    QStringList shares;
    for (auto a = ink.cbegin(); a != ink.cend(); ++a)
        shares.append(u"%1 %2: %3"_s.arg(a.key(), 0, 16)
                          .arg(kindName(kindOf(a.key())))
                          .arg(a->first / a->second));
    for (auto a = ink.cbegin(); a != ink.cend(); ++a) {
        kinds.insert(group(a.key()));
        const double share = a->first / a->second;
        for (auto b = ink.cbegin(); b != a; ++b) {
            const double apart = std::abs(share - b->first / b->second);
            if (group(a.key()) == group(b.key()))
                QVERIFY2(kindOf(a.key()) != RockKind::Layer || apart < 0.02,
                         qPrintable(shares.join(u'\n')));
            else
                QVERIFY2(apart > 0.03, qPrintable(shares.join(u'\n')));
        }
    }
    QVERIFY2(ink.value(sky).first / ink.value(sky).second < 0.02, "the sky is left white");
    for (RockKind kind : {RockKind::Layer, RockKind::HollowFill, RockKind::Lava, RockKind::Basement,
                          RockKind::Water, RockKind::Sky})
        QVERIFY2(kinds.contains(int(kind)), qPrintable(kindName(kind)));
    QVERIFY(kinds.contains(100 + qGray(0xffc0c0c0u)) && kinds.contains(100 + qGray(0xffa0a0a0u)));
}

// The pupil's page as a teacher reads it: the event words with their
// readings at their first use and in the word bank, which holds the words of
// the sheet's level; columns measured in height, and every ash bed, intrusion
// and line of every column named however crowded the column.
void SheetTest::pupilPageReadsAsATextbookPage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<QStringList>("bank");
    const QStringList all{u"堆積"_s, u"隆起"_s,     u"沈降"_s,   u"しん食"_s,
                          u"断層"_s, u"しゅう曲"_s, u"火山灰"_s, u"溶岩"_s};
    const QStringList levelOne{u"堆積"_s, u"隆起"_s, u"沈降"_s, u"しん食"_s, u"火山灰"_s};
    QTest::newRow("crowded columns")
        << QStringList{u"断層"_s, u"火山灰"_s, u"堆積"_s,     u"火山灰"_s,        u"しゅう曲"_s,
                       u"堆積"_s, u"火山灰"_s, u"断層"_s,     u"隆起"_s,          u"しん食"_s,
                       u"沈降"_s, u"溶岩"_s,   u"--column"_s, u"60,120,180,300"_s}
        << u"sheet.pdf"_s << all;
    QTest::newRow("a sheet of level 1")
        << QStringList{u"--level"_s, u"1"_s, u"--seed"_s, u"3"_s} << u"sheet.pdf"_s << levelOne;
    QTest::newRow("a class set of level 1")
        << QStringList{u"--class"_s, u"1"_s, u"--level"_s, u"1"_s, u"--seed"_s, u"3"_s}
        << u"pupils.pdf"_s << levelOne;
}

void SheetTest::pupilPageReadsAsATextbookPage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, pdf);
    QFETCH(QStringList, bank);
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    QCOMPARE(test::runSheet(arguments + QStringList{u"--out"_s, dir}).exitCode, 0);
    const QString path = QDir(dir).filePath(pdf);
    const QString text = pdfText(path, 1);
    const QList<PdfWord> words = pdfWords(path, 1);

    const auto bankWord = std::find_if(words.begin(), words.end(), [](const PdfWord& w) {
        return w.text.startsWith(u"できごとのことば"_s);
    });
    QVERIFY(bankWord != words.end());
    QList<PdfWord> bankLine;
    for (const PdfWord& w : words) {
        if (std::abs(w.box.center().y() - bankWord->box.center().y()) < 2)
            bankLine.append(w);
    }
    std::ranges::sort(bankLine, {}, [](const PdfWord& w) { return w.box.left(); });
    QStringList printed;
    for (const PdfWord& w : bankLine)
        printed.append(w.text.split(u'：').last());
    printed.removeAll(QString());
    QCOMPARE(printed, bank);
    QVERIFY(text.contains(u"高さ"_s));
    QVERIFY(!text.contains(u"厚さ"_s));

    const QList<std::pair<QString, QString>> readings{
        {u"堆積"_s, u"たいせき"_s},   {u"隆起"_s, u"りゅうき"_s},   {u"沈降"_s, u"ちんこう"_s},
        {u"侵食"_s, u"しんしょく"_s}, {u"しん食"_s, u"しょく"_s},   {u"溶岩"_s, u"ようがん"_s},
        {u"断層"_s, u"だんそう"_s},   {u"しゅう曲"_s, u"きょく"_s}, {u"火山灰"_s, u"かざんばい"_s}};
    for (const auto& [word, kana] : readings) {
        QList<PdfWord> uses;
        QList<PdfWord> kanas;
        for (const PdfWord& w : words) {
            if (w.text.contains(word))
                uses.append(w);
            if (w.text == kana)
                kanas.append(w);
        }
        // At its first use, and again in the word bank, but not at every use.
        const bool inBank = bank.contains(word);
        QVERIFY2(kanas.size() <= 2, qPrintable(word));
        if (uses.isEmpty()) {
            QVERIFY2(kanas.isEmpty(), qPrintable(word));
            continue;
        }
        QVERIFY2(std::ranges::any_of(kanas,
                                     [&](const PdfWord& k) {
                                         return std::ranges::any_of(uses, [&](const PdfWord& u) {
                                             return readingOver(k, u);
                                         });
                                     }),
                 qPrintable(word));
        if (inBank)
            QVERIFY2(std::ranges::any_of(kanas,
                                         [&](const PdfWord& k) {
                                             return std::abs(k.box.bottom() - bankWord->box.top()) <
                                                    4;
                                         }),
                     qPrintable(word + u" in the word bank"_s));
    }

    // Every named run of every column has its name beside the columns, and
    // no two names overlap. (A class set writes no step pictures.)
    const QStringList steps = QDir(dir).entryList({u"step-*.png"_s}, QDir::Files, QDir::Name);
    if (steps.isEmpty())
        return;
    const QImage last(QDir(dir).filePath(steps.last()));
    QList<int> columns{60, 180, 300};
    if (const qsizetype at = arguments.indexOf(u"--column"_s); at >= 0) {
        columns.clear();
        for (const QString& x : arguments[at + 1].split(u','))
            columns.append(x.toInt());
    }
    int named = 0;
    for (int x : columns) {
        for (const Run& run : columnRuns(last, x)) {
            const RockKind kind = kindOf(run.colour);
            named += !rockName(kind).isEmpty() || kind == RockKind::Black;
        }
    }
    QList<PdfWord> labels;
    const QStringList names{u"凝灰岩"_s, u"火成岩"_s, u"断層"_s, u"侵食面"_s};
    for (const PdfWord& w : words) {
        // Right of the section and above the legend, in points.
        if (names.contains(w.text) && w.box.left() > 137 / 25.4 * 72 &&
            w.box.top() < 172 / 25.4 * 72)
            labels.append(w);
    }
    QCOMPARE(labels.size(), named);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY2(!labels[i].box.adjusted(0.3, 0.3, -0.3, -0.3).intersects(labels[j].box),
                     qPrintable(labels[i].text + u" over "_s + labels[j].text));
    }
}

// The parts of a pupil's page that the merged features put on it, in every
// combination a teacher can ask for: no two words overlap or leave the
// paper's margins, the word bank, the blanks, the correlation task and the
// link strip follow each other down the page, the blanks leave room to
// write, and the QR code keeps clear of every word and reads back as the
// link printed under it.
void SheetTest::pupilPageKeepsItsPartsApart_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("pdf");
    const QString base = u"https://school.example.jp/"_s;
    const QString longest =
        base + QString(maxWebUrlLength - int(base.size()) - 11, u'a') + u"/index.html"_s;
    const QStringList crowded{u"堆積"_s,   u"隆起"_s,   u"しん食"_s,   u"沈降"_s,  u"堆積"_s,
                              u"断層"_s,   u"火山灰"_s, u"しゅう曲"_s, u"堆積"_s,  u"隆起"_s,
                              u"しん食"_s, u"溶岩"_s,   u"沈降"_s,     u"火山灰"_s};
    for (int level = 1; level <= 3; ++level) {
        const QStringList set{u"--class"_s,           u"3"_s,      u"--level"_s,
                              QString::number(level), u"--seed"_s, u"7"_s};
        QTest::addRow("level %d, colour, link", level)
            << set + QStringList{u"--web-url"_s, longest} << u"pupils.pdf"_s;
        QTest::addRow("level %d, mono, link", level)
            << set + QStringList{u"--mono"_s, u"--web-url"_s, longest} << u"pupils.pdf"_s;
        QTest::addRow("level %d, colour", level) << set << u"pupils.pdf"_s;
    }
    QTest::newRow("level 3, four columns, swaps noted, link")
        << QStringList{u"--class"_s,      u"3"_s,         u"--level"_s,  u"3"_s,
                       u"--seed"_s,       u"5"_s,         u"--column"_s, u"30,100,200,330"_s,
                       u"--note-swaps"_s, u"--web-url"_s, longest}
        << u"pupils.pdf"_s;
    QTest::newRow("one column, swaps noted")
        << QStringList{u"--level"_s,  u"3"_s,   u"--seed"_s,      u"11"_s,
                       u"--column"_s, u"100"_s, u"--note-swaps"_s}
        << u"sheet.pdf"_s;
    QTest::newRow("fourteen events, four columns, mono")
        << crowded + QStringList{u"--column"_s, u"20,120,220,340"_s, u"--mono"_s} << u"sheet.pdf"_s;
    QTest::newRow("fourteen events, three columns")
        << crowded + QStringList{u"--column"_s, u"60,180,300"_s} << u"sheet.pdf"_s;
}

void SheetTest::pupilPageKeepsItsPartsApart() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, pdf);
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    const test::ProgramRun made = test::runSheet(arguments + QStringList{u"--out"_s, dir});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const QString path = QDir(dir).filePath(pdf);
    const bool linked = arguments.contains(u"--web-url"_s);
    const double mm = 72 / 25.4; // pdftotext places words in points
    const int pages = pdf == u"pupils.pdf"_s ? 3 : 1;
    for (int page = 1; page <= pages; ++page) {
        const QList<PdfWord> words = pdfWords(path, page);
        QVERIFY(!words.isEmpty());
        const QString where = u"page %1: "_s.arg(page);
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QRectF& b = words[i].box;
            QVERIFY2(b.left() > 10 * mm && b.right() < 200 * mm && b.top() > 10 * mm &&
                         b.bottom() < 287 * mm,
                     qPrintable(where + words[i].text + u" leaves the margins"_s));
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(!b.adjusted(0.3, 0.3, -0.3, -0.3).intersects(words[j].box),
                         qPrintable(where + words[i].text + u" over "_s + words[j].text));
        }
        auto first = [&](const QString& start) -> const PdfWord* {
            const auto it = std::ranges::find_if(
                words, [&](const PdfWord& w) { return w.text.startsWith(start); });
            return it == words.end() ? nullptr : &*it;
        };
        const PdfWord* bank = first(u"できごとのことば"_s);
        QVERIFY(bank);
        // The numbers of the blanks: below the word bank, left of each blank.
        QList<QRectF> numbers;
        for (const PdfWord& w : words) {
            bool number = false;
            w.text.toInt(&number);
            if (number && w.box.top() > bank->box.bottom())
                numbers.append(w.box);
        }
        QVERIFY(numbers.size() >= 4);
        std::ranges::sort(numbers, {},
                          [](const QRectF& r) { return std::pair(r.left(), r.top()); });
        double below = bank->box.bottom();
        for (const QRectF& n : numbers)
            QVERIFY2(n.top() > bank->box.bottom() + 1 * mm,
                     qPrintable(where + u"blank under the bank"_s));
        double pitch = 1000;
        for (qsizetype i = 1; i < numbers.size(); ++i) {
            if (std::abs(numbers[i].left() - numbers[i - 1].left()) < 1)
                pitch = std::min(pitch, numbers[i].top() - numbers[i - 1].top());
        }
        QVERIFY2(pitch > 8 * mm, qPrintable(where + u"rows of %1 mm"_s.arg(pitch / mm)));
        // A blank's line lies up to 3 mm under its number.
        for (const QRectF& n : numbers)
            below = std::max(below, n.bottom() + 3 * mm);
        if (const PdfWord* correlation = first(u"地層の対比"_s)) {
            QVERIFY2(correlation->box.top() > below,
                     qPrintable(where + u"correlation on the blanks"_s));
            below = correlation->box.bottom();
        }
        const PdfWord* strip = first(u"タブレット"_s);
        QCOMPARE(strip != nullptr, linked);
        if (!linked)
            continue;
        QVERIFY2(strip->box.top() > below + 2 * mm, qPrintable(where + u"strip on the page"_s));

        // The link as printed, in the lines under the strip's sentence.
        QList<PdfWord> linkLines;
        double textRight = 0;
        for (const PdfWord& w : words) {
            if (w.box.top() >= strip->box.top() - 1) {
                textRight = std::max(textRight, w.box.right());
                if (w.box.top() > strip->box.bottom() + 3 * mm)
                    linkLines.append(w);
            }
        }
        std::ranges::sort(linkLines, {}, [](const PdfWord& w) { return w.box.top(); });
        QString printed;
        for (const PdfWord& w : linkLines)
            printed += w.text;

        // The code: every dark dot right of the strip's words and below the
        // last part above it, a square clear of every word.
        const QString image = out.filePath(u"page-%1"_s.arg(page));
        QProcess render;
        render.start(u"pdftoppm"_s,
                     {u"-r"_s, u"200"_s, u"-gray"_s, u"-singlefile"_s, u"-f"_s,
                      QString::number(page), u"-l"_s, QString::number(page), path, image});
        QVERIFY(render.waitForFinished(60000));
        const QImage scan(image + u".pgm"_s);
        QVERIFY(!scan.isNull());
        const double dot = 72.0 / 200; // points a dot
        QRectF code;
        for (int y = int(below / dot) + 1; y < scan.height(); ++y) {
            for (int x = int(textRight / dot) + 1; x < scan.width(); ++x) {
                if (qGray(scan.pixel(x, y)) < 128)
                    code |= QRectF(x * dot, y * dot, dot, dot);
            }
        }
        QVERIFY2(
            code.width() > 18 * mm && std::abs(code.width() - code.height()) < 1 * mm,
            qPrintable(where +
                       u"code of %1 × %2 mm"_s.arg(code.width() / mm).arg(code.height() / mm)));
        QVERIFY2(code.left() > textRight + 2 * mm && code.top() > below + 2 * mm &&
                     code.right() < 200 * mm && code.bottom() < 287 * mm,
                 qPrintable(where + u"code crowds the page"_s));
        for (const PdfWord& w : words)
            QVERIFY2(!w.box.intersects(code), qPrintable(where + w.text + u" over the code"_s));
        QProcess reader;
        reader.start(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, image + u".pgm"_s});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), printed);
        // Modules large enough for a 200 dpi print, however long the link.
        const double module = code.width() / qrCodeOf(printed.toUtf8()).size;
        QVERIFY2(module > 0.39 * mm, qPrintable(where + u"modules of %1 mm"_s.arg(module / mm)));
    }
}

// After a fold the red band that fills the hollow lies on layer 5, 28
// apart in colour: the page draws a line where they meet, and none where
// layers 4 and 5 meet.
void SheetTest::lookAlikeColoursArePartedByALine() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    QCOMPARE(test::runSheet({u"しゅう曲"_s, u"堆積"_s, u"--out"_s, dir}).exitCode, 0);
    const QImage picture = QImage(stepPng(dir, 3)).convertToFormat(QImage::Format_RGB32);
    QProcess render;
    render.start(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"300"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                                 QDir(dir).filePath(u"sheet.pdf"_s), out.filePath(u"page"_s)});
    QVERIFY(render.waitForFinished(60000));
    const QImage page(out.filePath(u"page-1.png"_s));
    QVERIFY(!page.isNull());
    const LayerColours colours;
    const QRgb band = qRgb(255, 80, 80);
    QVERIFY(lookAlike(band, colours.layer(5)));
    QVERIFY(!lookAlike(colours.layer(4), colours.layer(5)));

    // The section without columns: 110 mm square, centred, 56 mm from the top.
    const double perMm = 300 / 25.4;
    const double pixel = 110 * perMm / picture.width();
    auto darkAtEdge = [&](int x, int y) { // the edge above picture pixel (x, y)
        const int u = int(50 * perMm + (x + 0.5) * pixel), v = int(56 * perMm + y * pixel);
        for (int d = -1; d <= 1; ++d) {
            if (qGray(page.pixel(u, v + d)) < 90)
                return true;
        }
        return false;
    };
    int lined = 0, bandEdges = 0, layerLined = 0, layerEdges = 0;
    for (int y = 1; y < picture.height(); ++y) {
        for (int x = 2; x < picture.width() - 2; ++x) {
            const QRgb above = picture.pixel(x, y - 1), here = picture.pixel(x, y);
            // Whole edges only, away from the steps of the fold.
            if (picture.pixel(x - 2, y) != here || picture.pixel(x + 2, y) != here ||
                picture.pixel(x - 2, y - 1) != above || picture.pixel(x + 2, y - 1) != above)
                continue;
            if (above == band && here == colours.layer(5)) {
                ++bandEdges;
                lined += darkAtEdge(x, y);
            } else if (above == colours.layer(5) && here == colours.layer(4)) {
                ++layerEdges;
                layerLined += darkAtEdge(x, y);
            }
        }
    }
    QVERIFY(bandEdges > 10 && layerEdges > 10);
    QVERIFY2(lined > bandEdges * 9 / 10, qPrintable(u"%1 of %2"_s.arg(lined).arg(bandEdges)));
    QCOMPARE(layerLined, 0);
}

// An earlier sheet's folder is written into; only the files a sheet writes
// are replaced or removed, and anything else makes the run refuse.
void SheetTest::outputFolderIsTouchedOnlyWhereASheetWrote_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("named");
    QTest::newRow("earlier longer sheet") << u"earlier"_s << true << QString();
    QTest::newRow("earlier class set") << u"class set"_s << true << QString();
    QTest::newRow("foreign file") << u"foreign file"_s << false << u"notes.txt"_s;
    QTest::newRow("foreign file in a subfolder")
        << u"subfolder"_s << false << u"holds other files"_s;
    QTest::newRow("link under a sheet's name") << u"named link"_s << false << u"step-09.png"_s;
    QTest::newRow("output is a link") << u"link"_s << false << u"symbolic link"_s;
}

void SheetTest::outputFolderIsTouchedOnlyWhereASheetWrote() {
    QFETCH(QString, setup);
    QFETCH(bool, written);
    QFETCH(QString, named);
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    QString target = dir;
    if (setup == u"class set"_s) {
        QCOMPARE(test::runSheet({u"--class"_s, u"2"_s, u"--level"_s, u"1"_s, u"--seed"_s, u"1"_s,
                                 u"--out"_s, dir})
                     .exitCode,
                 0);
    } else {
        QCOMPARE(test::runSheet({u"堆積"_s, u"隆起"_s, u"しん食"_s, u"--out"_s, dir}).exitCode, 0);
    }
    if (setup == u"foreign file"_s)
        writeFile(QDir(dir).filePath(u"notes.txt"_s));
    if (setup == u"subfolder"_s) {
        QVERIFY(QDir(dir).mkdir(u"old"_s));
        writeFile(QDir(dir).filePath(u"old/step-01.png"_s));
    }
    if (setup == u"named link"_s) {
        writeFile(out.filePath(u"precious"_s));
        QVERIFY(QFile::link(out.filePath(u"precious"_s), QDir(dir).filePath(u"step-09.png"_s)));
    }
    if (setup == u"link"_s) {
        target = out.filePath(u"link"_s);
        QVERIFY(QFile::link(dir, target));
    }
    const QMap<QString, QByteArray> before = tree(out.path());

    const test::ProgramRun run = test::runSheet({u"断層"_s, u"--out"_s, target});
    if (!written) {
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QCOMPARE(tree(out.path()), before);
        return;
    }
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(entries(dir),
             (QStringList{u"list.txt"_s, u"sheet.pdf"_s, u"step-01.png"_s, u"step-02.png"_s}));
    QCOMPARE(entries(out.path()), QStringList{u"sheet"_s});
}

// A file put into the folder while the sheet is being made stays, and so do
// the earlier sheet's files: the run refuses at the end.
void SheetTest::fileAddedWhileWritingIsKept() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    QCOMPARE(test::runSheet({u"堆積"_s, u"--out"_s, dir}).exitCode, 0);
    const QMap<QString, QByteArray> earlier = tree(dir);
    QString error;
    const FolderResult result = writeSheetFolder(
        dir,
        [&](const QString& folder, QString*) {
            writeFile(QDir(folder).filePath(u"list.txt"_s), "new"_ba);
            writeFile(QDir(dir).filePath(u"added.txt"_s));
            return true;
        },
        &error);
    QCOMPARE(result, FolderResult::Refused);
    QVERIFY2(error.contains(u"added.txt"_s), qPrintable(error));
    QMap<QString, QByteArray> expected = earlier;
    expected.insert(u"added.txt"_s, "mine"_ba);
    QCOMPARE(tree(dir), expected);
    QCOMPARE(entries(out.path()), QStringList{u"sheet"_s});
}

// The bytes cannot be passed on unchanged as a name, so they are refused
// before anything is made, rather than written under another name.
void SheetTest::folderNameThatIsNotUtf8IsRefused() {
    QTemporaryDir out;
    QProcess process;
    process.setWorkingDirectory(out.path());
    // QProcess encodes its arguments itself and cannot pass on a lone byte, so the shell's printf
    // makes it: octal 377 is 0xFF, which never occurs in UTF-8. The program's path arrives as $0,
    // and exec puts the program in the shell's place, so the exit code read below is its own.
    process.start(u"/bin/sh"_s, {u"-c"_s, u"exec \"$0\" 堆積 --out \"$(printf 'sheet-\\377')\""_s,
                                 QDir(deliveredDataDir()).filePath(u"strativa-sheet"_s)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(u"not valid UTF-8"_s));
    QCOMPARE(entries(out.path()), QStringList());
}

namespace {

// A tmpfs of its own, where a class set runs out of room.
class SmallDisk {
public:
    explicit SmallDisk(const QByteArray& size) {
        mounted_ = dir_.isValid() && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(),
                                             "tmpfs", 0, "size=" + size) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

QStringList classArguments(int size, int seed, const QString& out) {
    return {u"--class"_s, QString::number(size), u"--level"_s, u"1"_s,
            u"--seed"_s,  QString::number(seed), u"--out"_s,   out};
}

// Same seed, same bytes: the PDFs carry a fixed date.
QProcessEnvironment reproducible() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"SOURCE_DATE_EPOCH"_s, u"1700000000"_s);
    return environment;
}

// The program signalled at its `at`th folder rename, before or after it.
// `environment` with `library` preloaded. A sanitizer build wants its runtime
// first; the preloaded library comes before it and needs none.
QProcessEnvironment preloading(QProcessEnvironment environment, const QString& library) {
    environment.insert(u"LD_PRELOAD"_s, library);
    environment.insert(u"ASAN_OPTIONS"_s,
                       environment.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
    return environment;
}

QProcessEnvironment signalledAtRename(int at, const QString& when, int signal) {
    QProcessEnvironment environment =
        preloading(reproducible(), QStringLiteral(STRATIVA_RENAME_SIGNAL_LIBRARY));
    environment.insert(u"STRATIVA_RENAME_SIGNAL"_s, u"%1:%2:%3"_s.arg(at).arg(when).arg(signal));
    return environment;
}

void start(QProcess& process, const QStringList& arguments,
           const QProcessEnvironment& environment) {
    process.setProcessEnvironment(environment);
    process.start(QDir(deliveredDataDir()).filePath(u"strativa-sheet"_s), arguments);
}

} // namespace

void SheetTest::fullDiskKeepsTheEarlierSet_data() {
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QStringList>("earlier");
    QTest::addColumn<QStringList>("next");
    QTest::addColumn<QString>("failing"); // the file the disk fills in
    const QStringList small = classArguments(3, 1, u"set"_s);
    const QStringList large = classArguments(200, 5, u"set"_s);
    QTest::newRow("in a booklet") << "1800k"_ba << small << large << u"pupils\\.pdf"_s;
    QTest::newRow("in the exercise files")
        << "300k"_ba << small << large << u"exercise-\\d+\\.strativa"_s;
    QTest::newRow("in the step pictures")
        << "48k"_ba << QStringList{u"堆積"_s, u"隆起"_s, u"--out"_s, u"set"_s}
        << QStringList{u"堆積"_s,   u"火山灰"_s, u"堆積"_s, u"隆起"_s,
                       u"しん食"_s, u"--out"_s,  u"set"_s}
        << u"step-\\d\\d\\.png"_s;
}

// A disk that fills while the new set is written, in whichever of its files:
// exit 1 saying so, and the earlier set byte for byte as it was, with nothing
// else beside it.
void SheetTest::fullDiskKeepsTheEarlierSet() {
    QFETCH(QByteArray, size);
    QFETCH(QStringList, earlier);
    QFETCH(QStringList, next);
    QFETCH(QString, failing);
    const SmallDisk disk(size);
    if (!disk.mounted())
        QSKIP("mounting a small file system needs root");
    const QString set = disk.filePath(u"set"_s);
    auto into = [](QStringList arguments, const QString& out) {
        arguments.last() = out;
        return arguments;
    };
    QCOMPARE(test::runSheet(into(earlier, set)).exitCode, 0);
    const QMap<QString, QByteArray> before = tree(disk.path());
    const test::ProgramRun run = test::runSheet(into(next, set));
    QCOMPARE(run.exitCode, 1);
    const QRegularExpression named(u"cannot write "_s + QRegularExpression::escape(set) + u"/"_s +
                                   failing + u": the disk is full"_s);
    QVERIFY2(named.match(run.err).hasMatch(), qPrintable(run.err));
    QVERIFY(tree(disk.path()) == before);

    // The same for a new folder: nothing of it is left.
    QCOMPARE(test::runSheet(into(next, disk.filePath(u"new"_s))).exitCode, 1);
    QVERIFY(tree(disk.path()) == before);
}

// Room for every file of the set but the booklets, to the page: the first
// write of a booklet fails, and that too is named as a full disk.
void SheetTest::diskFullAtABookletsFirstByteIsNamed() {
    QTemporaryDir elsewhere;
    const QString measured = elsewhere.filePath(u"set"_s);
    QCOMPARE(test::runSheet(classArguments(3, 1, measured)).exitCode, 0);
    const SmallDisk disk("400k");
    if (!disk.mounted())
        QSKIP("mounting a small file system needs root");
    struct statvfs room {};
    QCOMPARE(::statvfs(QFile::encodeName(disk.path()).constData(), &room), 0);
    const auto page = qint64(room.f_bsize);
    qint64 kept = 0;
    for (const QFileInfo& file : QDir(measured).entryInfoList(QDir::Files)) {
        if (file.suffix() != u"pdf"_s)
            kept += (file.size() + page - 1) / page * page;
    }
    writeFile(disk.filePath(u"filler"_s),
              QByteArray(qsizetype(qint64(room.f_bavail) * qint64(room.f_frsize) - kept), 'x'));
    const QString set = disk.filePath(u"set"_s);
    const test::ProgramRun run = test::runSheet(classArguments(3, 1, set));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"cannot write %1/pupils.pdf: the disk is full"_s.arg(set)),
             qPrintable(run.err));
    QCOMPARE(entries(disk.path()), QStringList{u"filler"_s});
}

void SheetTest::failedSyncKeepsTheEarlierSet_data() {
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("named");
    // A set of two syncs its exercise files, class.json, the two booklets
    // and last its folder.
    QTest::newRow("an exercise file") << 1 << u"/set/exercise-01.strativa"_s;
    QTest::newRow("a booklet") << 4 << u"/set/pupils.pdf"_s;
    QTest::newRow("the folder") << 6 << u"/.set-"_s;
}

// A sync that fails (a disk gone while it was written) is a failed run: exit
// 1 naming what could not be written, and the earlier set as it was.
void SheetTest::failedSyncKeepsTheEarlierSet() {
    QFETCH(int, at);
    QFETCH(QString, named);
    QTemporaryDir out;
    const QString set = out.filePath(u"set"_s);
    QCOMPARE(test::runSheet(classArguments(3, 1, set)).exitCode, 0);
    const QMap<QString, QByteArray> earlier = tree(out.path());
    QProcessEnvironment environment = preloading(QProcessEnvironment::systemEnvironment(),
                                                 QStringLiteral(STRATIVA_FAIL_SYNC_LIBRARY));
    environment.insert(u"STRATIVA_FAIL_SYNC"_s, u"%1:/.set-"_s.arg(at));
    const test::ProgramRun run = test::runSheet(classArguments(2, 2, set), environment);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(named), qPrintable(run.err));
    QVERIFY(tree(out.path()) == earlier);
}

void SheetTest::killedAtARenameLeavesOneWholeSet_data() {
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("before the switch") << 1 << u"before"_s << false;
    QTest::newRow("after the switch") << 1 << u"after"_s << true;
}

// Killed at the rename that switches the sets, the folder holds one whole
// set, the earlier or the new; the next run removes what the killed one left.
void SheetTest::killedAtARenameLeavesOneWholeSet() {
    QFETCH(int, at);
    QFETCH(QString, when);
    QFETCH(bool, replaced);
    QTemporaryDir out;
    const QString set = out.filePath(u"set"_s);
    const QString fresh = out.filePath(u"fresh"_s);
    QCOMPARE(test::runSheet(classArguments(3, 2, fresh), reproducible()).exitCode, 0);
    const QMap<QString, QByteArray> newSet = tree(fresh);
    QVERIFY(QDir(fresh).removeRecursively());
    QCOMPARE(test::runSheet(classArguments(3, 1, set), reproducible()).exitCode, 0);
    const QMap<QString, QByteArray> earlierSet = tree(set);

    QCOMPARE(
        test::runSheet(classArguments(3, 2, set), signalledAtRename(at, when, SIGKILL)).exitCode,
        -1);
    QVERIFY(tree(set) == (replaced ? newSet : earlierSet));
    QVERIFY(entries(out.path()).size() > 1); // the killed run's hidden folder

    QCOMPARE(test::runSheet(classArguments(3, 2, set), reproducible()).exitCode, 0);
    QVERIFY(tree(set) == newSet);
    QCOMPARE(entries(out.path()), QStringList{u"set"_s});
}

// Terminated as it switches the sets, with its cleanup already removing the
// hidden folder: the switch is finished first, so the folder holds the whole
// new set and nothing else is left.
void SheetTest::terminationAtTheSwitchLeavesTheWholeNewSet() {
    QTemporaryDir out;
    const QString set = out.filePath(u"set"_s);
    const QString fresh = out.filePath(u"fresh"_s);
    QCOMPARE(test::runSheet(classArguments(3, 2, fresh), reproducible()).exitCode, 0);
    const QMap<QString, QByteArray> newSet = tree(fresh);
    QVERIFY(QDir(fresh).removeRecursively());
    QCOMPARE(test::runSheet(classArguments(3, 1, set), reproducible()).exitCode, 0);
    QProcessEnvironment racing = signalledAtRename(1, u"before"_s, SIGTERM);
    racing.insert(u"STRATIVA_RENAME_SIGNAL"_s,
                  racing.value(u"STRATIVA_RENAME_SIGNAL"_s) + u":race"_s);
    QCOMPARE(test::runSheet(classArguments(3, 2, set), racing).exitCode, -1);
    QVERIFY(tree(set) == newSet);
    QCOMPARE(entries(out.path()), QStringList{u"set"_s});
}

// Where folders cannot exchange names (a USB stick's FAT), the earlier set is
// moved aside before the new one takes its name; a kill between the two
// renames leaves no target. The next run puts the earlier set back before
// anything else, so that it survives even a run that then fails.
void SheetTest::killedBetweenTwoRenamesLosesNoSet() {
    QTemporaryDir out;
    const QString set = out.filePath(u"set"_s);
    QCOMPARE(test::runSheet(classArguments(3, 1, set), reproducible()).exitCode, 0);
    const QMap<QString, QByteArray> earlierSet = tree(set);

    QProcessEnvironment killed = signalledAtRename(2, u"before"_s, SIGKILL);
    killed.insert(u"STRATIVA_RENAME_NO_EXCHANGE"_s, u"1"_s);
    QCOMPARE(test::runSheet(classArguments(3, 2, set), killed).exitCode, -1);
    QVERIFY(!QFileInfo::exists(set));
    // A set written meanwhile into a folder named after the hidden one
    // leaves it alone: it is no work folder of that set's.
    QCOMPARE(test::runSheet(classArguments(1, 1, set + u"-earlier"_s)).exitCode, 0);

    QProcessEnvironment failing =
        preloading(reproducible(), QStringLiteral(STRATIVA_FAIL_SYNC_LIBRARY));
    failing.insert(u"STRATIVA_FAIL_SYNC"_s, u"1:/.set-"_s);
    QCOMPARE(test::runSheet(classArguments(3, 2, set), failing).exitCode, 1);
    QVERIFY(tree(set) == earlierSet);
    QCOMPARE(entries(out.path()), (QStringList{u"set"_s, u"set-earlier"_s}));
}

// A run stopped just before it switches the sets holds the folder: a second
// run refuses at once, and the first then finishes.
void SheetTest::secondRunIntoTheSameFolderRefuses() {
    QTemporaryDir out;
    const QString set = out.filePath(u"set"_s);
    QCOMPARE(test::runSheet(classArguments(2, 1, set)).exitCode, 0);
    QProcess first;
    start(first, classArguments(3, 2, set), signalledAtRename(1, u"before"_s, SIGSTOP));
    QVERIFY(first.waitForStarted());
    // Stopped ("T" in its state) inside the rename.
    QTRY_VERIFY_WITH_TIMEOUT(
        test::fileBytes(u"/proc/%1/stat"_s.arg(first.processId())).split(' ').value(2) == "T",
        60000);
    const test::ProgramRun second = test::runSheet(classArguments(4, 3, set));
    ::kill(pid_t(first.processId()), SIGCONT);
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.err.contains(u"another strativa-sheet is writing into"_s),
             qPrintable(second.err));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(QJsonDocument::fromJson(test::fileBytes(QDir(set).filePath(u"class.json"_s)))
                 .object()
                 .value(u"seed"_s)
                 .toInteger(),
             2);
    QCOMPARE(entries(out.path()), QStringList{u"set"_s});
}

void SheetTest::terminationWhileWritingLeavesTheEarlierSet_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// Ended while it writes, a run removes its hidden folder and its lock and
// ends by the signal; the earlier set is untouched.
void SheetTest::terminationWhileWritingLeavesTheEarlierSet() {
    QFETCH(int, signal);
    QTemporaryDir out;
    const QString set = out.filePath(u"set"_s);
    QCOMPARE(test::runSheet(classArguments(2, 1, set)).exitCode, 0);
    const QMap<QString, QByteArray> earlier = tree(out.path());
    QProcess run;
    start(run, {u"--class"_s, u"60"_s, u"--level"_s, u"3"_s, u"--seed"_s, u"4"_s, u"--out"_s, set},
          reproducible());
    // Signalled once its hidden folder holds a file.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString& name : entries(out.path())) {
                if (name.startsWith(u".set-"_s) && !entries(out.filePath(name)).isEmpty())
                    return true;
            }
            return false;
        }(),
        60000);
    ::kill(pid_t(run.processId()), signal);
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    QVERIFY(tree(out.path()) == earlier);
}

// The guiless form creates a QCoreApplication, so the tests need no display; the QImage work here
// does without one.
QTEST_GUILESS_MAIN(SheetTest)
#include "tst_sheet.moc"
