// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Marking a class's answers: the verdict is the replayed one whatever a file
// claims, answers to another exercise are reported, and bad input stops the
// teacher's command before anything is written.
#include "class_file.h"
#include "event_words.h"
#include "exercise_words.h"
#include "marking.h"
#include "qt_bridge.h"
#include "scratch_program_folder.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::exercise;
using namespace strativa::sheet;

// Checks marking from input files to verdicts, table, summary and program output. Before each test
// a fresh temporary folder gets a class.json holding a two-sheet set; the tests then add answer
// files to it. Most tests pass these through one helper to markAnswers and compare the Marking or
// error that comes back. One test instead runs the program as a separate process and looks at its
// exit code and files, and the last works on class JSON in memory. Mark is registered as a
// metatype so that a data table can carry it as a column.
Q_DECLARE_METATYPE(strativa::sheet::Mark)

namespace {

// Splits at spaces only, and repeated spaces add no empty word. The commas used in the paper
// answers are not separators here.
exercise::Events eventsOf(const QString& words) {
    exercise::Events list;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts))
        list.push_back(eventForWord(toUtf8(word)));
    return list;
}

// Sheet 1 has a pair that may be swapped (火山灰 and 隆起); sheet 2 has none.
ClassSet classSet() {
    ClassSet set;
    set.level = 1;
    set.seed = 5;
    Exercise one;
    one.number = 1;
    one.events = eventsOf(u"堆積 火山灰 隆起 しん食"_s);
    // The index counts from 0 and names the first of the pair, so 1 lets positions 1 and 2 trade
    // places. Reordering the events above means changing this too.
    one.swappable = {1};
    Exercise two;
    two.number = 2;
    two.events = eventsOf(u"堆積 隆起 しん食"_s);
    set.sheets = {one, two};
    return set;
}

// Only the events and the name vary. The fixed figures come back in the results table, where 412
// seconds must read 0:06:52 (6 × 60 + 52), so changing one here breaks the expected row there.
Attempt attemptOf(const QString& words, const std::string& name = "田中") {
    Attempt attempt;
    attempt.events = eventsOf(words);
    attempt.differs = 2;
    attempt.stepsBack = 5;
    attempt.answerShown = true;
    attempt.seconds = 412;
    attempt.name = name;
    return attempt;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once per row.
class MarkingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void typedAnswerIsMarkedByReplaying_data();
    void typedAnswerIsMarkedByReplaying();
    void answerFilesAreMarkedOrReported();
    void resultsTableAndSummary();
    void badInputNamesTheFileAndLine_data();
    void badInputNamesTheFileAndLine();
    void programWritesResultsOrNothing();
    void classFileReadsBackWhatWasWritten();

private:
    QString file(const QString& name) const { return QDir(dir_->path()).filePath(name); }
    // Resolves the names against the test's folder and marks them in the order given. The result
    // is empty when marking stopped, and the reason is then in error if the caller passed a
    // pointer.
    std::optional<Marking> marked(const QStringList& names, QString* error = nullptr) {
        QStringList paths;
        for (const QString& name : names)
            paths.append(file(name));
        const MarkingRead read = markAnswers(dir_->path(), paths, deliveredDataDir());
        if (error)
            *error = read.error;
        return read.marking;
    }

    // Replaced before each test, and destroying the old object removes its folder, so no answer
    // file is left over for the next row.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs before every test and every data row. If a check fails here, Qt Test skips the test itself,
// so no test starts without its class.json.
void MarkingTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(
        test::writeBytes(file(u"class.json"_s), QByteArray::fromStdString(classJson(classSet()))));
}

void MarkingTest::typedAnswerIsMarkedByReplaying_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<Mark>("mark");
    QTest::addColumn<int>("wrongAt"); // 1-based; 0: none
    QTest::addColumn<QString>("wrongWord");
    QTest::newRow("the sheet's own order")
        << u"1,堆積,火山灰,隆起,しん食"_s << Mark::Solved << 0 << QString();
    // The words may also share one field, separated by spaces. The order is right because 火山灰 and
    // 隆起 may be swapped on sheet 1.
    QTest::newRow("another right order")
        << u"1,堆積 隆起 火山灰 しん食"_s << Mark::Solved << 0 << QString();
    // 隆起 in second place is still allowed by the swap, so the first wrong step is the third: しん食
    // comes while 火山灰 is still due.
    QTest::newRow("a wrong order")
        << u"1,堆積,隆起,しん食,火山灰"_s << Mark::Differs << 3 << u"しん食"_s;
    // A short answer is not always Unfinished. しん食 as the very first step gives Differs, while the
    // repeated 堆積 two rows further down stays Unfinished although it has a wrong step as well.
    QTest::newRow("refused, though short") << u"2,しん食"_s << Mark::Differs << 1 << u"しん食"_s;
    QTest::newRow("one too short") << u"2,堆積,隆起"_s << Mark::Unfinished << 0 << QString();
    QTest::newRow("short and already wrong")
        << u"1,堆積,堆積"_s << Mark::Unfinished << 2 << u"堆積"_s;
    // Sheet 2 has three events, so the fourth word is the wrong step although the first three are
    // right.
    QTest::newRow("one too many") << u"2,堆積,隆起,しん食,沈降"_s << Mark::Differs << 4
                                  << u"沈降"_s;
    // Empty fields count as no words at all, which leaves an unfinished answer without a wrong
    // step.
    QTest::newRow("nothing written") << u"2,,,"_s << Mark::Unfinished << 0 << QString();
    QTest::newRow("full-width number, 、 and captions")
        << u"２、堆積、隆起、しん食"_s << Mark::Solved << 0 << QString();
}

void MarkingTest::typedAnswerIsMarkedByReplaying() {
    QFETCH(QString, line);
    QFETCH(Mark, mark);
    QFETCH(int, wrongAt);
    QFETCH(QString, wrongWord);
    QVERIFY(test::writeBytes(file(u"paper.csv"_s), line.toUtf8()));
    QString error;
    const auto marking = marked({u"paper.csv"_s}, &error);
    QVERIFY2(marking, qPrintable(error));
    QCOMPARE(marking->answers.size(), 1);
    const MarkedAnswer& answer = marking->answers.first();
    QCOMPARE(answer.mark, mark);
    QCOMPARE(answer.source, u"paper.csv:1"_s);
    // A failed QCOMPARE returns from the test, so the dereference below is reached only when a
    // wrong step exists. The stored index counts from 0, the table from 1.
    QCOMPARE(answer.wrong.has_value(), wrongAt > 0);
    if (wrongAt > 0) {
        QCOMPARE(answer.wrong->index + 1, wrongAt);
        QCOMPARE(toQString(eventWord(answer.wrong->given)), wrongWord);
    }
}

// The file's own "solved" is not trusted; an answer to anything but the
// set's sheet of its number is kept in the results, unmarked.
void MarkingTest::answerFilesAreMarkedOrReported() {
    const ClassSet set = classSet();
    // Sheet 2's three events with 沈降 added, so replaying must find a difference in spite of the
    // solved flag set next.
    Attempt claimsSolved = attemptOf(u"堆積 隆起 しん食 沈降"_s);
    claimsSolved.solved = true;
    const Attempt right = attemptOf(u"堆積 火山灰 隆起 しん食"_s);
    // The copy keeps number 2 and only the events change, so the number alone would match the set.
    // The two exercises below fail on the number instead: one has none, the other has 9.
    Exercise foreign = set.sheets[1];
    foreign.events = eventsOf(u"堆積 堆積"_s);
    Exercise practice = set.sheets[1];
    practice.number.reset();
    Exercise missing = set.sheets[1];
    missing.number = 9;
    // The names are deliberately out of sheet order, so that the sorting shows, and the last one
    // has its extension in capitals.
    const std::vector<std::pair<QString, std::string>> files{
        {u"No02-a.strativa"_s, answerJson(set.sheets[1], claimsSolved)},
        {u"No01-b.strativa"_s, answerJson(set.sheets[0], right)},
        {u"No02-c.strativa"_s, answerJson(foreign, right)},
        {u"d.strativa"_s, answerJson(practice, right)},
        {u"No09-e.STRATIVA"_s, answerJson(missing, right)},
    };
    QStringList names;
    for (const auto& [name, bytes] : files) {
        QVERIFY(test::writeBytes(file(name), QByteArray::fromStdString(bytes)));
        names.append(name);
    }
    QString error;
    const auto marking = marked(names, &error);
    QVERIFY2(marking, qPrintable(error));
    QCOMPARE(marking->answers.size(), 5);
    // In the order of the sheets' numbers, those of one sheet as given.
    QStringList seen;
    for (const MarkedAnswer& a : marking->answers)
        seen.append(a.source + u' ' + markText(a.mark));
    // The answer without a number comes first. The two for sheet 2 keep the order in which they
    // were passed, a before c.
    QCOMPARE(seen, (QStringList{u"d.strativa 採点なし"_s, u"No01-b.strativa 正解"_s,
                                u"No02-a.strativa ちがう"_s, u"No02-c.strativa 採点なし"_s,
                                u"No09-e.STRATIVA 採点なし"_s}));
    // One warning for each unmarked answer: c, d and e.
    QCOMPARE(marking->warnings.size(), 3);
    QVERIFY(marking->warnings.join(u'\n').contains(u"No02-c.strativa: the answer is to another "
                                                   u"exercise than the set's sheet 2"_s));
    QCOMPARE(marking->answers[1].name, u"田中"_s);
    QCOMPARE(*marking->answers[1].attempt, right);
}

void MarkingTest::resultsTableAndSummary() {
    QVERIFY(test::writeBytes(
        file(u"paper.csv"_s),
        u"\uFEFF番号,こたえ\r\n1,堆積,隆起,しん食,火山灰\r\n\r\n1,堆積,隆起,しん食\r\n"
        u"1,堆積,火山灰,隆起,しん食\r\n2,堆積\r\n"_s.toUtf8()));
    // This name tests the quoting: it holds a comma and quotation marks, and a spreadsheet would
    // take the leading = for a formula. The table must put an apostrophe before it, double the
    // inner quotes and quote the whole field.
    const Attempt named = attemptOf(u"堆積 隆起 しん食"_s, "=1+1, \"7\"");
    QVERIFY(test::writeBytes(file(u"No02.strativa"_s),
                             QByteArray::fromStdString(answerJson(classSet().sheets[1], named))));
    const auto marking = marked({u"paper.csv"_s, u"No02.strativa"_s});
    QVERIFY(marking);
    const QByteArray csv = resultsCsv(*marking);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList rows = QString::fromUtf8(csv.mid(3)).split(u"\r\n"_s);
    QCOMPARE(rows.size(), 7); // the header, five answers, the last line's end
    QCOMPARE(rows[0], u"番号,名前,結果,こたえの順番,ちがう回数,もどった回数,こたえを見た,時間,"
                      u"ファイル,メモ"_s);
    // A paper answer has no name and no recorded attempt, so those columns stay empty instead of
    // showing zeros.
    QCOMPARE(rows[1], u"1,,ちがう,堆積 隆起 しん食 火山灰,,,,,paper.csv:2,"_s);
    QCOMPARE(rows[5], u"2,\"'=1+1, \"\"7\"\"\",正解,堆積 隆起 しん食,2,5,はい,0:06:52,"
                      u"No02.strativa,"_s);

    const QList<SheetSummary> summaries = sheetSummaries(*marking);
    QCOMPARE(summaries.size(), 2);
    QCOMPARE(summaries[0].answers, 3);
    QCOMPARE(summaries[0].solved, 1);
    QVERIFY(summaries[0].commonWrong);
    QCOMPARE(summaries[0].commonWrongCount, 2);
    // The correction names the sheet's own third event, 隆起, even though these answers already gave
    // it in second place.
    QCOMPARE(wrongStepText(*summaries[0].commonWrong, summaries[0].sheetEvents),
             u"3 番目に しん食（正しくは 隆起）"_s);
    QCOMPARE(summaries[1].answers, 2);
    QCOMPARE(summaries[1].solved, 1);
    QVERIFY(!summaries[1].commonWrong); // only a short answer, no wrong step
}

void MarkingTest::badInputNamesTheFileAndLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown word") << u"a.csv"_s << QByteArray("1,堆積\n2,堆積,噴火\n")
                                  << u"a.csv line 2: unknown event word \"噴火\""_s;
    QTest::newRow("a number not in the set")
        << u"a.csv"_s << QByteArray("番号\n1,堆積\n9,堆積\n")
        << u"a.csv line 3: the set has no sheet 9 (its sheets: 1, 2)"_s;
    QTest::newRow("no number after the header")
        << u"a.csv"_s << QByteArray("1,堆積\nx7,堆積\n") << u"a.csv line 2: \"x7\" is not"_s;
    QTest::newRow("a step back") << u"a.csv"_s << QByteArray("1,堆積,もどる\n")
                                 << u"a.csv line 1: \"もどる\" is a step back"_s;
    // The byte 0x91 cannot begin a character in UTF-8, so decoding fails on the first word.
    QTest::newRow("Shift_JIS") << u"a.csv"_s << QByteArray("1,\x91\xCD\x90\xCF\n")
                               << u"a.csv line 1: not UTF-8"_s;
    // The JSON breaks off inside an array on its third line, and the error has to name that line.
    QTest::newRow("damaged answer file")
        << u"No01.strativa"_s
        << QByteArray("{\"format\": \"strativa-exercise\",\n \"version\": 1,\n \"events\": [")
        << u"No01.strativa line 3: "_s;
    QTest::newRow("an exercise, no answer")
        << u"No02.strativa"_s << QByteArray::fromStdString(exerciseJson(classSet().sheets[1]))
        << u"No02.strativa: "_s;
    // Only the attempt's word is swapped; the exercise's own events stay valid. The replacement
    // depends on the exact text answerJson writes: if that changes, nothing is replaced, the
    // answer stays readable and this row fails.
    QTest::newRow("answer with an unknown word")
        << u"No02.strativa"_s
        << QByteArray::fromStdString(answerJson(classSet().sheets[1], attemptOf(u"堆積"_s)))
               .replace("\"attempt\": {\"version\": 1, \"name\": \"田中\", \"events\": [\"堆積\"",
                        "\"attempt\": {\"version\": 1, \"events\": [\"噴火\"")
        << u"「噴火」"_s;
}

void MarkingTest::badInputNamesTheFileAndLine() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    QVERIFY(test::writeBytes(file(name), bytes));
    QString error;
    // No Marking at all may come back, and the error must begin with the full path, not just the
    // file name.
    QVERIFY(!marked({name}, &error));
    QVERIFY2(error.contains(named), qPrintable(error));
    QVERIFY2(error.startsWith(file(name)), qPrintable(error));
}

// Exit 2 and no results folder for bad input; the files for good input.
void MarkingTest::programWritesResultsOrNothing() {
    QVERIFY(test::writeBytes(file(u"good.csv"_s), "1,堆積,火山灰,隆起,しん食\n"));
    // Its first line is valid and the second names sheet 3, which the set lacks. Passing good.csv
    // before it shows that one bad line holds back the good answers too.
    QVERIFY(test::writeBytes(file(u"bad.csv"_s), "1,堆積\n3,堆積\n"));
    const QString results = file(u"results"_s);
    const test::ProgramRun bad = test::runSheet(
        {u"--mark"_s, dir_->path(), file(u"good.csv"_s), file(u"bad.csv"_s), u"--out"_s, results});
    QCOMPARE(bad.exitCode, 2);
    QVERIFY2(bad.err.contains(u"bad.csv line 2"_s), qPrintable(bad.err));
    QVERIFY(bad.err.contains(u"nothing was written"_s));
    // All three runs share this output path, so the failing ones have to come before the good one,
    // which creates the folder.
    QVERIFY(!QFileInfo::exists(results));

    const test::ProgramRun noSet =
        test::runSheet({u"--mark"_s, file(u"nowhere"_s), file(u"good.csv"_s), u"--out"_s, results});
    QCOMPARE(noSet.exitCode, 2);
    QVERIFY2(noSet.err.contains(u"nowhere"_s), qPrintable(noSet.err));
    QVERIFY(!QFileInfo::exists(results));

    const test::ProgramRun good =
        test::runSheet({u"--mark"_s, dir_->path(), file(u"good.csv"_s), u"--out"_s, results});
    QCOMPARE(good.exitCode, 0);
    QVERIFY(QFileInfo(QDir(results).filePath(u"results.csv"_s)).size() > 0);
    QProcess text;
    // Needs pdftotext, and pdfinfo further down, on the machine; if either cannot start,
    // waitForFinished returns false and the test fails. The "-" sends the text to standard output.
    text.start(u"pdftotext"_s, {QDir(results).filePath(u"results.pdf"_s), u"-"_s});
    QVERIFY(text.waitForFinished(60000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(pdf.contains(u"採点の結果"_s) && pdf.contains(u"1 人中 1 人が正解"_s),
             qPrintable(pdf));
    QProcess info;
    info.start(u"pdfinfo"_s, {QDir(results).filePath(u"results.pdf"_s)});
    QVERIFY(info.waitForFinished(60000));
    QVERIFY(info.readAllStandardOutput().contains("Pages:           1"));
}

void MarkingTest::classFileReadsBackWhatWasWritten() {
    ClassSet set = classSet();
    set.webUrl = "https://school.example/strativa/";
    const ClassRead read = parseClassSet(classJson(set));
    QVERIFY2(read.set, read.message.c_str());
    QCOMPARE(read.set->webUrl, set.webUrl);
    // Comparing the sizes first ends the test on a mismatch, so the loop never indexes past the
    // sheets that were read.
    QCOMPARE(read.set->sheets.size(), set.sheets.size());
    for (std::size_t i = 0; i < set.sheets.size(); ++i) {
        QCOMPARE(read.set->sheets[i].events, set.sheets[i].events);
        QCOMPARE(read.set->sheets[i].number, set.sheets[i].number);
        QCOMPARE(read.set->sheets[i].swappable, set.sheets[i].swappable);
    }
    // Each sheet is valid by itself; only the repeated number 1 makes the set unreadable. Answers
    // are matched to sheets by number, so a number must be unique within a set.
    const ClassRead twice = parseClassSet(
        R"({"format": "strativa-class", "version": 1, "sheets": [{"number": 1, "events": ["堆積"]},)"
        R"( {"number": 1, "events": ["堆積"]}]})");
    QVERIFY(!twice.set);
    QVERIFY(toQString(twice.message).contains(u"No. 1 のプリントが二つ"_s));
}

// Provides main with a QCoreApplication, so the tests run without a display. The moc file included
// below is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(MarkingTest)
#include "tst_marking.moc"
