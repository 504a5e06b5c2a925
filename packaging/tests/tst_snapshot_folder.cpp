// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_folder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// Tests how SnapshotFolder chooses between the program folder, held by a lock file, and a private
// folder elsewhere, and how closeOnTerminationSignals ends the windows. The executable plays two
// parts: normally it runs the tests, but with this argument and a folder it takes a
// SnapshotFolder, prints the path and sleeps, which gives the tests a second process to kill.
// Within a test, the order in which SnapshotFolder objects are made decides who gets the program
// folder, and the end of a scope stands for the end of a run.
const QString holdArgument = u"--hold-snapshot-folder"_s;

// Combined with a folder's permissions by a bitwise and, this leaves nothing if the folder is for
// its owner alone.
constexpr auto othersMayAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                 QFileDevice::WriteOther | QFileDevice::ExeOther;

// Resolves the parent rather than the path itself, so the last part of the path need not exist.
// Comparisons set it against canonical(), so that symbolic links in the temporary path do not
// matter.
QString parentOf(const QString& path) {
    return QFileInfo(path).dir().canonicalPath();
}

// Gives an empty string for a path that does not exist.
QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// Another instance of the program: a child process that takes a snapshot
// folder for `programDir`, tells its path and waits to be ended.
class OtherInstance {
public:
    // Starts this same executable in its holding part and blocks until it reports, for 10 seconds
    // at most. The child prints only after taking its folder, so a filled path means that the
    // folder is already held. Without a report the path stays empty, and the callers' comparisons
    // fail.
    explicit OtherInstance(const QString& programDir) {
        process_.start(QCoreApplication::applicationFilePath(), {holdArgument, programDir});
        if (process_.waitForReadyRead(10000))
            path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    // The child sleeps until a signal comes, so it has to be ended here even when a failed check
    // leaves the test early.
    ~OtherInstance() { kill(); }
    const QString& path() const { return path_; }
    // The child gets no chance to run its destructors, so its lock or private folder stays behind,
    // which is what the tests about killed instances need. A second call, as from the destructor,
    // returns at once.
    void kill() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        // Waiting also reaps the child. Until then its process number still exists, and a check
        // for a running owner could take it for alive.
        process_.waitForFinished();
    }

private:
    QProcess process_;
    QString path_;
};

// Remembers that a close event arrived, which the signal test waits for.
class ClosingWidget final : public QWidget {
public:
    bool closed = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        closed = true;
        event->accept();
    }
};

} // namespace

class SnapshotFolderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void writableProgramFolderHoldsTheSnapshotsWhileTheRunLasts();
    void programFolderThatCannotBeWrittenGivesAPrivateFolder();
    void readOnlyProgramFolderGivesAPrivateFolder();
    void secondInstanceInTheSameProcessGetsItsOwnFolder();
    void secondInstanceOfAnotherProcessGetsItsOwnFolder();
    void lockOfALongRunningInstanceIsRespected();
    void killedInstanceDoesNotKeepTheProgramFolder();
    void privateFolderOfAKilledInstanceIsRemovedByTheNext();
    void privateFolderIsOwnerOnlyAndGoesWithTheRun();
    void privateFolderFallsBack_data();
    void privateFolderFallsBack();
    void terminationSignalClosesTheWindows();

private:
    // QTemporaryDir replaces the six X with random characters, so each call makes a new folder
    // below root_.
    std::unique_ptr<QTemporaryDir> folder(const QString& name) const {
        return std::make_unique<QTemporaryDir>(root_.filePath(name + u"-XXXXXX"_s));
    }

    // Declared first and so destroyed last, after the folders that lie inside it.
    QTemporaryDir root_;
    std::unique_ptr<QTemporaryDir> program_;
    std::unique_ptr<QTemporaryDir> runtime_;
    std::unique_ptr<QTemporaryDir> cache_;
    std::unique_ptr<QTemporaryDir> temp_;
};

void SnapshotFolderTest::initTestCase() {
    QVERIFY(root_.isValid());
}

// Each test has folders of its own for the program and for the three places
// a private folder may go.
void SnapshotFolderTest::init() {
    // Assigning a new folder deletes the one of the test before, with its contents.
    program_ = folder(u"program"_s);
    runtime_ = folder(u"runtime"_s);
    cache_ = folder(u"cache"_s);
    temp_ = folder(u"temp"_s);
    // Child processes inherit these variables, so an OtherInstance started later looks in the same
    // places as this process.
    qputenv("XDG_RUNTIME_DIR", runtime_->path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", cache_->path().toLocal8Bit());
    qputenv("TMPDIR", temp_->path().toLocal8Bit());
}

void SnapshotFolderTest::writableProgramFolderHoldsTheSnapshotsWhileTheRunLasts() {
    const QString lock = QDir(program_->path()).filePath(SnapshotFolder::lockName());
    {
        const SnapshotFolder folder(program_->path());
        QCOMPARE(folder.path(), program_->path());
        QVERIFY(!folder.isPrivate());
        QVERIFY(QFile::exists(lock));
        // As long as the program folder can be used, no private folder may be made.
        QCOMPARE(QDir(runtime_->path()).isEmpty(), true);
    }
    // The end of the run takes away the lock but not the folder, unlike a private folder, which
    // goes as a whole.
    QVERIFY(!QFile::exists(lock));
    QVERIFY(QFileInfo::exists(program_->path()));
}

void SnapshotFolderTest::programFolderThatCannotBeWrittenGivesAPrivateFolder() {
    const QString missing = QDir(program_->path()).filePath(u"gone"_s);
    const SnapshotFolder folder(missing);
    QVERIFY(folder.isPrivate());
    QCOMPARE(parentOf(folder.path()), canonical(runtime_->path()));
    // The missing folder must not be created in the attempt to use it.
    QVERIFY(!QFileInfo::exists(missing));
}

void SnapshotFolderTest::readOnlyProgramFolderGivesAPrivateFolder() {
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders; the installed-program test covers this");
    // The folder is read-only just while the constructor runs. Write permission comes back before
    // the first check, because a failed check returns from the test and would leave a folder that
    // cannot be tidied up.
    QFile::setPermissions(program_->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const SnapshotFolder folder(program_->path());
    QFile::setPermissions(program_->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(folder.isPrivate());
    QCOMPARE(parentOf(folder.path()), canonical(runtime_->path()));
    QVERIFY(QDir(program_->path()).isEmpty());
}

// The lock must also work between objects of one process, and the two that come too late must not
// share a private folder.
void SnapshotFolderTest::secondInstanceInTheSameProcessGetsItsOwnFolder() {
    const SnapshotFolder first(program_->path());
    const SnapshotFolder second(program_->path());
    const SnapshotFolder third(program_->path());
    QCOMPARE(first.path(), program_->path());
    QVERIFY(second.isPrivate());
    QVERIFY(third.isPrivate());
    QVERIFY(second.path() != third.path());
}

void SnapshotFolderTest::secondInstanceOfAnotherProcessGetsItsOwnFolder() {
    OtherInstance other(program_->path());
    // Also proves that the child holds the program folder before this process asks for it.
    QCOMPARE(other.path(), program_->path());
    const SnapshotFolder folder(program_->path());
    QVERIFY(folder.isPrivate());
}

// The owner of a lock is judged by whether its process runs, never by the
// age of the lock: a lesson may well last more than half a minute.
void SnapshotFolderTest::lockOfALongRunningInstanceIsRespected() {
    const SnapshotFolder first(program_->path());
    QFile lock(QDir(program_->path()).filePath(SnapshotFolder::lockName()));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    // Sets the lock back by 3600 seconds, far beyond the half minute named above, so a lock judged
    // by its age would be taken over here. Qt changes the time of an open file only.
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    lock.close();
    const SnapshotFolder second(program_->path());
    QVERIFY(second.isPrivate());
}

void SnapshotFolderTest::killedInstanceDoesNotKeepTheProgramFolder() {
    OtherInstance other(program_->path());
    QCOMPARE(other.path(), program_->path());
    // Leaves a lock whose process no longer runs, which the next object must take over.
    other.kill();
    const SnapshotFolder folder(program_->path());
    QCOMPARE(folder.path(), program_->path());
}

void SnapshotFolderTest::privateFolderOfAKilledInstanceIsRemovedByTheNext() {
    // Holds the program folder, so that all the instances after it get private ones.
    const SnapshotFolder holder(program_->path());
    OtherInstance killed(program_->path());
    OtherInstance alive(program_->path());
    QCOMPARE(parentOf(killed.path()), canonical(runtime_->path()));
    // With a file in it, the folder can only go if its contents are removed too.
    QFile snapshot(QDir(killed.path()).filePath(u"2TISOU.BMP"_s));
    QVERIFY(snapshot.open(QIODevice::WriteOnly));
    snapshot.close();
    killed.kill();
    // Shows that the kill itself removed nothing, so the removal seen below is the work of the
    // next instance.
    QVERIFY(QFileInfo::exists(killed.path()));

    const SnapshotFolder next(program_->path());
    QVERIFY(!QFileInfo::exists(killed.path()));
    // The folder of an instance that still runs must survive the same tidying.
    QVERIFY(QFileInfo::exists(alive.path()));
    QVERIFY(QFileInfo::exists(next.path()));
}

void SnapshotFolderTest::privateFolderIsOwnerOnlyAndGoesWithTheRun() {
    const SnapshotFolder holder(program_->path());
    QString path;
    {
        const SnapshotFolder folder(program_->path());
        path = folder.path();
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QFileInfo(path).ownerId(), ::geteuid());
        QCOMPARE(QFile::permissions(path) & othersMayAccess, QFileDevice::Permissions());
        QFile snapshot(QDir(path).filePath(u"3TISOU.BMP"_s));
        QVERIFY(snapshot.open(QIODevice::WriteOnly));
    }
    QVERIFY(!QFileInfo::exists(path));
}

// The flags say which places can be used, and the last column which of them must be chosen:
// runtime, then cache, then temp.
void SnapshotFolderTest::privateFolderFallsBack_data() {
    QTest::addColumn<bool>("runtime");
    QTest::addColumn<bool>("cache");
    QTest::addColumn<QString>("expected");
    QTest::newRow("runtime folder first") << true << true << u"runtime"_s;
    QTest::newRow("cache without a runtime folder") << false << true << u"cache"_s;
    QTest::newRow("temporary folder when the cache is unusable") << false << false << u"temp"_s;
}

void SnapshotFolderTest::privateFolderFallsBack() {
    QFETCH(bool, runtime);
    QFETCH(bool, cache);
    QFETCH(QString, expected);
    // init runs before every data row and sets the variables again, so a change made here does not
    // reach the next row.
    if (!runtime)
        qunsetenv("XDG_RUNTIME_DIR");
    if (!cache) {
        // A file where the cache folder should be: nothing can be made below it.
        const QString blocked = QDir(cache_->path()).filePath(u"file"_s);
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        qputenv("XDG_CACHE_HOME", blocked.toLocal8Bit());
    }
    const QString base = expected == u"runtime"_s ? runtime_->path()
                         : expected == u"cache"_s ? cache_->path()
                                                  : temp_->path();

    // Takes the program folder, so that the second object has to look for a private place.
    const SnapshotFolder holder(program_->path());
    const SnapshotFolder folder(program_->path());
    QVERIFY(folder.isPrivate());
    QCOMPARE(parentOf(folder.path()), canonical(base));
}

void SnapshotFolderTest::terminationSignalClosesTheWindows() {
    ClosingWidget window;
    window.show();
    // Must come before the signal is raised, since by default SIGTERM ends the process and the
    // whole test run with it.
    closeOnTerminationSignals();
    ::raise(SIGTERM);
    // Runs the event loop while it waits, so a close that comes as a later event still counts.
    QTRY_VERIFY(window.closed);
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"strativa"_s);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == holdArgument) {
        // Lives until the process ends, so the folder stays held for as long as the parent needs
        // it.
        const SnapshotFolder folder(arguments[2]);
        std::printf("%s\n", qPrintable(folder.path()));
        // Standard output is a pipe here and is buffered in full. Without the flush the line would
        // stay in the buffer during the sleep, and the parent would wait in vain.
        std::fflush(stdout);
        ::pause();
        return 0;
    }
    SnapshotFolderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_snapshot_folder.moc"
