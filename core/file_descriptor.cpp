// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_descriptor.h"

#include <cerrno>
#include <cstdint>

namespace strativa {

// Moves whole buffers through read and write calls that may each transfer only part of them,
// advancing by what was transferred until nothing is left. A call that a signal interrupts before
// any byte has moved is repeated, not counted as a failure.
bool readFully(int fd, void* into, std::size_t count) {
    auto* at = static_cast<std::uint8_t*>(into);
    while (count > 0) {
        const ssize_t got = ::read(fd, at, count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        count -= std::size_t(got);
    }
    return true;
}

bool readUpTo(int fd, std::string& into, std::size_t limit) {
    // Sized to the limit first so that read can fill the string in place; the last resize cuts it
    // to what came. With a limit of 100, reads of 60 and then 0 leave 60 bytes and true.
    into.resize(limit);
    std::size_t got = 0;
    bool ok = true;
    while (got < limit) {
        const ssize_t n = ::read(fd, into.data() + got, limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    into.resize(got);
    return ok;
}

bool writeFully(int fd, const void* from, std::size_t count) {
    const auto* at = static_cast<const std::uint8_t*>(from);
    while (count > 0) {
        const ssize_t done = ::write(fd, at, count);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = EIO; // a write that takes nothing has no error of its own
            return false;
        }
        at += done;
        count -= std::size_t(done);
    }
    return true;
}

} // namespace strativa
