// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise files' JSON reader, checked against Qt's reader as the oracle:
// what Qt accepts is read with the same values, and what Qt refuses is
// refused too. A few texts that break the JSON rules but that Qt lets through
// are refused here as well.

#include "json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <clocale>

using namespace strativa;
using namespace Qt::StringLiterals;

namespace {

// Runs the same bytes through json::parse and through Qt and compares what comes out. This
// function rebuilds a parsed value as a QJsonValue, going down through arrays and objects, so that
// whole trees can be compared at once; whatever is none of the tested kinds becomes null. qtReads
// supplies Qt's side. The tables give texts both must read, and texts json::parse must refuse at a
// given offset, with a flag for whether Qt refuses them too. The remaining tests cover nesting,
// member lookup, quoting and the locale.
QJsonValue toQt(const json::Value& value) {
    if (value.isBool())
        return value.boolean();
    if (value.isNumber())
        return value.number();
    if (value.isString())
        return QString::fromStdString(value.string());
    if (value.isArray()) {
        QJsonArray array;
        for (const json::Value& item : value.array())
            array.append(toQt(item));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object;
        for (const auto& [name, member] : value.object())
            object.insert(QString::fromStdString(name), toQt(member));
        return object;
    }
    return QJsonValue::Null;
}

// Qt reads only arrays and objects at the top; a scalar is wrapped for it.
QJsonValue qtReads(const QByteArray& text, bool* ok) {
    QJsonParseError error;
    // The brackets make any single value a valid document, and at(0) takes it out again. They also
    // turn an empty text into a valid empty array, so empty text must not be judged through this
    // function.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &error);
    *ok = error.error == QJsonParseError::NoError;
    return *ok ? document.array().at(0) : QJsonValue();
}

} // namespace

// Qt Test runs each slot ending in _data first and then its namesake once for every row.
class TstJson : public QObject {
    Q_OBJECT

private slots:
    void readsWhatQtReads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("exercise") << QByteArray(
            "{\"format\": \"strativa-exercise\", \"version\": 1, \"events\": [\"堆積\", \"隆起\"], "
            "\"swappable\": [[0, 1]]}");
        QTest::newRow("white space") << QByteArray(" \t\r\n{ \"a\" : [ 1 , 2 ] }\n");
        QTest::newRow("empty containers") << QByteArray("{\"a\": [], \"b\": {}}");
        QTest::newRow("literals") << QByteArray("[true, false, null]");
        // 9007199254740992 is 2^53, up to which a double holds every whole number, and 1e308 is
        // close to the largest double, about 1.8e308.
        QTest::newRow("numbers") << QByteArray(
            "[0, -0, 1.5, -2.25e3, 1E-2, 9007199254740992, 1e308]");
        QTest::newRow("escapes") << QByteArray(
            "[\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u0041 \\u00e9\"]");
        // The two halves make one character: 0x3e from the first, shifted left by 10 bits, plus
        // 0x2a8 from the second, plus 0x10000, gives U+1FAA8.
        QTest::newRow("surrogate pair") << QByteArray("[\"\\ud83e\\udea8\"]");
        QTest::newRow("raw UTF-8") << QByteArray("[\"しゅう曲 🪨\"]");
        QTest::newRow("name twice: the last wins") << QByteArray("{\"a\": 1, \"a\": 2}");
        // Every one of the 64 arrays is closed, so only a depth limit set too low could refuse
        // this text.
        QTest::newRow("deep but allowed") << QByteArray(64, '[') + QByteArray(64, ']');
        QTest::newRow("scalar at the top") << QByteArray("\"just a string\"");
    }
    void readsWhatQtReads() {
        QFETCH(QByteArray, text);
        bool qtOk = false;
        const QJsonValue expected = qtReads(text, &qtOk);
        QVERIFY(qtOk);
        json::Value value;
        json::ParseError error;
        QVERIFY2(json::parse(text.toStdString(), value, error), error.reason.c_str());
        QCOMPARE(toQt(value), expected);
    }

    void refusesWhatQtRefuses_data() {
        QTest::addColumn<QByteArray>("text");
        // The offset counts bytes from 0 and marks where reading could not go on.
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("qtRefuses");
        QTest::newRow("empty") << QByteArray() << 0 << true;
        // The text ends at byte 20, though it has only 16 characters: each of the two Japanese
        // ones takes three bytes.
        QTest::newRow("cut short") << QByteArray("{\"events\": [\"堆積\"") << 20 << true;
        QTest::newRow("unclosed string") << QByteArray("[\"abc") << 5 << true;
        // The error is placed on the closing bracket, where a value is due after the comma, not on
        // the comma.
        QTest::newRow("trailing comma") << QByteArray("[1, 2,]") << 6 << true;
        QTest::newRow("missing colon") << QByteArray("{\"a\" 1}") << 5 << true;
        QTest::newRow("name not quoted") << QByteArray("{a: 1}") << 1 << true;
        QTest::newRow("single quotes") << QByteArray("['a']") << 1 << true;
        QTest::newRow("leading zero") << QByteArray("[01]") << 2 << true;
        QTest::newRow("bare point (Qt lets it through)") << QByteArray("[1.]") << 3 << false;
        QTest::newRow("plus sign") << QByteArray("[+1]") << 1 << true;
        // The number is well formed and only its value is too large for a double, so the offset is
        // where it starts, not a place inside it.
        QTest::newRow("infinite") << QByteArray("[1e999]") << 1 << true;
        QTest::newRow("bad escape (Qt lets it through)") << QByteArray("[\"\\x\"]") << 3 << false;
        // Byte 6 is the closing quote, found where the third hex digit should be.
        QTest::newRow("short \\u") << QByteArray("[\"\\u12\"]") << 6 << true;
        // The offset lies just after the four digits, since only the complete escape shows that it
        // is the second half of a pair without a first.
        QTest::newRow("lone low surrogate (Qt lets it through)")
            << QByteArray("[\"\\udc00\"]") << 8 << false;
        QTest::newRow("control character (Qt lets it through)")
            << QByteArray("[\"a\tb\"]") << 3 << false;
        QTest::newRow("bad UTF-8") << QByteArray("[\"\xff\"]") << 2 << true;
        // These two bytes would spell a slash, which must be written in one byte; the next row
        // spells U+D800, which UTF-8 does not allow. Both are reported at the first byte of the
        // sequence.
        QTest::newRow("overlong UTF-8") << QByteArray("[\"\xc0\xaf\"]") << 2 << true;
        QTest::newRow("UTF-8 surrogate") << QByteArray("[\"\xed\xa0\x80\"]") << 2 << true;
        QTest::newRow("text after the value") << QByteArray("{} {}") << 3 << true;
        QTest::newRow("unknown word") << QByteArray("[nul]") << 1 << true;
    }
    void refusesWhatQtRefuses() {
        QFETCH(QByteArray, text);
        QFETCH(int, offset);
        QFETCH(bool, qtRefuses);
        bool qtOk = true;
        // The empty text would become a valid array inside the brackets, and two values in a row
        // are a matter of the top level, so Qt is given these two texts as they are.
        if (!text.isEmpty() && text != "{} {}")
            qtReads(text, &qtOk);
        else
            qtOk = !QJsonDocument::fromJson(text).isNull();
        // Checks the table's claim about Qt itself, so a Qt that starts or stops accepting one of
        // these texts is noticed.
        QCOMPARE(!qtOk, qtRefuses);
        // Starts as a number, not as the default value, so that a reader which cleared or half
        // filled it before failing would be caught.
        json::Value value(1.0);
        json::ParseError error;
        QVERIFY(!json::parse(text.toStdString(), value, error));
        QCOMPARE(int(error.offset), offset);
        QVERIFY(!error.reason.empty());
        QCOMPARE(value.number(), 1.0); // a refused text leaves the value as it was
    }

    // A file of nothing but brackets must be refused, not followed until the
    // stack runs out.
    void refusesDeepNesting() {
        for (const int depth : {65, 100000}) {
            const std::string text = std::string(std::size_t(depth), '[');
            json::Value value;
            json::ParseError error;
            QVERIFY(!json::parse(text, value, error));
            // The brackets at offsets 0 to maxDepth - 1 are followed and the next one is refused,
            // so the offset is the same however many come after it.
            QCOMPARE(int(error.offset), json::maxDepth);
        }
    }

    void membersAndMissingOnes() {
        json::Value value;
        json::ParseError error;
        QVERIFY(json::parse("{\"a\": \"x\", \"b\": [1], \"a\": \"y\"}", value, error));
        QCOMPARE(value.member("a").string(), "y");
        QCOMPARE(value.member("b").array().size(), 1u);
        // A missing name, or a lookup in something that is not an object, gives a null value, so
        // lookups can be chained without a check at each link. In the same way string() on an
        // array gives an empty string.
        QVERIFY(value.member("c").isNull());
        QVERIFY(value.member("a").member("z").isNull());
        QCOMPARE(value.member("b").string(), "");
    }

    // The writer's strings must be byte for byte what the files held when
    // Qt wrote them.
    void quotesAsQtWrites_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"strativa-exercise"_s;
        QTest::newRow("Japanese") << u"れんしゅうもんだい（ふつう）"_s;
        QTest::newRow("quote and backslash") << u"a\"b\\c/d"_s;
        // Five controls have short escapes and two do not; 0x7f lies above the range below 0x20
        // that JSON requires to be escaped.
        QTest::newRow("controls") << u"\b\f\n\r\t\x01\x1f\x7f"_s;
        QTest::newRow("astral") << u"🪨"_s;
        QTest::newRow("empty") << QString();
    }
    void quotesAsQtWrites() {
        QFETCH(QString, text);
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        // The compact form adds no spaces, so dropping the first and last byte leaves just the
        // quoted string. The empty text is written as four bytes, of which the middle two, the
        // quotes, remain.
        QCOMPARE(QByteArray::fromStdString(json::quoted(text.toStdString())),
                 array.mid(1, array.size() - 2));
    }

    // A Qt shell runs in the desktop's locale, whose decimal point may be a comma.
    void numbersWhateverTheLocale() {
        const char* before = std::setlocale(LC_NUMERIC, nullptr);
        // Copied at once, because the next setlocale call may overwrite the text that the returned
        // pointer leads to.
        const std::string saved = before ? before : "C";
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") &&
            !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            QSKIP("no locale with a decimal comma is installed");
        json::Value value;
        json::ParseError error;
        const bool read = json::parse("[2.5]", value, error);
        // The locale is put back before any check: a failing QVERIFY leaves the function at once,
        // and the comma would stay in force for whatever runs next.
        std::setlocale(LC_NUMERIC, saved.c_str());
        QVERIFY(read);
        QCOMPARE(value.array().at(0).number(), 2.5);
    }
};

QTEST_GUILESS_MAIN(TstJson)
#include "tst_json.moc"
