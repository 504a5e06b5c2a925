// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exclusive_lock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace strativa {

namespace {

// Whether the name still leads to the file that was locked: a holder that
// gave the lock back removed its file, and a run that opened that file just
// before would otherwise hold a lock on a file nobody else can see.
bool stillNamed(int parent, const std::string& name, int fd) {
    struct stat opened = {}, named = {};
    return ::fstat(fd, &opened) == 0 &&
           ::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

std::unique_ptr<ExclusiveLock> ExclusiveLock::take(int parent, const std::string& name, mode_t mode,
                                                   int* error) {
    int ignored = 0;
    int& failure = error ? *error : ignored;
    // A few rounds at most: each one lost means that another run gave the
    // lock back at that very moment.
    for (int round = 0; round < 10; ++round) {
        const int fd =
            ::openat(parent, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            failure = errno;
            return nullptr;
        }
        struct stat info = {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            failure = EINVAL;
            ::close(fd);
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            failure = errno;
            ::close(fd);
            return nullptr;
        }
        if (stillNamed(parent, name, fd))
            return std::unique_ptr<ExclusiveLock>(new ExclusiveLock(parent, name, fd));
        ::close(fd);
    }
    failure = EAGAIN;
    return nullptr;
}

// The file goes while the lock is still held, so that nobody can take a lock
// on it between.
ExclusiveLock::~ExclusiveLock() {
    ::unlinkat(parent_, name_.c_str(), 0);
    ::close(fd_);
}

} // namespace strativa
