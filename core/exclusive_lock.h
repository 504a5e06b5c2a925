// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

namespace strativa {

// A lock file held with the kernel's `flock` for as long as the object lives.
// The kernel lets go of it when the process ends however it ends, so a killed
// run never keeps it; nothing is written into the file, so taking it costs no
// disk sync. The file is removed again when the lock is given back.
class ExclusiveLock {
public:
    // The lock on `name` in the open folder `parent` (AT_FDCWD: `name` is a
    // path), the file made with `mode` when missing. Null when it is not had,
    // with `error` set: EWOULDBLOCK while another holder has it, EINVAL for
    // a name that leads to anything but a plain file of its own (a link is
    // not followed), else what the system said.
    static std::unique_ptr<ExclusiveLock> take(int parent, const std::string& name, mode_t mode,
                                               int* error = nullptr);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    ExclusiveLock(int parent, std::string name, int fd)
        : parent_(parent), name_(std::move(name)), fd_(fd) {}

    int parent_;
    std::string name_;
    int fd_;
};

} // namespace strativa
