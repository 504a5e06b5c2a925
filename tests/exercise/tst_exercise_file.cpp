// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise file and the class file as formats other programs read:
// exact bytes written, every kind of bad file named in its message.
#include "answers.h"
#include "exercise_file.h"
#include "exercise_test_words.h"
#include "history_replayer.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::exercise;

// Holds the exercise and class formats to exact bytes, and the reader to distrust of what a file
// claims. Bad JSON and unreadable paths must each give a FileProblem and a message that names the
// cause. Good files are read by replaying their events, so swappable pairs, right orders and the
// target picture are computed afresh, and the tests write wrong ones on purpose to see them
// corrected. The atomic writer is tested on real files in a temporary folder, with POSIX calls for
// links, modes and pipes. The metatype lets FileProblem be a table column.
Q_DECLARE_METATYPE(strativa::exercise::FileProblem)

class ExerciseFileTest : public QObject {
    Q_OBJECT
private slots:
    void badFileIsRejectedWithItsProblemNamed_data();
    void badFileIsRejectedWithItsProblemNamed();
    void fileThatCannotBeAnExerciseIsNotRead_data();
    void fileThatCannotBeAnExerciseIsNotRead();
    void byteOrderMarkIsSkipped();
    void writtenExerciseReadsBackWithItsPairsRecomputed();
    void listedAnswersAreReplayedNotTrusted_data();
    void listedAnswersAreReplayedNotTrusted();
    void exerciseBytesAreFixed();
    void classFileBytesAreFixed();
    void atomicWriteReplacesOrLeavesTheOldFile();
    void atomicWriteGoesThroughALinkAndKeepsTheMode();
    void withoutAProgramFolderTheBuiltSectionIsTheTarget();
};

void ExerciseFileTest::badFileIsRejectedWithItsProblemNamed_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<FileProblem>("problem");
    QTest::addColumn<QString>("named");
    // Left open like a sentence cut off: a row adds its members and the closing brace, except
    // where the missing brace is the point.
    const QByteArray head = R"({"format": "strativa-exercise", "version": 1, )";
    QTest::newRow("not JSON") << QByteArray("堆積 隆起") << FileProblem::NotJson << u"JSON"_s;
    QTest::newRow("cut short") << head + R"("events": ["堆積")" << FileProblem::NotJson
                               << u"バイト目"_s;
    QTest::newRow("a list, not an object")
        << QByteArray(R"(["堆積"])") << FileProblem::OtherFormat << u"オブジェクト"_s;
    // This is sound JSON of the same program, and the message names the format found so that the
    // reader can tell what was opened.
    QTest::newRow("the class file")
        << QByteArray(R"({"format": "strativa-class", "version": 1, "sheets": []})")
        << FileProblem::OtherFormat << u"\"strativa-class\""_s;
    QTest::newRow("no format") << QByteArray(R"({"version": 1, "events": ["堆積"]})")
                               << FileProblem::OtherFormat << u"書かれていません"_s;
    // A missing version counts as another format. NewerVersion is kept for a number above those
    // the reader knows.
    QTest::newRow("no version") << QByteArray(
                                       R"({"format": "strativa-exercise", "events": ["堆積"]})")
                                << FileProblem::OtherFormat << u"\"version\""_s;
    // The writer puts version 2 and the reader takes 1 and 2, so 3 is the first too new. Raising
    // the written version means changing this row.
    QTest::newRow("newer version")
        << QByteArray(R"({"format": "strativa-exercise", "version": 3, "events": ["堆積"]})")
        << FileProblem::NewerVersion << u"version 3"_s;
    QTest::newRow("no events") << head + R"("title": "x"})" << FileProblem::NoEventList
                               << u"\"events\""_s;
    QTest::newRow("events not a list")
        << head + R"("events": "堆積 隆起"})" << FileProblem::NoEventList << u"\"events\""_s;
    QTest::newRow("empty events") << head + R"("events": []})" << FileProblem::NoEvents
                                  << u"一つも"_s;
    // Positions in messages count from 1, as a teacher would count the words.
    QTest::newRow("unknown word") << head + R"("events": ["堆積", "噴火"]})"
                                  << FileProblem::UnknownEvent << u"2 番目のできごと「噴火」"_s;
    // A worksheet takes these words; the file keeps to its own.
    QTest::newRow("an English alias") << head + R"("events": ["deposition"]})"
                                      << FileProblem::UnknownEvent << u"「deposition」"_s;
    QTest::newRow("the list's text")
        << head + R"("events": ["溶岩進入"]})" << FileProblem::UnknownEvent << u"「溶岩進入」"_s;
    QTest::newRow("a step back") << head + R"("events": ["堆積", "もどる"]})"
                                 << FileProblem::UnknownEvent << u"2 番目のできごと「もどる」"_s;
    QTest::newRow("a number for a word")
        << head + R"("events": [1]})" << FileProblem::UnknownEvent << u"1 番目"_s;
    // All three words are known, but replaying refuses deposition straight after the uplift, so
    // the problem is Refused and not UnknownEvent.
    QTest::newRow("refused history") << head + R"("events": ["堆積", "隆起", "堆積"]})"
                                     << FileProblem::Refused << u"3 番目のできごと「堆積」"_s;
    // Seven pairs make 14 events, which the lesson accepts, and the uplift after them is the 15th.
    // Alternating the two movements keeps an earlier refusal from hiding the limit.
    QTest::newRow("past the lesson's end")
        << head + QByteArray(R"("events": [)") + QByteArray(R"("隆起", "沈降", )").repeated(7) +
               R"("隆起"]})"
        << FileProblem::Refused << u"15 番目"_s;
}

// Each is rejected with its own problem and a message naming it.
void ExerciseFileTest::badFileIsRejectedWithItsProblemNamed() {
    QFETCH(QByteArray, json);
    QFETCH(FileProblem, problem);
    QFETCH(QString, named);
    // The bytes go straight to the parser, so no file error can stand in for the problem expected.
    const ExerciseRead read = parseExercise(json.toStdString(), dataDir());
    QVERIFY(!read.exercise);
    QCOMPARE(int(read.problem), int(problem));
    QVERIFY2(mentions(read.message, named), read.message.c_str());
}

void ExerciseFileTest::fileThatCannotBeAnExerciseIsNotRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << u"missing"_s;
    QTest::newRow("a loop of links") << u"loop"_s;
    QTest::newRow("a folder") << u"folder"_s;
    QTest::newRow("a pipe") << u"pipe"_s; // would keep the program waiting
    QTest::newRow("too large") << u"large"_s;
}

// Each row starts with an empty folder and puts something else under the same name. The kind
// "missing" creates nothing, which is why it has no branch.
void ExerciseFileTest::fileThatCannotBeAnExerciseIsNotRead() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"もんだい.strativa"_s);
    if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(u"もんだい.strativa"_s));
    // Opening a pipe for reading blocks until something writes to it, so the reader has to find
    // out what the path is before opening it in the ordinary way.
    if (kind == u"pipe")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // 2 << 20 is 2,097,152 bytes, or 2 MiB. They are blanks, so the size alone must lead to
    // Unreadable; parsed as text they would give a JSON problem instead.
    if (kind == u"large")
        QVERIFY(test::writeBytes(path, QByteArray(2 << 20, ' ')));
    // The link names itself, so following it never reaches a file. The name does exist, though,
    // and the message must not call it missing.
    if (kind == u"loop")
        QVERIFY(QFile::link(path, path));
    const ExerciseRead read = readExerciseFile(toUtf8(path), dataDir());
    QCOMPARE(int(read.problem), int(FileProblem::Unreadable));
    QVERIFY2(mentions(read.message, u"もんだい.strativa"_s), read.message.c_str());
    // Only a name that leads nowhere is said to be missing.
    QCOMPARE(mentions(read.message, u"というファイルはありません"_s), kind == u"missing"_s);
}

// The pairs in the file are not trusted: the reader finds them by replaying.
void ExerciseFileTest::byteOrderMarkIsSkipped() {
    // EF BB BF is the byte order mark some editors put before UTF-8 text. JSON has no place for
    // it, so it must be stepped over before parsing.
    const ExerciseRead read = parseExercise(
        "\xEF\xBB\xBF{\"format\": \"strativa-exercise\", \"version\": 1, \"events\": [\"堆積\"]}",
        dataDir());
    QVERIFY2(read.exercise, read.message.c_str());
    QCOMPARE(read.exercise->events, events(u"堆積"_s));
}

void ExerciseFileTest::writtenExerciseReadsBackWithItsPairsRecomputed() {
    Exercise exercise;
    // The quotation marks check that text is escaped on writing and restored on reading.
    exercise.title = "もんだい \"3\"";
    exercise.level = 2;
    exercise.number = 3;
    // This is 2^53 - 1, the end of the range in which a double holds every whole number exactly,
    // so a seed this large must come back without rounding.
    exercise.seed = 9007199254740991ull;
    exercise.events = events(u"堆積 火山灰 隆起 しん食"_s);
    // Wrong on purpose. Replaying finds a single pair, index 1, the ash and the uplift, so the
    // expected value is changed to that after the file is written.
    exercise.swappable = {0, 2};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"exercise-03.strativa"_s);
    QVERIFY(writeFileAtomically(toUtf8(path), exerciseJson(exercise), nullptr));
    const ExerciseRead read = readExerciseFile(toUtf8(path), dataDir());
    QVERIFY2(read.exercise, read.message.c_str());
    exercise.swappable = {1};
    // The file was written without orders set. The reader puts the history first and adds the
    // order its one swap gives.
    exercise.answers = {exercise.events, events(u"堆積 隆起 火山灰 しん食"_s)};
    QCOMPARE(*read.exercise, exercise);
    QCOMPARE(read.target, replayHistory(exercise.events, dataDir()).picture);
}

// 「しゅう曲 断層 隆起 溶岩 沈降」 has right orders no swap of neighbours
// gives. A version 1 file has the swaps alone; a version 2 file's listed
// orders are kept only when they replay right.
void ExerciseFileTest::listedAnswersAreReplayedNotTrusted_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("answers");
    // Within this function the name hides the helper events(), so the orders below are kept as
    // text and turned into events in the test.
    const QByteArray events = R"("events": ["しゅう曲", "断層", "隆起", "溶岩", "沈降"])";
    const QString own = u"しゅう曲 断層 隆起 溶岩 沈降"_s;
    const QString farOff = u"しゅう曲 隆起 沈降 断層 溶岩"_s;
    // The right swaps of neighbours, at indexes 1, 2 and 3 of the history. The swap at index 0
    // gives another picture, so the pair [0, 1] claimed by the version 1 row must vanish.
    const QStringList swaps{u"しゅう曲 隆起 断層 溶岩 沈降"_s, u"しゅう曲 断層 溶岩 隆起 沈降"_s,
                            u"しゅう曲 断層 隆起 沈降 溶岩"_s};
    QTest::newRow("version 1, pairs recomputed")
        << R"({"format": "strativa-exercise", "version": 1, )" + events +
               R"(, "swappable": [[0, 1]]})"
        << QStringList{own} + swaps;
    // This order is more than one swap away from the history, so it can come from the file's list
    // alone. It is placed after the history and before the swaps.
    QTest::newRow("version 2, a far-off right order kept")
        << R"({"format": "strativa-exercise", "version": 2, )" + events +
               R"(, "answers": [["しゅう曲", "隆起", "沈降", "断層", "溶岩"]]})"
        << QStringList{own, farOff} + swaps;
    // A bad entry costs that entry and not the file: the wrong order, the short one, the unknown
    // word and the bare 7 are skipped, and the doubled order is kept once.
    QTest::newRow("version 2, wrong, short, unknown and doubled orders left out")
        << R"({"format": "strativa-exercise", "version": 2, )" + events +
               R"(, "answers": [["断層", "しゅう曲", "隆起", "溶岩", "沈降"], ["しゅう曲"], )"
               R"(["しゅう曲", "隆起", "沈降", "断層", "噴火"], 7, )"
               R"(["しゅう曲", "隆起", "沈降", "断層", "溶岩"], )"
               R"(["しゅう曲", "隆起", "沈降", "断層", "溶岩"]]})"
        << QStringList{own, farOff} + swaps;
}

void ExerciseFileTest::listedAnswersAreReplayedNotTrusted() {
    QFETCH(QByteArray, json);
    QFETCH(QStringList, answers);
    const ExerciseRead read = parseExercise(json.toStdString(), dataDir());
    QVERIFY2(read.exercise, read.message.c_str());
    std::vector<Events> expected;
    for (const QString& order : answers)
        expected.push_back(events(order));
    // The sequence counts as well as the contents, since the history must stay first.
    QCOMPARE(read.exercise->answers, expected);
    // Every order kept is one the exhaustive search finds too.
    HistoryReplayer replayer(dataDir());
    // The check goes one way: each order kept must be among all the right ones, but a file may
    // list fewer than the search finds.
    const RightOrders all = rightOrders(replayer, read.exercise->events, read.target);
    for (const Events& order : read.exercise->answers)
        QVERIFY(holds(all.orders, order));
}

void ExerciseFileTest::exerciseBytesAreFixed() {
    Exercise exercise;
    exercise.title = "もんだい 3";
    exercise.level = 2;
    // No answers are set, yet the expected text lists this history under "answers": the writer
    // supplies it as the one known order. The unset number and seed are left out.
    exercise.events = events(u"堆積 隆起 しん食 沈降 堆積 火山灰 溶岩"_s);
    // Compared as QString so that a failure shows the Japanese words rather than bytes.
    QCOMPARE(toQString(exerciseJson(exercise)),
             uR"({"format": "strativa-exercise", "version": 2, "title": "もんだい 3", "level": 2, )"
             uR"("events": ["堆積", "隆起", "しん食", "沈降", "堆積", "火山灰", "溶岩"], )"
             uR"("swappable": [], )"
             uR"("answers": [["堆積", "隆起", "しん食", "沈降", "堆積", "火山灰", "溶岩"]]})"
             u"\n"_s);
    // The longer captions of the two volcanic events are accepted as well as the short words, and
    // both give the same events.
    const QByteArray captions =
        R"({"format": "strativa-exercise", "version": 1, "events": ["火山活動（火山灰）", "火山活動（溶岩）"]})";
    const ExerciseRead read = parseExercise(captions.toStdString(), dataDir());
    QVERIFY2(read.exercise, read.message.c_str());
    QCOMPARE(read.exercise->events, events(u"火山灰 溶岩"_s));
}

void ExerciseFileTest::classFileBytesAreFixed() {
    ClassSet set;
    set.level = 2;
    set.seed = 7;
    Exercise sheet;
    sheet.number = 1;
    sheet.seed = 123;
    sheet.events = events(u"堆積 隆起 しん食"_s);
    // An index i is written as the pair [i, i + 1], so 0 becomes [0, 1] in the expected text.
    sheet.swappable = {0};
    sheet.answers = {sheet.events, events(u"隆起 堆積 しん食"_s)};
    // The sheets differ in number alone, which is enough to fix the comma between them and its
    // absence after the last.
    set.sheets = {sheet, sheet};
    set.sheets[1].number = 2;
    QCOMPARE(toQString(classJson(set)),
             uR"({"format": "strativa-class", "version": 2, "level": 2, "seed": 7,
 "sheets": [
  {"number": 1, "seed": 123, "events": ["堆積", "隆起", "しん食"], "swappable": [[0, 1]], "answers": [["堆積", "隆起", "しん食"], ["隆起", "堆積", "しん食"]]},
  {"number": 2, "seed": 123, "events": ["堆積", "隆起", "しん食"], "swappable": [[0, 1]], "answers": [["堆積", "隆起", "しん食"], ["隆起", "堆積", "しん食"]]}
]}
)"_s);
    QVERIFY(QJsonDocument::fromJson(QByteArray::fromStdString(classJson(set))).isObject());
    // A set without sheets must still be whole JSON, with its empty list closed.
    QVERIFY(QJsonDocument::fromJson(QByteArray::fromStdString(classJson(ClassSet{}))).isObject());
}

void ExerciseFileTest::atomicWriteReplacesOrLeavesTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.strativa"_s);
    QVERIFY(test::writeBytes(path, "old"));
    QVERIFY(writeFileAtomically(toUtf8(path), "new", nullptr));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
    std::string error;
    // The folder does not exist, so the write has to fail and give a reason, without creating the
    // folders on the way.
    QVERIFY(
        !writeFileAtomically(toUtf8(dir.filePath(u"no/such/folder/a.strativa"_s)), "x", &error));
    QVERIFY(!error.empty());
    // Checked after one write that worked and one that failed: a temporary file left under a
    // visible name would appear in this list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"a.strativa"_s});
}

// As the save dialogs have always written: the file a link names, its mode
// kept, the link left a link.
void ExerciseFileTest::atomicWriteGoesThroughALinkAndKeepsTheMode() {
    QTemporaryDir dir;
    const std::string file = toUtf8(dir.filePath(u"real.strativa"_s));
    const std::string link = toUtf8(dir.filePath(u"link.strativa"_s));
    QVERIFY(test::writeBytes(toQString(file), "old"));
    // A mode unlike the usual defaults for new files, so a replacement that took a fresh file's
    // mode would be noticed.
    QCOMPARE(::chmod(file.c_str(), 0640), 0);
    // The target is relative, so it is resolved from the folder of the link and not from the one
    // the test runs in.
    QCOMPARE(::symlink("real.strativa", link.c_str()), 0);
    QVERIFY(writeFileAtomically(link, "new", nullptr));
    struct stat info {};
    // lstat looks at the link itself, whereas stat below follows it. Replacing the path directly
    // would leave an ordinary file here and the old text in the real one.
    QCOMPARE(::lstat(link.c_str(), &info), 0);
    QVERIFY(S_ISLNK(info.st_mode));
    QCOMPARE(::stat(file.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    QCOMPARE(info.st_mode & 0777, 0640u);
    QFile real(toQString(file));
    QVERIFY(real.open(QIODevice::ReadOnly));
    QCOMPARE(real.readAll(), QByteArray("new"));
    // The file and the link, and no temporary file beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);
    std::string error;
    // A folder cannot be replaced by a file, and the reason must reach the caller.
    QVERIFY(!writeFileAtomically(toUtf8(dir.path()), "x", &error));
    QCOMPARE(toQString(error), u"Filename refers to a directory"_s);
}

// A shell with no program folder (the web one) reads an exercise against the
// initial section the delivered file is generated from.
void ExerciseFileTest::withoutAProgramFolderTheBuiltSectionIsTheTarget() {
    const std::string json =
        R"({"format": "strativa-exercise", "version": 1, "events": ["堆積", "火山灰", "隆起", "しん食"]})";
    // An empty folder name makes the reader build the initial section itself instead of loading
    // the delivered one.
    const ExerciseRead read = parseExercise(json, std::string());
    QVERIFY2(read.exercise, read.message.c_str());
    const ExerciseRead delivered = parseExercise(json, dataDir());
    // Equal pictures show that both sections are the same. If they drifted apart, one history
    // could be judged differently depending on the shell.
    QCOMPARE(read.target, delivered.target);
    QCOMPARE(*read.exercise, *delivered.exercise);
}

QTEST_GUILESS_MAIN(ExerciseFileTest)
#include "tst_exercise_file.moc"
