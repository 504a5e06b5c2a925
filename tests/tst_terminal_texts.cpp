// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command-line tools in the locale's language: the choice of language,
// the worksheet program's table of messages against the calls in its
// sources, and both real programs under a Japanese and an English locale.
#include "scratch_program_folder.h"
#include "sheet_texts.h"
#include "solvability.h"

#include "qt_bridge.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using strativa::TerminalLanguage;

Q_DECLARE_METATYPE(TerminalLanguage)

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a built program under `locale` (as LANG, or as LC_ALL when it starts
// with "LC_ALL="), with no display.
Run runProgram(const QString& program, const QStringList& arguments, const QString& locale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"LANG"_s, u"LC_ALL"_s,
                                u"LC_MESSAGES"_s, u"LANGUAGE"_s})
        environment.remove(name);
    if (locale.startsWith(u"LC_ALL="_s))
        environment.insert(u"LC_ALL"_s, locale.mid(7));
    else
        environment.insert(u"LANG"_s, locale);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QDir(strativa::deliveredDataDir()).filePath(program), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QSet<QString> placeholders(QStringView text) {
    static const QRegularExpression pattern(u"%\\d+"_s);
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : pattern.globalMatch(text))
        found.insert(m.captured());
    return found;
}

// The text of a run of C++ string literals (u"..." u"..."), escapes read.
QString literalText(const QString& literals) {
    static const QRegularExpression literal(u"u\"((?:[^\"\\\\]|\\\\.)*)\""_s);
    QString text;
    for (const QRegularExpressionMatch& m : literal.globalMatch(literals)) {
        const QString body = m.captured(1);
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] != u'\\' || i + 1 == body.size()) {
                text += body[i];
                continue;
            }
            const QChar next = body[++i];
            text += next == u'n' ? u'\n' : next;
        }
    }
    return text;
}

} // namespace

class TerminalTexts : public QObject {
    Q_OBJECT
private slots:
    void languageComesFromTheLocale_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<TerminalLanguage>("expected");
        const auto ja = TerminalLanguage::Japanese;
        const auto en = TerminalLanguage::English;
        QTest::newRow("LANG ja_JP.UTF-8") << QByteArray() << QByteArray() << "ja_JP.UTF-8"_ba << ja;
        QTest::newRow("LANG ja") << QByteArray() << QByteArray() << "ja"_ba << ja;
        QTest::newRow("LANG ja_JP.eucJP") << QByteArray() << QByteArray() << "ja_JP.eucJP"_ba << ja;
        QTest::newRow("LANG C.UTF-8") << QByteArray() << QByteArray() << "C.UTF-8"_ba << en;
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << en;
        QTest::newRow("not ja: jv_ID") << QByteArray() << QByteArray() << "jv_ID"_ba << en;
        QTest::newRow("LC_MESSAGES over LANG") << QByteArray() << "ja_JP.UTF-8"_ba
                                               << "C"_ba << ja;
        QTest::newRow("LC_ALL over both") << "C.UTF-8"_ba
                                          << "ja_JP.UTF-8"_ba
                                          << "ja_JP"_ba << en;
        QTest::newRow("LC_ALL ja") << "ja_JP.UTF-8"_ba
                                   << "C"_ba
                                   << "C"_ba << ja;
    }
    void languageComesFromTheLocale() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(TerminalLanguage, expected);
        QCOMPARE(strativa::terminalLanguageOf(lcAll, lcMessages, lang), expected);
    }

    // A Japanese line that dropped or renumbered a %N would print the wrong
    // value, or a bare "%2", to the teacher.
    void everyMessageHasItsValuesInJapanese() {
        QSet<QString> keys;
        for (const strativa::TerminalText& row : strativa::sheet::sheetTexts()) {
            const QString english = row.english.toString();
            QVERIFY2(!keys.contains(english), qPrintable(u"twice in the table: "_s + english));
            keys.insert(english);
            QVERIFY2(!row.japanese.isEmpty(), qPrintable(english));
            QCOMPARE(placeholders(row.japanese), placeholders(row.english));
        }
    }

    // Every sheetText(u"...") in the program's sources, and every reason the
    // exercise library gives for leaving a candidate out, has its Japanese.
    void everyCallHasItsJapanese() {
        static const QRegularExpression call(
            u"sheetText\\(\\s*((?:u\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)\\)"_s);
        int calls = 0;
        QDirIterator files(QStringLiteral(STRATIVA_SOURCE_DIR "/sheet"), {u"*.cpp"_s}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& m : call.globalMatch(source)) {
                const QString english = literalText(m.captured(1));
                ++calls;
                QVERIFY2(strativa::hasTerminalText(strativa::sheet::sheetTexts(), english),
                         qPrintable(file.fileName() + u": no Japanese for \""_s + english + u'"'));
            }
        }
        QVERIFY(calls > 40);
        using strativa::exercise::Rejection;
        for (int r = 0; r < strativa::exercise::rejectionCount; ++r) {
            const QString name = strativa::toQString(rejectionName(Rejection(r)));
            QVERIFY2(strativa::hasTerminalText(strativa::sheet::sheetTexts(), name),
                     qPrintable(name));
        }
    }

    void programsAnswerInTheLocalesLanguage_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString ja = u"ja_JP.UTF-8"_s, en = u"C.UTF-8"_s;
        const QString strativa = u"strativa"_s, sheet = u"strativa-sheet"_s;
        QTest::newRow("strativa --help ja")
            << strativa << QStringList{u"--help"_s} << ja << 0
            << u"使い方: %1 [オプション] [--] [ファイル.strativa]\n地層のシミュレーション"_s
            << QString();
        QTest::newRow("strativa --help, every line ja")
            << strativa << QStringList{u"--help"_s} << ja << 0 << u"このヘルプを表示する。"_s
            << QString();
        QTest::newRow("strativa --help en")
            << strativa << QStringList{u"--help"_s} << en << 0
            << u"Usage: %1 [options] [--] [FILE.strativa]\nA rock-layer simulation"_s << QString();
        QTest::newRow("strativa --help LC_ALL ja")
            << strativa << QStringList{u"-h"_s} << u"LC_ALL=ja_JP.UTF-8"_s << 0
            << u"開くもんだいのファイル。"_s << QString();
        QTest::newRow("strativa unknown option ja")
            << strativa << QStringList{u"--colour"_s} << ja << 1 << QString()
            << u"strativa: 'colour' は未知のオプションです。\n使い方は 'strativa --help' で表示されます。\n"_s;
        QTest::newRow("strativa two files ja")
            << strativa << QStringList{u"a.strativa"_s, u"b.strativa"_s} << ja << 1 << QString()
            << u"strativa: もんだいのファイルは一度に一つだけ開けます\n"_s;
        QTest::newRow("strativa two files en")
            << strativa << QStringList{u"a.strativa"_s, u"b.strativa"_s} << en << 1 << QString()
            << u"strativa: only one exercise file can be opened at a time\nTry 'strativa --help'.\n"_s;
        QTest::newRow("sheet --help ja")
            << sheet << QStringList{u"--help"_s} << ja << 0
            << u"使い方: strativa-sheet [オプション] ことば... --out DIR\n"_s << QString();
        QTest::newRow("sheet --help ja, the words and the end")
            << sheet << QStringList{u"--help"_s} << ja << 0
            << u"区切ります）:\n  堆積 (deposition)\n"_s << QString();
        QTest::newRow("sheet --help en")
            << sheet << QStringList{u"--help"_s} << en << 0
            << u"Usage: strativa-sheet [options] WORD... --out DIR\n"_s << QString();
        QTest::newRow("sheet unknown word ja")
            << sheet << QStringList{u"たいせき"_s, u"--out"_s, u"x"_s} << ja << 2 << QString()
            << u"strativa-sheet: 「たいせき」というできごとはありません。使えることばは次のとおりです：\n  堆積"_s;
        QTest::newRow("sheet unknown word en")
            << sheet << QStringList{u"たいせき"_s, u"--out"_s, u"x"_s} << en << 2 << QString()
            << u"strativa-sheet: unknown event word \"たいせき\"; the words are:\n  堆積"_s;
        QTest::newRow("sheet unknown option ja")
            << sheet << QStringList{u"--colour"_s} << ja << 2 << QString()
            << u"strativa-sheet: 'colour' は未知のオプションです。\n使い方は 'strativa-sheet --help' で表示されます。\n"_s;
        QTest::newRow("sheet bad level ja")
            << sheet << QStringList{u"--level"_s, u"4"_s, u"--out"_s, u"x"_s} << ja << 2
            << QString() << u"--level は 1、2、3 のどれかです（「4」は使えません）"_s;
        QTest::newRow("sheet refused event ja")
            << sheet << QStringList{u"断層"_s, u"断層"_s, u"断層"_s, u"--out"_s, u"x"_s} << ja << 3
            << QString() << u"3 番目のできごと（断層）は行えませんでした：\n    これ以上断層"_s;
    }
    void programsAnswerInTheLocalesLanguage() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString path = QDir(strativa::deliveredDataDir()).filePath(program);
        const Run run = runProgram(program, arguments, locale);
        QCOMPARE(run.exitCode, exitCode);
        if (!out.isEmpty())
            QVERIFY2(run.out.contains(out.replace(u"%1"_s, path)), qPrintable(run.out));
        if (!err.isEmpty())
            QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // Not one English sentence of the program's own is left in Japanese.
        if (locale != u"C.UTF-8"_s) {
            for (const QString& english : {u"Usage"_s, u"Options"_s, u"Displays"_s, u"Try '"_s,
                                           u"unknown"_s, u"nothing was written"_s})
                QVERIFY2(!(run.out + run.err).contains(english), qPrintable(run.out + run.err));
        }
    }

    // A class set's report, in Japanese, with its reasons and the count.
    void classSetIsReportedInJapanese() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString out = scratch.filePath(u"class-3a"_s);
        const Run run = runProgram(
            u"strativa-sheet"_s,
            {u"--class"_s, u"3"_s, u"--level"_s, u"2"_s, u"--seed"_s, u"7"_s, u"--out"_s, out},
            u"ja_JP.UTF-8"_s);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(
                     out + u" に 3 枚のクラスセット（レベル 2、シード 7）を書きました（"_s),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(u"通りの候補を試しました"_s), qPrintable(run.out));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TerminalTexts)
#include "tst_terminal_texts.moc"
