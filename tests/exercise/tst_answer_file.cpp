// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The answer file as a format other programs read: the bytes written, what
// comes back, every kind of bad file named, and the name it is offered under.
#include "answer_file.h"
#include "exercise_test_words.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::exercise;

// Holds the answer format to its exact bytes, its round trip, its refusals and the file names
// offered for it. Two fixed values, an exercise and a pupil's attempt at it, pass through
// answerJson and come back through parseAnswer or readAnswerFile, and are then compared whole. The
// refusal table instead builds its JSON by hand, mostly by appending a bad attempt to one shared
// opening. Registering AttemptProblem as a metatype lets it be a column of that table. Reading
// replays the exercise's history, so these tests need the data folder.
Q_DECLARE_METATYPE(strativa::exercise::AttemptProblem)

namespace {

// The list of answers holds the history alone and swappable stays empty, because that is what the
// reader finds for these events. The round trip compares whole exercises, so changed events may
// need both fields changed too.
Exercise sheetSeven() {
    Exercise exercise;
    exercise.level = 1;
    exercise.number = 7;
    exercise.seed = 12;
    exercise.events = events(u"堆積 隆起 しん食"_s);
    exercise.answers = {exercise.events};
    return exercise;
}

// The solved flag is left at its default, which the fixed bytes show as false. The space in the
// name must survive writing, since blanks inside a name are kept.
Attempt pupilsAttempt() {
    Attempt attempt;
    attempt.events = events(u"堆積 隆起"_s);
    attempt.differs = 2;
    attempt.stepsBack = 3;
    attempt.answerShown = true;
    attempt.seconds = 412;
    attempt.name = "7 たなか";
    return attempt;
}

// The outer object is left open: a row appends the value of "attempt" and then the closing brace.
// The exercise part is sound, so what is refused after it is the attempt or the JSON as a whole.
const QByteArray head = R"({"format": "strativa-exercise", "version": 1, "number": 7, )"
                        R"("events": ["堆積", "隆起", "しん食"], "swappable": [], "attempt": )";

} // namespace

class AnswerFileTest : public QObject {
    Q_OBJECT
private slots:
    void answerBytesAreFixed();
    void answerComesBackAndOpensAsTheExercise();
    void attemptOfALesson();
    void answerFileOnDiskIsRead();
    // Qt Test runs the function ending in _data first and then the test once for each row it made,
    // so the two names must keep matching.
    void badAnswerIsRefusedWithItsProblemNamed_data();
    void badAnswerIsRefusedWithItsProblemNamed();
    void defaultFileNameIsSafeEverywhere_data();
    void defaultFileNameIsSafeEverywhere();
};

void AnswerFileTest::answerBytesAreFixed() {
    // The exercise and the attempt carry version numbers of their own, here 2 and 1. The line
    // break before "attempt" and the one at the end belong to the format, and the empty title is
    // left out while the empty swappable list is written.
    const QByteArray expected =
        R"({"format": "strativa-exercise", "version": 2, "level": 1, "number": 7, "seed": 12, )"
        R"("events": ["堆積", "隆起", "しん食"], "swappable": [], )"
        R"("answers": [["堆積", "隆起", "しん食"]],)"
        "\n"
        R"( "attempt": {"version": 1, "name": "7 たなか", "events": ["堆積", "隆起"], )"
        R"("solved": false, "differs": 2, "stepsBack": 3, "answerShown": true, "seconds": 412}})"
        "\n";
    QCOMPARE(QByteArray::fromStdString(answerJson(sheetSeven(), pupilsAttempt())), expected);
}

// Nothing is lost on the way, and a reader of exercises opens it as the
// exercise it answers.
void AnswerFileTest::answerComesBackAndOpensAsTheExercise() {
    Attempt attempt = pupilsAttempt();
    attempt.solved = true;
    // The tab and the line break go before the cut is made. What is left begins with 5 characters,
    // 出席番号7, so 59 of the 70 letters fit within 64. The limit counts characters and not bytes: the
    // result takes 72 bytes in UTF-8.
    attempt.name = "出席番号\t7\n" + std::string(70, 'a'); // controls dropped, cut to 64
    const std::string bytes = answerJson(sheetSeven(), attempt);
    const AnswerRead read = parseAnswer(bytes, dataDir());
    QVERIFY2(read.readable(), read.message.c_str());
    QCOMPARE(*read.exercise.exercise, sheetSeven());
    attempt.name = "出席番号7" + std::string(59, 'a');
    QCOMPARE(*read.attempt, attempt);
    // The target picture is not in the file; the reader gets it by replaying the events.
    QCOMPARE(read.exercise.target, replayHistory(sheetSeven().events, dataDir()).picture);

    // The exercise reader must pass over the "attempt" member rather than refuse the file for it.
    const ExerciseRead asExercise = parseExercise(bytes, dataDir());
    QVERIFY2(asExercise.exercise, asExercise.message.c_str());
    QCOMPARE(*asExercise.exercise, sheetSeven());

    // The exercise file alone is no answer, but its exercise is still read.
    const AnswerRead plain = parseAnswer(exerciseJson(sheetSeven()), dataDir());
    // Compared as int so that a failure prints both values.
    QCOMPARE(int(plain.problem), int(AttemptProblem::NoAttempt));
    QVERIFY(plain.exercise.exercise);
    QVERIFY(!plain.readable());
}

// What a shell saves comes from the lesson and the comparison.
void AnswerFileTest::attemptOfALesson() {
    HistoryReplayer replayer(dataDir());
    // The events of the attempt are taken from the lesson, so they must be played before attemptOf
    // is called.
    replayer.play(events(u"堆積 隆起"_s));
    Comparison latest;
    latest.verdict = Verdict::Searching;
    // The steps back come from the comparison, while the 2, the flag and the 412 seconds below are
    // handed through as they are.
    latest.stepsBackUsed = 3;
    QCOMPARE(attemptOf(replayer.lesson(), latest, 2, true, 412, "7 たなか"), pupilsAttempt());
    latest.verdict = Verdict::Solved;
    QVERIFY(attemptOf(replayer.lesson(), latest, 0, false, 0, {}).solved);
}

void AnswerFileTest::answerFileOnDiskIsRead() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"No07-たなか.strativa"_s);
    QVERIFY(writeFileAtomically(toUtf8(path), answerJson(sheetSeven(), pupilsAttempt()), nullptr));
    const AnswerRead read = readAnswerFile(toUtf8(path), dataDir());
    QVERIFY2(read.readable(), read.message.c_str());
    QCOMPARE(*read.attempt, pupilsAttempt());
    // Nothing was written under this name, and the message has to say which file could not be
    // read.
    const AnswerRead missing = readAnswerFile(toUtf8(dir.filePath(u"No08.strativa"_s)), dataDir());
    QVERIFY(!missing.readable());
    QVERIFY2(mentions(missing.message, u"No08.strativa"_s), missing.message.c_str());
}

void AnswerFileTest::badAnswerIsRefusedWithItsProblemNamed_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<AttemptProblem>("problem");
    QTest::addColumn<QString>("named");
    // The inside of an attempt without its braces, so that a row can add one more member, bad in
    // itself, and close both objects with "}}".
    const QByteArray good = R"("version": 1, "events": ["堆積"])";
    QTest::newRow("attempt not an object")
        << head + R"([]})" << AttemptProblem::Damaged << u"{ … }"_s;
    QTest::newRow("no version") << head + R"({"events": []}})" << AttemptProblem::Damaged
                                << u"\"version\""_s;
    QTest::newRow("newer version") << head + R"({"version": 2, "events": []}})"
                                   << AttemptProblem::NewerVersion << u"version 2"_s;
    QTest::newRow("no events") << head + R"({"version": 1}})" << AttemptProblem::Damaged
                               << u"\"events\""_s;
    QTest::newRow("unknown word") << head + R"({"version": 1, "events": ["堆積", "噴火"]}})"
                                  << AttemptProblem::UnknownEvent
                                  << u"こたえの 2 番目のできごと「噴火」"_s;
    // 14 repeats and one more make 15 events, one past the lesson's end, and the message gives the
    // count found.
    QTest::newRow("more than a lesson holds")
        << head + R"({"version": 1, "events": [)" + QByteArray(R"("堆積", )").repeated(14) +
               R"("堆積"]}})"
        << AttemptProblem::Damaged << u"15 こ"_s;
    QTest::newRow("negative count")
        << head + "{" + good + R"(, "differs": -1}})" << AttemptProblem::Damaged << u"differs"_s;
    QTest::newRow("fractional seconds")
        << head + "{" + good + R"(, "seconds": 1.5}})" << AttemptProblem::Damaged << u"seconds"_s;
    QTest::newRow("solved as text")
        << head + "{" + good + R"(, "solved": "yes"}})" << AttemptProblem::Damaged << u"solved"_s;
    QTest::newRow("name as a number")
        << head + "{" + good + R"(, "name": 7}})" << AttemptProblem::Damaged << u"name"_s;
    // Erosion is refused as the first event, so the exercise fails before the attempt matters. The
    // attempt's own problem stays None and the message is the exercise's.
    QTest::newRow("the exercise refused")
        << QByteArray(R"({"format": "strativa-exercise", "version": 1, "events": ["しん食"], )"
                      R"("attempt": {"version": 1, "events": []}})")
        << AttemptProblem::None << u"起こせません"_s;
    // Neither object is closed, so this is a JSON error and not a problem of the attempt.
    QTest::newRow("cut short") << head + "{" + good << AttemptProblem::None << u"バイト目"_s;
}

void AnswerFileTest::badAnswerIsRefusedWithItsProblemNamed() {
    QFETCH(QByteArray, json);
    QFETCH(AttemptProblem, problem);
    QFETCH(QString, named);
    const AnswerRead read = parseAnswer(json.toStdString(), dataDir());
    QVERIFY(!read.readable());
    // A refused file yields no attempt at all, not one filled in part.
    QVERIFY(!read.attempt);
    QCOMPARE(int(read.problem), int(problem));
    QVERIFY2(mentions(read.message, named), read.message.c_str());
    // An offset is given exactly when the text is not JSON, which here is the row whose message
    // counts bytes.
    QCOMPARE(read.errorOffset.has_value(), named == u"バイト目"_s);
}

void AnswerFileTest::defaultFileNameIsSafeEverywhere_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("number"); // -1: none
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("fileName");
    // The number is padded to two digits, so 7 becomes 07, while 123 in the next row keeps its
    // three.
    QTest::newRow("sheet and name")
        << QString() << 7 << QByteArray("田中") << u"No07-田中.strativa"_s;
    QTest::newRow("three digits") << QString() << 123 << QByteArray("7") << u"No123-7.strativa"_s;
    QTest::newRow("no name") << QString() << 7 << QByteArray() << u"No07.strativa"_s;
    // The middle blank is the full-width space of Japanese input, which has to be trimmed like the
    // ASCII ones.
    QTest::newRow("only blanks") << QString() << 7 << QByteArray(" 　 ") << u"No07.strativa"_s;
    // The leading dots are dropped, and each character that some system forbids becomes one
    // underscore, so the six after d give six.
    QTest::newRow("separators") << QString() << 7 << QByteArray("../a/b\\c:d*?\"<>|")
                                << u"No07-_a_b_c_d______.strativa"_s;
    // The last three bytes before か are U+202E, which reverses the direction of the text shown
    // after it. Such characters are dropped, not replaced.
    QTest::newRow("controls and bidi")
        << QString() << 7 << QByteArray("た\nな\x7F\xE2\x80\xAEか") << u"No07-たなか.strativa"_s;
    // FF never occurs in UTF-8, and C3 opens a sequence that the end of the name breaks off.
    QTest::newRow("invalid UTF-8")
        << QString() << 7 << QByteArray("た\xFF\xC3") << u"No07-た.strativa"_s;
    QTest::newRow("dots at the ends")
        << QString() << 7 << QByteArray("..田中. ") << u"No07-田中.strativa"_s;
    QTest::newRow("cut to thirty") << QString() << 7 << QString(40, u'あ').toUtf8()
                                   << u"No07-"_s + QString(30, u'あ') + u".strativa"_s;
    // 600 bytes of title and name: cut, the file name keeps to 190 bytes,
    // under the 255 every file system allows.
    QTest::newRow("long title and name")
        << QString(100, u'い') << -1 << QString(100, u'あ').toUtf8()
        << QString(30, u'い') + u"-"_s + QString(30, u'あ') + u".strativa"_s;
    QTest::newRow("title for a practice exercise")
        << u"れんしゅう/ふつう"_s << -1 << QByteArray("田中")
        << u"れんしゅう_ふつう-田中.strativa"_s;
    QTest::newRow("nothing at all") << QString() << -1 << QByteArray() << u"こたえ.strativa"_s;
    // Windows reserves names such as CON in either case and with an extension, so the underscore
    // goes before the extension.
    QTest::newRow("a device name") << u"con"_s << -1 << QByteArray() << u"con_.strativa"_s;
    QTest::newRow("a device name with a dot")
        << u"LPT1.x"_s << -1 << QByteArray() << u"LPT1.x_.strativa"_s;
    // The reserved ports end at COM9, so a test of the first four characters alone would wrongly
    // change this name.
    QTest::newRow("not a device") << u"COM10"_s << -1 << QByteArray() << u"COM10.strativa"_s;
}

void AnswerFileTest::defaultFileNameIsSafeEverywhere() {
    QFETCH(QString, title);
    QFETCH(int, number);
    QFETCH(QByteArray, name);
    QFETCH(QString, fileName);
    Exercise exercise;
    exercise.title = toUtf8(title);
    // With -1 the optional number stays unset, and the name is then built from the title instead.
    if (number >= 0)
        exercise.number = number;
    const std::string made = answerFileName(exercise, name.toStdString());
    QCOMPARE(toQString(made), fileName);
}

QTEST_GUILESS_MAIN(AnswerFileTest)
#include "tst_answer_file.moc"
