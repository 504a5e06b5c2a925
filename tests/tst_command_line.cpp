// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line, run as the real program: --help and --version
// are answered without any display, and bad arguments are refused.
#include "scratch_program_folder.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built program; with no platform given, also with no display to
// connect to, so that only an answer before the window system can succeed.
Run runProgram(const QStringList& arguments, const QString& platform = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    if (!platform.isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QDir(strativa::deliveredDataDir()).filePath(u"strativa"_s), arguments);
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    if (program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

} // namespace

class CommandLine : public QObject {
    Q_OBJECT
private slots:
    void helpAndVersionNeedNoDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        const QString version = u"strativa " STRATIVA_VERSION "\n"_s;
        QTest::newRow("--help") << QStringList{u"--help"_s} << u"[FILE.strativa]"_s;
        QTest::newRow("-h") << QStringList{u"-h"_s} << u"--version"_s;
        QTest::newRow("--version") << QStringList{u"--version"_s} << version;
        QTest::newRow("-v") << QStringList{u"-v"_s} << version;
        // Qt's own options are not known before the window system starts.
        QTest::newRow("after a Qt option")
            << QStringList{u"-style"_s, u"fusion"_s, u"--version"_s} << version;
        QTest::newRow("with a file")
            << QStringList{u"lesson.strativa"_s, u"--help"_s} << u"An exercise file to open."_s;
    }
    void helpAndVersionNeedNoDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const Run run = runProgram(arguments);
        QCOMPARE(run.exitCode, 0);
        if (expected.endsWith(u'\n'))
            QCOMPARE(run.out, expected);
        else
            QVERIFY2(run.out.contains(expected), qPrintable(run.out));
    }

    void badArgumentsAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{u"--colour"_s} << u"'colour'"_s;
        QTest::newRow("unknown option with a value") << QStringList{u"--bogus=1"_s} << u"'bogus'"_s;
        QTest::newRow("two files")
            << QStringList{u"a.strativa"_s, u"b.strativa"_s} << u"only one exercise file"_s;
    }
    void badArgumentsAreRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // An unknown option is refused where there is no display too.
        QStringList platforms{u"offscreen"_s};
        if (arguments.first().startsWith(u"--"_s))
            platforms.append(QString());
        for (const QString& platform : platforms) {
            const Run run = runProgram(arguments, platform);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
            QVERIFY2(run.err.contains(u"Try 'strativa --help'."_s), qPrintable(run.err));
            QVERIFY(run.out.isEmpty());
        }
    }

    void signalBeforeTheEventLoopEndsTheProgram_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QStringList>("arguments");
        const QStringList missing{u"/nonexistent.strativa"_s};
        QTest::newRow("SIGTERM") << int(SIGTERM) << missing;
        QTest::newRow("SIGHUP") << int(SIGHUP) << missing;
        QTest::newRow("SIGINT") << int(SIGINT) << missing;
        // A file named like an option, after --: opened, not read as -v.
        QTest::newRow("file after --") << int(SIGTERM) << QStringList{u"--"_s, u"-v.strativa"_s};
    }
    // The box saying the file is missing opens before the event loop runs;
    // a signal then closes it and ends the program.
    void signalBeforeTheEventLoopEndsTheProgram() {
        QFETCH(int, signal);
        QFETCH(QStringList, arguments);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QDir(strativa::deliveredDataDir()).filePath(u"strativa"_s), arguments);
        QVERIFY(program.waitForStarted());
        // Long enough for the box to be open on a busy machine; earlier, the
        // signal waits for it.
        QTest::qWait(1500);
        ::kill(pid_t(program.processId()), signal);
        const bool ended = program.waitForFinished(20000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, "still running after the signal");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(CommandLine)
#include "tst_command_line.moc"
