// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_descriptor.h"

#include <cerrno>
#include <cstdint>

namespace strativa {

// Loops over read and write until the whole count is moved, since one call may transfer only part
// of it. A count of zero succeeds without any call.
bool readFully(int fd, void* into, std::size_t count) {
    auto* at = static_cast<std::uint8_t*>(into);
    while (count > 0) {
        const ssize_t got = ::read(fd, at, count);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early; bytes already read stay in the buffer.
        if (got <= 0)
            return false;
        at += got;
        count -= std::size_t(got);
    }
    return true;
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
        // After a short write of 3 out of 10 bytes, the next call offers the remaining 7.
        at += done;
        count -= std::size_t(done);
    }
    return true;
}

} // namespace strativa
