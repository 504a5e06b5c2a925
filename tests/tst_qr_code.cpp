// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The QR code on a class set's pupil pages: printed in black and white,
// scanned at 200 dpi by a reader of its own, it opens the same exercise as
// the sheet's file.
#include "class_file.h"
#include "exercise_link.h"
#include "qr_code.h"
#include "qt_bridge.h"
#include "scratch_program_folder.h"
#include "sheet_options.h"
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

namespace {

// Printing and scanning whole pages takes longer than the worksheet's other runs.
test::ProgramRun run(const QString& program, const QStringList& arguments) {
    return test::runProgram(program, arguments, 180000);
}

} // namespace

// The first two tests judge the sheet program from outside, by its exit code, its messages and the
// files it writes. Only the last one calls the encoder directly.
class QrCodeTest : public QObject {
    Q_OBJECT
private slots:
    void pupilPageScansBackToItsExercise_data();
    void pupilPageScansBackToItsExercise();
    void webAddressIsChecked();
    void textTooLongForAnyCodeGivesNone();
};

void QrCodeTest::pupilPageScansBackToItsExercise_data() {
    QTest::addColumn<QString>("webUrl");
    QTest::addColumn<int>("level");
    QTest::newRow("a school's address, level 3")
        << u"https://school.example.jp/strativa/index.html"_s << 3;
    QTest::newRow("a long address with a query, level 1")
        << u"https://www.city.example.lg.jp/kyoiku/chugakko/rika/strativa-web-edition/2026/"
           u"index.html?lang=ja&class=3-1"_s
        << 1;
    // The longest link makes the densest code; a level's events make the
    // fragment longer or shorter.
    const QString base = u"https://school.example.jp/"_s;
    // The filler makes the address exactly maxWebUrlLength long: with a limit of 160, the 26
    // characters of base and the 11 of "/index.html" leave 123 letters.
    for (int level = 1; level <= 3; ++level)
        QTest::addRow("the longest address allowed, level %d", level)
            << base + QString(maxWebUrlLength - int(base.size()) - 11, u'a') + u"/index.html"_s
            << level;
}

void QrCodeTest::pupilPageScansBackToItsExercise() {
    QFETCH(QString, webUrl);
    QFETCH(int, level);
    QTemporaryDir dir;
    const QString out = dir.filePath(u"class"_s);
    const test::ProgramRun made =
        run(test::sheetProgram(),
            {u"--class"_s, u"2"_s, u"--level"_s, QString::number(level), u"--seed"_s, u"11"_s,
             u"--mono"_s, u"--web-url"_s, webUrl, u"--out"_s, out});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const ClassRead set =
        parseClassSet(test::fileBytes(QDir(out).filePath(u"class.json"_s)).toStdString());
    QVERIFY2(set.set, set.message.c_str());
    QCOMPARE(toQString(set.set->webUrl), webUrl);

    for (int page = 1; page <= 2; ++page) {
        const QString image = dir.filePath(u"page-%1"_s.arg(page));
        // The same number for -f and -l picks one page. With -singlefile no page number is added
        // to the output name, and -gray makes it a .pgm, which is the name the scan below opens.
        QCOMPARE(run(u"pdftoppm"_s, {u"-r"_s, u"200"_s, u"-gray"_s, u"-singlefile"_s, u"-f"_s,
                                     QString::number(page), u"-l"_s, QString::number(page),
                                     QDir(out).filePath(u"pupils.pdf"_s), image})
                     .exitCode,
                 0);
        // With --raw the reader prints the bare text without a symbol type in front, and -q drops
        // its summary. It still ends the text with a newline, hence the trimming. A page on which
        // no code is found gives a non-zero exit code.
        const test::ProgramRun scan = run(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, image + u".pgm"_s});
        QVERIFY2(scan.exitCode == 0, qPrintable(scan.err));
        const QString link = scan.out.trimmed();
        QVERIFY2(link.startsWith(webUrl + u"#e="_s), qPrintable(link));
        // The cut falls right after the address, so the fragment handed on still begins with
        // "#e=".
        const std::string fragment = toUtf8(link.mid(webUrl.size()));
        const auto text = linkTextOfFragment(fragment);
        QVERIFY(text);
        const ExerciseRead fromCode = readExerciseLink(*text, toUtf8(deliveredDataDir()));
        QVERIFY2(fromCode.exercise, fromCode.message.c_str());
        // The page number is padded to two digits, so page 1 is compared with
        // exercise-01.strativa.
        const ExerciseRead fromFile = readExerciseFile(
            toUtf8(QDir(out).filePath(u"exercise-%1.strativa"_s.arg(page, 2, 10, QChar(u'0')))),
            toUtf8(deliveredDataDir()));
        QVERIFY(fromFile.exercise);
        QCOMPARE(*fromCode.exercise, *fromFile.exercise);
        QCOMPARE(fromCode.target, fromFile.target);
        // The two reads agreeing shows only that code and file match; this also ties both to the
        // page they were printed on.
        QCOMPARE(fromCode.exercise->number, page);
    }
}

void QrCodeTest::webAddressIsChecked() {
    QTemporaryDir dir;
    const QString out = dir.filePath(u"class"_s);
    const QStringList classSet{u"--class"_s, u"1"_s, u"--level"_s, u"1"_s, u"--out"_s, out};
    // One address has a scheme that is not for the web, one has no scheme at all, and one has a
    // scheme but no host.
    for (const QString& url :
         {u"ftp://school.example/strativa/"_s, u"index.html"_s, u"https://"_s}) {
        const test::ProgramRun refused =
            run(test::sheetProgram(), classSet + QStringList{u"--web-url"_s, url});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(u"--web-url needs the web edition's address"_s),
                 qPrintable(refused.err));
    }
    // The address is 23 + 150 = 173 characters long and otherwise well formed, so length is the
    // only ground for refusing it.
    const test::ProgramRun tooLong = run(
        test::sheetProgram(),
        classSet + QStringList{u"--web-url"_s, u"https://school.example/"_s + QString(150, u'a')});
    QCOMPARE(tooLong.exitCode, 2);
    QVERIFY2(tooLong.err.contains(u"at most 160"_s), qPrintable(tooLong.err));
    const test::ProgramRun alone =
        run(test::sheetProgram(),
            {u"--level"_s, u"1"_s, u"--web-url"_s, u"https://school.example/"_s, u"--out"_s, out});
    QCOMPARE(alone.exitCode, 2);
    QVERIFY2(alone.err.contains(u"--web-url goes with --class N"_s), qPrintable(alone.err));
    // All five refused runs name the same output folder, so this one check at the end shows that
    // none of them created it before giving up.
    QVERIFY(!QFileInfo::exists(out));
}

void QrCodeTest::textTooLongForAnyCodeGivesNone() {
    // The largest QR code holds 2953 bytes at its lowest error correction, so 3000 bytes fit in
    // none. A size of 0 is how the caller learns that there is no code to draw.
    QCOMPARE(qrCodeOf(QByteArray(3000, 'a')).size, 0);
    const QrCode code = qrCodeOf("https://school.example/#e=AQ");
    // The smallest QR code is 21 modules a side. The modules are kept as one flat run of size ×
    // size entries, 441 for that smallest code.
    QVERIFY(code.size >= 21);
    QCOMPARE(code.dark.size(), std::size_t(code.size * code.size));
}

QTEST_MAIN(QrCodeTest)
#include "tst_qr_code.moc"
