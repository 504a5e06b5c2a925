// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

namespace strativa {

// A lock file held with the kernel's `flock` for as long as the object lives.
// The kernel lets go of it when the process ends however it ends, so a killed
// run never keeps a folder; nothing is written into the file, so taking it
// costs no disk sync. The file is removed again when the lock is given back.
class ExclusiveLock {
public:
    // The lock at `path`, or null when another holder has it or the file
    // cannot be opened as a plain file of its own (a link is not followed).
    static std::unique_ptr<ExclusiveLock> take(const QString& path);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    ExclusiveLock(QByteArray path, int fd) : path_(std::move(path)), fd_(fd) {}

    QByteArray path_;
    int fd_;
};

} // namespace strativa
