// strativa-sheet, the teacher's worksheet printer: the built program is run
// as a teacher runs it, and its output is held against the program's own
// lesson driven here for the same events.
#include "bitmap_file.h"
#include "column_section.h"
#include "event_words.h"
#include "random_history.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::sheet;

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome
runSheet(const QStringList& arguments,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QDir(deliveredDataDir()).filePath(u"strativa-sheet"_s), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString stepPng(const QString& dir, int step) {
    return QDir(dir).filePath(u"step-%1.png"_s.arg(step, 2, 10, QChar(u'0')));
}

QString pdfText(const QString& pdf, int page) {
    QProcess process;
    process.start(u"pdftotext"_s,
                  {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), pdf, u"-"_s});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<EventCode> codes(const QString& words) {
    QList<EventCode> list;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts))
        list.append(actionForWord(word)->code);
    return list;
}

// The folder's entries, hidden ones included.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

} // namespace

class SheetTest : public QObject {
    Q_OBJECT
private slots:
    void replayedStepsAreTheProgramsOwnSnapshots_data();
    void replayedStepsAreTheProgramsOwnSnapshots();
    void refusedEventIsReportedLineByLine();
    void refusedEventCanBeLeftOut();
    void scaledPicturesRepeatEachPixel();
    void columnOfAFreshDepositionHasFifteenRowLayers();
    void columnStartsAtTheFirstRockFromTheTop();
    void coloursAreNamedByWhatLaidThem_data();
    void coloursAreNamedByWhatLaidThem();
    void visibilityRules_data();
    void visibilityRules();
    void randomHistoriesAreAcceptedInFull();
    void sameSeedGivesTheSameFiles();
    void worksheetHasThePupilsPageAndTheKey();
    void badRequestsNameTheProblemAndWriteNothing_data();
    void badRequestsNameTheProblemAndWriteNothing();
    void anEarlierSheetIsReplacedButOtherFilesAreKept();
};

// The sheet's PNG of every step equals the snapshot the program's lesson
// saved for it, and its list equals the program's list.
void SheetTest::replayedStepsAreTheProgramsOwnSnapshots_data() {
    QTest::addColumn<QString>("words");
    QTest::newRow("flat and uneven deposition, land and sea")
        << u"堆積 隆起 しん食 断層 沈降 堆積 火山灰 堆積"_s;
    QTest::newRow("fold, ash, lava, English words")
        << u"fold ash lava uplift erosion subsidence deposition"_s;
    QTest::newRow("steps back in between")
        << u"堆積 断層 もどる しゅう曲 隆起 しん食 もどる back 火山灰"_s;
}

void SheetTest::replayedStepsAreTheProgramsOwnSnapshots() {
    QFETCH(QString, words);
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    const Outcome run = runSheet(words.split(u' ') + QStringList{u"--out"_s, dir});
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
    QCOMPARE(contents(QDir(dir).filePath(u"list.txt"_s)),
             (rig.lesson().pastEvents().lines().join(u'\n') + u'\n').toUtf8());
    QVERIFY(!QFile::exists(stepPng(dir, steps + 1)));
    const QSize size(Surface::size, Surface::size);
    for (int n = 1; n <= steps; ++n) {
        const auto snapshot = readBitmap(rig.lesson().snapshots().path(n), size);
        QVERIFY2(snapshot.has_value(), qPrintable(u"snapshot %1"_s.arg(n)));
        const QImage png(stepPng(dir, n));
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), *snapshot);
    }
}

void SheetTest::refusedEventIsReportedLineByLine() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    const Outcome run = runSheet({u"断層"_s, u"断層"_s, u"断層"_s, u"--out"_s, dir});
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
    const Outcome run = runSheet(words + QStringList{u"--on-refusal=continue"_s, u"--out"_s, dir});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.contains(u"event 1 (もどる)"_s));
    QVERIFY(run.err.contains(
        u"event 2 (沈降) was not carried out:\n    すでに沈降して、海中になっています"_s));
    QVERIFY(run.err.contains(
        u"event 17 (溶岩) was not carried out:\n    おしまい。STARTしなおして下さい。"_s));
    QCOMPARE(contents(QDir(dir).filePath(u"list.txt"_s)).count('\n'), 15);
}

void SheetTest::scaledPicturesRepeatEachPixel() {
    QTemporaryDir out;
    const QString plain = out.filePath(u"plain"_s);
    const QString big = out.filePath(u"big"_s);
    QCOMPARE(runSheet({u"しゅう曲"_s, u"--out"_s, plain}).exitCode, 0);
    QCOMPARE(runSheet({u"しゅう曲"_s, u"--scale"_s, u"3"_s, u"--out"_s, big}).exitCode, 0);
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
    for (int x : {0, 178, 356}) {
        const QList<sheet::Run> runs = columnRuns(rig.surface().image(), x);
        QCOMPARE(runs.size(), 8);
        QCOMPARE(runs.first().top, 237);
        for (int i = 0; i < runs.size(); ++i) {
            QCOMPARE(runs[i].rows, 15);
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
    const QList<sheet::Run> expected{{3, 2, rock}, {5, 1, seaWater}, {6, 1, rock}};
    QCOMPARE(columnRuns(picture, 0), expected);
    QVERIFY(columnRuns(picture, 1).isEmpty());
    picture.fill(sky);
    QVERIFY(columnRuns(picture, 0).isEmpty());
}

void SheetTest::coloursAreNamedByWhatLaidThem_data() {
    QTest::addColumn<QString>("words");
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<int>("kind");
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
    QCOMPARE(int(kindOf(rig.surface().pixel(where.x(), where.y()))), kind);
}

// Rows: the events after START, then whether the last one may follow the
// others without hiding an event or being hidden.
void SheetTest::visibilityRules_data() {
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("allowed");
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
    QCOMPARE(keepsEveryEventVisible(past, next), allowed);
}

void SheetTest::randomHistoriesAreAcceptedInFull() {
    for (quint64 seed = 1; seed <= 12; ++seed) {
        const auto events = randomHistory(maxRandomEvents, seed, deliveredDataDir());
        QVERIFY(events.has_value());
        QCOMPARE(events->size(), maxRandomEvents);
        test::Rig rig;
        rig.simulation.start();
        for (EventCode code : *events) {
            QVERIFY(rig.lesson().buttonsEnabled());
            QVERIFY(rig.simulation.perform(code) > 0);
        }
        QCOMPARE(rig.effects.cautions, QStringList());
    }
    QVERIFY(!randomHistory(0, 1, deliveredDataDir()));
    QVERIFY(!randomHistory(maxRandomEvents + 1, 1, deliveredDataDir()));
}

// With SOURCE_DATE_EPOCH even the PDF's date stamp is fixed.
void SheetTest::sameSeedGivesTheSameFiles() {
    QTemporaryDir out;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"SOURCE_DATE_EPOCH"_s, u"1700000000"_s);
    QStringList lists;
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s}) {
        const QString seed = name == u"c"_s ? u"12"_s : u"11"_s;
        const Outcome run = runSheet({u"--random"_s, u"12"_s, u"--seed"_s, seed, u"--column"_s,
                                      u"60,300"_s, u"--out"_s, out.filePath(name)},
                                     environment);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith(u"seed "_s + seed + u": "_s));
        lists.append(QString::fromUtf8(contents(QDir(out.filePath(name)).filePath(u"list.txt"_s))));
    }
    const QStringList files = entries(out.filePath(u"a"_s));
    QCOMPARE(files.size(), 13 + 2);
    QCOMPARE(entries(out.filePath(u"b"_s)), files);
    for (const QString& file : files) {
        QCOMPARE(contents(QDir(out.filePath(u"b"_s)).filePath(file)),
                 contents(QDir(out.filePath(u"a"_s)).filePath(file)));
    }
    QVERIFY(lists[2] != lists[0]);
}

void SheetTest::worksheetHasThePupilsPageAndTheKey() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    const Outcome run =
        runSheet({u"堆積"_s, u"隆起"_s, u"しん食"_s, u"--column"_s, u"100,250"_s, u"--out"_s, dir});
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
    QVERIFY(pupil.contains(u"たい積した地層"_s));
    QVERIFY(pupil.contains(u"しん食面"_s));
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

void SheetTest::badRequestsNameTheProblemAndWriteNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown word") << QStringList{u"堆積"_s, u"たいせき"_s} << 1 << u"たいせき"_s;
    QTest::newRow("unknown option") << QStringList{u"堆積"_s, u"--colour"_s} << 1 << u"colour"_s;
    QTest::newRow("scale not a number")
        << QStringList{u"堆積"_s, u"--scale"_s, u"x2"_s} << 1 << u"--scale"_s;
    QTest::newRow("column off the picture")
        << QStringList{u"堆積"_s, u"--column"_s, u"357"_s} << 1 << u"357"_s;
    QTest::newRow("too many columns")
        << QStringList{u"堆積"_s, u"--column"_s, u"1,2,3,4,5"_s} << 1 << u"at most 4"_s;
    QTest::newRow("words and random")
        << QStringList{u"堆積"_s, u"--random"_s, u"3"_s} << 1 << u"not both"_s;
    QTest::newRow("seed alone") << QStringList{u"堆積"_s, u"--seed"_s, u"3"_s} << 1 << u"--seed"_s;
    QTest::newRow("output below a file") << QStringList{u"堆積"_s} << 2 << u"is not a folder"_s;
}

void SheetTest::badRequestsNameTheProblemAndWriteNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, named);
    QTemporaryDir out;
    QFile blocker(out.filePath(u"file"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = exitCode == 2 ? out.filePath(u"file/sheet"_s) : out.filePath(u"sheet"_s);
    const Outcome run = runSheet(arguments + QStringList{u"--out"_s, target});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(named), qPrintable(run.err));
    QCOMPARE(entries(out.path()), QStringList{u"file"_s});
}

void SheetTest::anEarlierSheetIsReplacedButOtherFilesAreKept() {
    QTemporaryDir out;
    const QString dir = out.filePath(u"sheet"_s);
    QCOMPARE(runSheet({u"堆積"_s, u"堆積"_s, u"--out"_s, dir}).exitCode, 0);
    QCOMPARE(runSheet({u"断層"_s, u"--out"_s, dir}).exitCode, 0);
    QCOMPARE(entries(dir),
             (QStringList{u"list.txt"_s, u"sheet.pdf"_s, u"step-01.png"_s, u"step-02.png"_s}));
    QCOMPARE(entries(out.path()), QStringList{u"sheet"_s});

    QFile notes(QDir(dir).filePath(u"notes.txt"_s));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    const Outcome run = runSheet({u"堆積"_s, u"--out"_s, dir});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(u"holds other files"_s));
    QVERIFY(notes.exists());
    QCOMPARE(contents(QDir(dir).filePath(u"list.txt"_s)), "  1：堆積\n  2：断層\n"_ba);
}

QTEST_GUILESS_MAIN(SheetTest)
#include "tst_sheet.moc"
