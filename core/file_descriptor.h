// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>
#include <utility>

namespace strativa {

// An open file that always closes, whichever way its function returns.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now, answering whether everything written reached the file.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// Reads exactly `count` bytes unless the file ends first; false on an error
// or a short file. Interrupted calls are retried.
bool readFully(int fd, void* into, std::size_t count);
// Up to `limit` bytes, until the end of the file; false on a read error, with
// what came before it kept.
bool readUpTo(int fd, std::string& into, std::size_t limit);
// Writes all `count` bytes; false with errno set when the file takes no more.
bool writeFully(int fd, const void* from, std::size_t count);

} // namespace strativa
