// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_folder.h"

#include "command_line.h"
#include "exclusive_lock.h"

#include "qt_bridge.h"
#include "snapshot_store.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// A lock whose owner counts as gone only when its process has ended, never
// by its age: a lesson may well last longer than any such limit.
std::unique_ptr<ExclusiveLock> takeLock(const QString& path) {
    return ExclusiveLock::take(AT_FDCWD, QFile::encodeName(path).toStdString(), 0644);
}

// The runtime folder lives in memory and is emptied when the user logs out;
// the others are fall-backs for sessions that have none.
QStringList privateBases() {
    QStringList bases;
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        bases.append(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    bases.append(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    bases.append(QDir::tempPath());
    return bases;
}

const QString privatePattern = u"strativa-*"_s;

// Folders of this user's earlier instances that ended without removing
// theirs (killed, or the display went away): their lock is stale.
void removeAbandoned(const QDir& base) {
    const auto folders =
        base.entryInfoList({privatePattern}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : folders) {
        const QString lockPath = QDir(folder.filePath()).filePath(SnapshotFolder::lockName());
        if (folder.ownerId() != ::geteuid() || !QFileInfo::exists(lockPath))
            continue;
        if (takeLock(lockPath))
            QDir(folder.filePath()).removeRecursively();
    }
}

std::unique_ptr<QTemporaryDir> makePrivateFolder() {
    for (const QString& base : privateBases()) {
        if (base.isEmpty() || !QDir().mkpath(base))
            continue;
        auto folder = std::make_unique<QTemporaryDir>(
            QDir(base).filePath(QString(privatePattern).replace(u'*', u"XXXXXX"_s)));
        if (folder->isValid())
            return folder;
    }
    return nullptr;
}

int signalSockets[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

extern "C" void forwardSignal(int) {
    signalled = 1;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[1], &byte, 1);
}

} // namespace

// The executable's folder exactly as its bytes are. A name that is not valid
// UTF-8 has no QString of its own (the application's folder would come out
// empty, and so the working folder): the folder is then reached through a
// handle kept open for the life of the process.
QString programFolder() {
    char exe[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe);
    if (length <= 0 || length == ssize_t(sizeof exe))
        return QCoreApplication::applicationDirPath();
    const QByteArray bytes(exe, length);
    const QByteArray dir = bytes.left(std::max<qsizetype>(1, bytes.lastIndexOf('/')));
    const QString name = QFile::decodeName(dir);
    if (QFile::encodeName(name) == dir)
        return name;
    const int fd = ::open(dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        return u"/proc/self/fd/"_s + QString::number(fd);
    // Its name with the bad bytes replaced names no folder of this program's:
    // the data files are missing, and the snapshots go to a private folder.
    qWarning().noquote() << commandLineText(u"strativa: the program folder %1 cannot be opened; "
                                            u"its data files are missing")
                                .arg(name);
    return name;
}

QString SnapshotFolder::lockName() {
    return u".strativa.lock"_s;
}

// Whatever this run chooses, what killed runs of the same user left goes:
// their private folders, and their snapshots in a program folder whose
// stale lock this run takes over.
SnapshotFolder::SnapshotFolder(const QString& programDir) {
    for (const QString& base : privateBases()) {
        if (!base.isEmpty())
            removeAbandoned(QDir(base));
    }
    const QString lockPath = QDir(programDir).filePath(lockName());
    const bool leftByAnother = QFileInfo(lockPath).exists() || QFileInfo(lockPath).isSymLink();
    programLock_ = takeLock(lockPath);
    if (programLock_) {
        if (leftByAnother)
            SnapshotStore::removeLeftovers(toUtf8(programDir));
        path_ = programDir;
        return;
    }
    own_ = makePrivateFolder();
    if (!own_) {
        // Nowhere this run may write alone: writing beside another run (or
        // beside the working folder) would mix up two lessons' snapshots.
        qWarning().noquote() << commandLineText(u"strativa: no folder of its own for the "
                                                u"snapshots; this run keeps them in memory only");
        return;
    }
    path_ = own_->path();
    ownLock_ = takeLock(QDir(path_).filePath(lockName()));
}

SnapshotFolder::~SnapshotFolder() = default;

namespace {
bool closedBySignal = false;
} // namespace

void closeOnTerminationSignals() {
    if (!qApp || signalSockets[0] != -1 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalSockets[0], &byte, 1);
        signalled = 0;
        closedBySignal = true;
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

bool terminationSignalled() {
    return signalled != 0;
}

bool closedByTerminationSignal() {
    return closedBySignal;
}

} // namespace strativa
