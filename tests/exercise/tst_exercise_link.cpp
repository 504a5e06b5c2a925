// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise link as a format: what goes in comes out, and every damaged
// form is refused with its own reason.
#include "exercise_link.h"
#include "exercise_test_words.h"
#include "generator.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::exercise;

// Takes exercises through their link form and back, and checks that altered links are refused for
// the right reason. Most tests start from sheetSeven(), encode it with exerciseLinkText and read
// it with decodeExerciseLink, which handles the format alone, or with readExerciseLink, which also
// replays the history to get the target picture. Damaged links are made either by editing the text
// of a good one or by handing raw bytes to linkOf, which puts a matching length and checksum on
// them so that a deeper check has to catch the fault.
Q_DECLARE_METATYPE(strativa::exercise::LinkProblem)

namespace {

// The link's checksum, written here again from its definition
// (CRC-16/CCITT-FALSE) so that the test does not borrow the code it checks.
quint16 crc(const QByteArray& bytes) {
    // Starts from all ones and takes each byte in at the top, highest bit first, with no final
    // inversion; an empty input therefore gives 0xFFFF.
    quint16 value = 0xFFFF;
    for (char c : bytes) {
        value ^= quint16(quint8(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x8000) ? quint16((value << 1) ^ 0x1021) : quint16(value << 1);
    }
    return value;
}

constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray bytesOf(const std::string& text) {
    return QByteArray::fromBase64(QByteArray::fromStdString(text), base64url);
}

// Bytes before the checksum made into a link, its length and checksum right.
QString linkOf(QByteArray body) {
    // Byte 1 holds the length of the whole link in bytes, checksum included: a body of 5 bytes
    // gets 7. It must be set before the checksum is taken, which covers it, and the body needs at
    // least two bytes.
    body[1] = char(body.size() + 2);
    const quint16 sum = crc(body);
    // The checksum goes in high byte first.
    body.append(char(sum >> 8)).append(char(sum & 0xFF));
    return QString::fromLatin1(body.toBase64(base64url));
}

// A sheet at the edges of the format: the largest seed a link carries, and seven events, an odd
// number, so that the last byte of the packed events is only half used.
Exercise sheetSeven() {
    Exercise exercise;
    exercise.level = 2;
    exercise.number = 7;
    exercise.seed = largestSeed;
    exercise.events = events(u"堆積 隆起 しん食 沈降 堆積 断層 火山灰"_s);
    return exercise;
}

} // namespace

class ExerciseLinkTest : public QObject {
    Q_OBJECT
private slots:
    void exerciseComesBackAsItWent_data();
    void exerciseComesBackAsItWent();
    void linkOpensTheExerciseItsFileOpens();
    void damagedLinkIsRefusedWithItsReason_data();
    void damagedLinkIsRefusedWithItsReason();
    void everyChangedCharacterIsNoticed();
    void exerciseThatCannotTravelGivesNoLink();
    void fragmentAndUrl();
};

void ExerciseLinkTest::exerciseComesBackAsItWent_data() {
    QTest::addColumn<Exercise>("exercise");
    Exercise bare;
    bare.events = events(u"堆積"_s);
    QTest::newRow("one event, nothing else") << bare;
    QTest::newRow("a class sheet") << sheetSeven();
    Exercise titled = sheetSeven();
    // The title has characters of several bytes in UTF-8, and the zeros must come back as zeros.
    // Fourteen events are the longest list a link takes; fifteen are refused further down.
    titled.title = "3年1組 No.7 「地層」";
    titled.number = 0;
    titled.seed = 0;
    titled.level = 3;
    titled.events = events(u"堆積 隆起 しん食 沈降 堆積 断層 火山灰 しゅう曲 堆積 隆起 しん食 "
                           u"溶岩 沈降 火山灰"_s);
    QTest::newRow("fourteen events, a title, zeros") << titled;
    Exercise longTitle = bare;
    // Exactly at the limit; one character more gives no link, as
    // exerciseThatCannotTravelGivesNoLink checks.
    longTitle.title = std::string(largestLinkTitle, 'x');
    longTitle.number = 2147483647;
    QTest::newRow("the longest title, the largest number") << longTitle;
    Exercise orders;
    orders.events = {EventCode::Deposition, EventCode::Uplift, EventCode::VolcanicAsh};
    orders.answers = {orders.events,
                      {EventCode::Deposition, EventCode::VolcanicAsh, EventCode::Uplift}};
    QTest::newRow("another right order") << orders;
    for (int level = 1; level <= 3; ++level) {
        const auto generated = generateExercise(level, 29, dataDir());
        QVERIFY(generated.exercise);
        QTest::addRow("generated, level %d", level) << *generated.exercise;
    }
}

// Everything but the swappable pairs, which every reader finds again; the
// right orders come back with the exercise's own first, as a file lists them.
void ExerciseLinkTest::exerciseComesBackAsItWent() {
    QFETCH(Exercise, exercise);
    const auto text = exerciseLinkText(exercise);
    QVERIFY(text);
    QVERIFY(text->size() <= largestLinkText);
    // Only characters that need no escaping in a URL may appear. The cast matters because
    // std::isalnum is undefined for negative values, which a plain char can hold.
    for (char c : *text)
        QVERIFY2(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_',
                 text->c_str());
    const LinkRead read = decodeExerciseLink(*text);
    QVERIFY2(read.exercise, read.message.c_str());
    exercise.swappable.clear();
    // An exercise without listed answers comes back with its own order as the single right one, so
    // the expectation is filled in the same way.
    if (exercise.answers.empty())
        exercise.answers = {exercise.events};
    QCOMPARE(*read.exercise, exercise);
}

// The web edition opening a link and the desktop opening the sheet's file
// hold the pupil to the same target.
void ExerciseLinkTest::linkOpensTheExerciseItsFileOpens() {
    const Exercise sheet = sheetSeven();
    const ExerciseRead fromFile = parseExercise(exerciseJson(sheet), dataDir());
    const ExerciseRead fromLink = readExerciseLink(*exerciseLinkText(sheet), dataDir());
    QVERIFY2(fromLink.exercise, fromLink.message.c_str());
    QCOMPARE(*fromLink.exercise, *fromFile.exercise);
    QCOMPARE(fromLink.target, fromFile.target);

    // This link is well formed and decodes; it is the replay that refuses it. The message counts
    // events from 1, so the first one is named as 1.
    Exercise refused = sheet;
    refused.events = events(u"しん食"_s); // no erosion under the sea
    const ExerciseRead read = readExerciseLink(*exerciseLinkText(refused), dataDir());
    QCOMPARE(int(read.problem), int(FileProblem::Refused));
    QVERIFY(mentions(read.message, u"1 番目のできごと「しん食」"_s));
}

void ExerciseLinkTest::damagedLinkIsRefusedWithItsReason_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<LinkProblem>("problem");
    QTest::addColumn<QString>("named");
    const QString good = QString::fromStdString(*exerciseLinkText(sheetSeven()));
    // The good link's bytes without the two of the checksum, ready to be altered and closed again
    // by linkOf.
    const QByteArray body = bytesOf(good.toStdString()).chopped(2);
    QTest::newRow("empty") << QString() << LinkProblem::Truncated << u"切れて"_s;
    QTest::newRow("last character cut") << good.chopped(1) << LinkProblem::Truncated << u"切れて"_s;
    QTest::newRow("cut in half") << good.left(good.size() / 2) << LinkProblem::Truncated
                                 << u"切れて"_s;
    QTest::newRow("a character too many")
        << good + u'A' << LinkProblem::BadChecksum << u"ちがって"_s;
    // The five characters before it are good, so the % is the sixth, counted from 1.
    QTest::newRow("percent-encoded")
        << good.left(5) + u"%20"_s + good.mid(5) << LinkProblem::BadCharacter << u"6 文字目に"_s;
    QTest::newRow("padding") << good + u"=="_s << LinkProblem::BadCharacter << u"「=」"_s;
    // The URL alphabet has - and _ where standard base64 has + and /, so a plus is refused, not
    // read as a minus.
    QTest::newRow("standard base64's plus")
        << u'+' + good.mid(1) << LinkProblem::BadCharacter << u"1 文字目"_s;
    QTest::newRow("a blank") << good.left(3) + u' ' + good.mid(3) << LinkProblem::BadCharacter
                             << u"見えない文字"_s;
    QTest::newRow("full-width") << good + u"Ａ"_s << LinkProblem::BadCharacter << u"見えない文字"_s;
    // Every character here is valid, so only the length can be the reason.
    QTest::newRow("oversized") << QString(int(largestLinkText) + 1, u'A') << LinkProblem::TooLong
                               << u"長すぎ"_s;

    // From here on length and checksum are right, so each refusal must come from the content. Byte
    // 0 is the version, byte 2 the flags, byte 3 the number of events, and the events follow as
    // two codes to a byte, high half first.
    QByteArray newer = body;
    newer[0] = 2;
    QTest::newRow("newer version") << linkOf(newer) << LinkProblem::NewerVersion << u"version 2"_s;
    QByteArray zero = body;
    zero[0] = 0;
    QTest::newRow("version 0") << linkOf(zero) << LinkProblem::Damaged << u"こわれて"_s;
    QByteArray unknown = body;
    unknown[4] = char(0x19); // 堆積, then a code past the eight
    QTest::newRow("unknown event")
        << linkOf(unknown) << LinkProblem::UnknownEvent << u"2 番目のできごと"_s;
    // The sizes are given because the bytes contain zeros, at which a QByteArray made from a bare
    // literal would end.
    QTest::newRow("empty list") << linkOf(QByteArray("\x01\x00\x00\x00", 4))
                                << LinkProblem::NoEvents << u"一つも"_s;
    QByteArray fifteen("\x01\x00\x00\x0F", 4);
    fifteen.append(QByteArray(8, char(0x12)));
    QTest::newRow("more events than a lesson holds")
        << linkOf(fifteen) << LinkProblem::Damaged << u"こわれて"_s;
    QTest::newRow("unknown flag") << linkOf(QByteArray("\x01\x00\x80\x01\x10", 5))
                                  << LinkProblem::Damaged << u"こわれて"_s;
    // One event uses only the high half of 0x12; the 2 left in the low half must be refused, where
    // 0x10 would be right.
    QTest::newRow("odd count, second half used")
        << linkOf(QByteArray("\x01\x00\x00\x01\x12", 5)) << LinkProblem::Damaged << u"こわれて"_s;
    // The added zero is covered by both length and checksum, so only a reader that checks it has
    // used up every byte notices it.
    QTest::newRow("bytes after the exercise")
        << linkOf(body + QByteArray("\x00", 1)) << LinkProblem::Damaged << u"こわれて"_s;
    // Flag 0x01 announces a sheet number, but the body ends after its one event.
    QTest::newRow("number promised, missing")
        << linkOf(QByteArray("\x01\x00\x01\x01\x10", 5)) << LinkProblem::Truncated << u"切れて"_s;
    // Flag 0x04 announces a title, here of 2 bytes. 0xC3 opens a two-byte character, and 0x28
    // cannot continue one.
    QTest::newRow("title not UTF-8") << linkOf(QByteArray("\x01\x00\x04\x01\x10\x02\xC3\x28", 8))
                                     << LinkProblem::Damaged << u"こわれて"_s;
    // Numbers are stored seven bits to a byte, lowest first, with the top bit saying that more
    // follow. 0x87 0x00 thus means 7, which fits in the single byte 0x07; the longer spelling is
    // refused.
    QTest::newRow("a number written long") << linkOf(QByteArray("\x01\x00\x01\x01\x10\x87\x00", 7))
                                           << LinkProblem::Damaged << u"こわれて"_s;
}

void ExerciseLinkTest::damagedLinkIsRefusedWithItsReason() {
    QFETCH(QString, text);
    QFETCH(LinkProblem, problem);
    QFETCH(QString, named);
    const LinkRead read = decodeExerciseLink(toUtf8(text));
    QVERIFY(!read.exercise);
    QCOMPARE(int(read.problem), int(problem));
    QVERIFY2(mentions(read.message, named), read.message.c_str());
    // Read as a file is, it is refused before any replay.
    QVERIFY(!readExerciseLink(toUtf8(text), dataDir()).exercise);
}

// A mistyped link never opens another exercise: every character changed to
// every other one is caught.
void ExerciseLinkTest::everyChangedCharacterIsNoticed() {
    const std::string good = *exerciseLinkText(sheetSeven());
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // Tries 63 replacements at each position. When the byte count is not a multiple of three, the
    // last character also has spare bits that belong to no byte; the checksum cannot see those,
    // yet a change there must be refused too.
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (char c : alphabet) {
            if (c == good[i])
                continue;
            std::string changed = good;
            changed[i] = c;
            const LinkRead read = decodeExerciseLink(changed);
            QVERIFY2(!read.exercise, changed.c_str());
        }
    }
}

// The writer refuses what the reader would not accept, giving no link instead of a shortened one.
// Each case changes one thing, and the event, title and seed cases go just past limits that the
// round trip above still allows.
void ExerciseLinkTest::exerciseThatCannotTravelGivesNoLink() {
    Exercise none;
    QVERIFY(!exerciseLinkText(none));
    Exercise tooMany = sheetSeven();
    // Keeps the seven events and adds eight more to reach fifteen.
    tooMany.events.resize(15, EventCode::Deposition);
    QVERIFY(!exerciseLinkText(tooMany));
    Exercise longTitle = sheetSeven();
    longTitle.title = std::string(largestLinkTitle + 1, 'x');
    QVERIFY(!exerciseLinkText(longTitle));
    Exercise notUtf8 = sheetSeven();
    notUtf8.title = "\xC3\x28";
    QVERIFY(!exerciseLinkText(notUtf8));
    Exercise bigSeed = sheetSeven();
    bigSeed.seed = largestSeed + 1;
    QVERIFY(!exerciseLinkText(bigSeed));
}

void ExerciseLinkTest::fragmentAndUrl() {
    const std::string text = *exerciseLinkText(sheetSeven());
    // A fragment already in the address is replaced, not added to.
    QCOMPARE(*exerciseUrl("https://school.example/strativa/index.html#old", sheetSeven()),
             "https://school.example/strativa/index.html#e=" + text);
    // The text is found with or without the leading #, while another fragment, such as a help
    // anchor, or an empty one gives nothing.
    QCOMPARE(linkTextOfFragment("#e=" + text), std::string_view(text));
    QCOMPARE(linkTextOfFragment("e=" + text), std::string_view(text));
    QVERIFY(!linkTextOfFragment("#help"));
    // Without a title of its own the exercise is called by its number; a title takes precedence.
    QCOMPARE(linkedExerciseTitle(sheetSeven()), "No. 7");
    Exercise titled = sheetSeven();
    titled.title = "地層 1";
    QCOMPARE(linkedExerciseTitle(titled), "地層 1");
    QVERIFY(!linkTextOfFragment(""));
}

QTEST_GUILESS_MAIN(ExerciseLinkTest)
#include "tst_exercise_link.moc"
