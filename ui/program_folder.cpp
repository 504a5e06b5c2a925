// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// A lock whose owner counts as gone only when its process has ended. Where
// the file system has no native locks (some network folders) the default
// would also give up a lock older than 30 seconds, in the middle of a lesson.
std::unique_ptr<QLockFile> takeLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock())
        return nullptr;
    return lock;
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
        if (const auto lock = takeLock(lockPath)) {
            lock->unlock();
            QDir(folder.filePath()).removeRecursively();
        }
    }
}

std::unique_ptr<QTemporaryDir> makePrivateFolder() {
    for (const QString& base : privateBases()) {
        if (base.isEmpty() || !QDir().mkpath(base))
            continue;
        removeAbandoned(QDir(base));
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

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

QString SnapshotFolder::lockName() {
    return u".strativa.lock"_s;
}

SnapshotFolder::SnapshotFolder(const QString& programDir)
    : programLock_(takeLock(QDir(programDir).filePath(lockName()))) {
    if (programLock_) {
        path_ = programDir;
        return;
    }
    own_ = makePrivateFolder();
    if (!own_) {
        // Nowhere to write: the snapshot store keeps every step in memory.
        path_ = programDir;
        return;
    }
    path_ = own_->path();
    ownLock_ = takeLock(QDir(path_).filePath(lockName()));
}

SnapshotFolder::~SnapshotFolder() = default;

void closeOnTerminationSignals() {
    if (!qApp || signalSockets[0] != -1 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalSockets[0], &byte, 1);
        signalled = 0;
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

} // namespace strativa
