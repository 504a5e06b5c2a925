// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a run keeps its snapshots, with real runs: two at once on one
// program folder, a run killed in the middle, and the real program in a
// folder whose name is not valid UTF-8.

#include "program_folder.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// The places a private folder could go, all made impossible: no runtime
// folder, and the cache and temporary folders under a regular file.
class NoPrivateFolder {
public:
    NoPrivateFolder() {
        QFile blocker(dir_.filePath(u"file"_s));
        blocker.open(QIODevice::WriteOnly);
        saved_ = {{"XDG_RUNTIME_DIR", qgetenv("XDG_RUNTIME_DIR")},
                  {"XDG_CACHE_HOME", qgetenv("XDG_CACHE_HOME")},
                  {"TMPDIR", qgetenv("TMPDIR")}};
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(blocker.fileName() + u"/cache"_s));
        qputenv("TMPDIR", QFile::encodeName(blocker.fileName() + u"/tmp"_s));
    }
    ~NoPrivateFolder() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    QTemporaryDir dir_;
    QList<std::pair<const char*, QByteArray>> saved_;
};

QStringList privateFolders(const QString& base) {
    return QDir(base).entryList({u"strativa-*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
}

bool copyBytes(const QByteArray& from, const QByteArray& to, mode_t mode) {
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    bool ok = in >= 0 && out >= 0;
    char buffer[1 << 16];
    for (ssize_t got = 0; ok && (got = ::read(in, buffer, sizeof buffer)) > 0;)
        ok = ::write(out, buffer, size_t(got)) == got;
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ::close(out);
    return ok;
}

} // namespace

class ProgramFolderTest : public QObject {
    Q_OBJECT
private slots:
    void secondRunWithoutAPrivateFolderKeepsItsSnapshotsInMemory();
    void killedRunsLeaveNothingBehind();
    void programInAFolderNamedWithBadUtf8UsesThatFolder();
};

// The first run holds the program folder; the second can make no folder of
// its own. Its lesson must not touch the first one's snapshots.
void ProgramFolderTest::secondRunWithoutAPrivateFolderKeepsItsSnapshotsInMemory() {
    const NoPrivateFolder noPrivate;
    ScratchProgramFolder folder;
    const SnapshotFolder first(folder.path());
    QCOMPARE(first.path(), folder.path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"memory only"_s));
    const SnapshotFolder second(folder.path());
    QVERIFY(second.path().isEmpty());
    QVERIFY(!second.isPrivate());

    RecordingEffects effectsA, effectsB;
    Simulation a(effectsA, toUtf8(folder.path()), toUtf8(first.path()));
    Simulation b(effectsB, toUtf8(folder.path()), toUtf8(second.path()));
    a.start();
    b.start();
    QVERIFY(test::performAll(a, {EventCode::Deposition}));
    const Picture secondStepOfA = a.lesson().surface().image();
    QVERIFY(test::performAll(a, {EventCode::VolcanicAsh}));
    QVERIFY(a.lesson().snapshots().waitForWrites());
    const QByteArray filesOfA = test::fileBytes(folder.file(u"2TISOU.BMP"_s)) +
                                test::fileBytes(folder.file(u"3TISOU.BMP"_s));
    QVERIFY(test::performAll(b, {EventCode::Uplift, EventCode::Erosion, EventCode::Subsidence}));
    const Picture thirdStepOfB = [&] {
        b.press(9);
        return b.lesson().surface().image();
    }();
    QVERIFY(test::performAll(b, {EventCode::Subsidence}));
    b.exitProgram();

    QCOMPARE(test::fileBytes(folder.file(u"2TISOU.BMP"_s)) +
                 test::fileBytes(folder.file(u"3TISOU.BMP"_s)),
             filesOfA);
    QVERIFY(!QFile::exists(folder.file(u"4TISOU.BMP"_s)));
    a.press(9);
    QCOMPARE(a.lesson().surface().image(), secondStepOfA);
    QVERIFY(thirdStepOfB != secondStepOfA);
}

// A run holds the program folder and another its private folder; both are
// killed. The next run takes over the stale lock, removes the snapshots and
// temporary files the killed run left there (not the initial section or
// other files) and the dead run's private folder, though it needs none.
void ProgramFolderTest::killedRunsLeaveNothingBehind() {
    QTemporaryDir runtime;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    ScratchProgramFolder folder;
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const SnapshotFolder holder(folder.path());
        const SnapshotFolder beside(folder.path());
        const char byte = holder.path() == folder.path() && beside.isPrivate() ? 1 : 0;
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    QCOMPARE(byte, char(1));
    QCOMPARE(privateFolders(runtime.path()).size(), 1);

    const QStringList leftovers{u"2TISOU.BMP"_s, u"15TISOU.BMP"_s, u"3TISOU.BMP.Ab12Cd34.part"_s,
                                u"4TISOU.BMP.part"_s};
    const QStringList others{u"1TISOU.BMP"_s, u"notes.txt"_s, u"16TISOU.BMP"_s,
                             u"2TISOU.BMP.bak"_s};
    for (const QString& name : leftovers + others) {
        QFile file(folder.file(name));
        if (!file.exists())
            QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QByteArray initial = test::fileBytes(folder.file(u"1TISOU.BMP"_s));

    const SnapshotFolder next(folder.path());
    QCOMPARE(next.path(), folder.path());
    for (const QString& name : leftovers)
        QVERIFY2(!QFile::exists(folder.file(name)), qPrintable(name));
    for (const QString& name : others)
        QVERIFY2(QFile::exists(folder.file(name)), qPrintable(name));
    QCOMPARE(test::fileBytes(folder.file(u"1TISOU.BMP"_s)), initial);
    QCOMPARE(privateFolders(runtime.path()), QStringList());
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

// The real program, copied into a folder whose name is not valid UTF-8 and
// started from an empty working folder: its lock goes into its own folder,
// nothing into the working folder, and SIGTERM ends it cleanly.
void ProgramFolderTest::programInAFolderNamedWithBadUtf8UsesThatFolder() {
    QTemporaryDir base, working;
    const QByteArray dir = QFile::encodeName(base.path()) + "/pupil-\xff\xfe";
    QCOMPARE(::mkdir(dir.constData(), 0700), 0);
    const QByteArray program = dir + "/strativa";
    QVERIFY(copyBytes(QFile::encodeName(QDir(deliveredDataDir()).filePath(u"strativa"_s)), program,
                      0700));
    QVERIFY(copyBytes(QFile::encodeName(QDir(deliveredDataDir()).filePath(u"1TISOU.BMP"_s)),
                      dir + "/1TISOU.BMP", 0600));
    const QByteArray lock = dir + '/' + QFile::encodeName(SnapshotFolder::lockName());
    const QByteArray workingPath = QFile::encodeName(working.path());

    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(workingPath.constData()) == 0) {
            char* const argv[] = {const_cast<char*>(program.constData()), nullptr};
            ::execv(program.constData(), argv);
        }
        ::_exit(127);
    }
    const auto inWorking = [&] {
        return QDir(working.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const bool locked = QTest::qWaitFor(
        [&] { return ::access(lock.constData(), F_OK) == 0 || !inWorking().isEmpty(); }, 60000);
    const QStringList besideTheWorkingFolder = inWorking();
    ::kill(child, SIGTERM);
    int status = -1;
    ::waitpid(child, &status, 0);
    QCOMPARE(besideTheWorkingFolder, QStringList());
    QVERIFY2(locked, "no lock in the program's own folder");
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(::access(lock.constData(), F_OK), -1);
    ::unlink(lock.constData());
    ::unlink((dir + "/1TISOU.BMP").constData());
    ::unlink(program.constData());
    ::rmdir(dir.constData());
}

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "tst_program_folder.moc"
