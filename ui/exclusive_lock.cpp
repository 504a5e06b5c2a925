// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exclusive_lock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace strativa {

namespace {

// Whether the name still leads to the file that was locked: a holder that
// gave the lock back removed its file, and a run that opened that file just
// before would otherwise hold a lock on a file nobody else can see.
bool stillNamed(const QByteArray& path, int fd) {
    struct stat opened = {}, named = {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

std::unique_ptr<ExclusiveLock> ExclusiveLock::take(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // A few rounds at most: each one lost means that another run gave the
    // lock back at that very moment.
    for (int round = 0; round < 8; ++round) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0)
            return nullptr;
        struct stat info = {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return nullptr;
        }
        if (stillNamed(name, fd))
            return std::unique_ptr<ExclusiveLock>(new ExclusiveLock(name, fd));
        ::close(fd);
    }
    return nullptr;
}

// The file goes while the lock is still held, so that nobody can take a lock
// on it between.
ExclusiveLock::~ExclusiveLock() {
    ::unlink(path_.constData());
    ::close(fd_);
}

} // namespace strativa
