// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "regular_file.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace strativa {

// Opens, reads and replaces files by path, passing failures back as values. Reading goes through
// the checked open, whose measured size then bounds the read. Replacing builds a complete new file
// beside the old one and renames it last.
OpenedFile openRegularFile(const std::string& path, Links links, std::int64_t largest,
                           FileDescriptor& file) {
    const bool follow = links == Links::Follow;
    struct stat info {};
    if ((follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
        return {OpenProblem::Missing, errno, 0};
    if (!S_ISREG(info.st_mode))
        return {OpenProblem::NotRegular, 0, 0};
    if (std::int64_t(info.st_size) > largest)
        return {OpenProblem::TooLarge, 0, 0};
    // The name may lead elsewhere since the check: O_NONBLOCK keeps a pipe from blocking the open,
    // and O_NOFOLLOW makes it fail on a link.
    file.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
    if (file.get() < 0)
        return {OpenProblem::Unopened, errno, 0};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {OpenProblem::NotRegular, 0, 0};
    if (std::int64_t(info.st_size) > largest)
        return {OpenProblem::TooLarge, 0, 0};
    return {OpenProblem::None, 0, std::int64_t(info.st_size)};
}

OpenedFile readRegularFile(const std::string& path, Links links, std::int64_t largest,
                           std::string& bytes) {
    bytes.clear();
    FileDescriptor file;
    const OpenedFile opened = openRegularFile(path, links, largest, file);
    // A file that grows meanwhile is cut at the measured size; one that shrinks gives fewer bytes
    // than `size`, with `problem` still None.
    if (opened.problem == OpenProblem::None)
        readUpTo(file.get(), bytes, std::size_t(opened.size));
    return opened;
}

// The rename replaces a link of that name itself, never its target; it
// fails where `path` cannot be replaced (a folder of that name, say). A sync
// that fails (a file system without it) is no reason to give up.
bool writeThenRename(const std::string& path, const void* data, std::size_t size,
                     const Replacement& how, int& error) {
    std::string partPath;
    FileDescriptor part(
        createUnguessableBeside(path, how.suffix, how.mode, how.withoutRandomness, partPath));
    if (part.get() < 0) {
        error = errno;
        return false;
    }
    // Unlike the creation mode, this one is not cut by the umask: under 022, 0666 is created as
    // 0644, but a kept 0664 stays 0664.
    if (how.keptMode)
        ::fchmod(part.get(), *how.keptMode);
    const bool written = writeFully(part.get(), data, size);
    // Taken at once, since the calls below may change errno.
    error = written ? 0 : errno;
    if (written && how.sync)
        ::fsync(part.get());
    // Closed even after a failed write, whose earlier error is then kept.
    const bool closed = part.close();
    if (written && !closed)
        error = errno;
    if (written && closed) {
        if (std::rename(partPath.c_str(), path.c_str()) == 0)
            return true;
        error = errno;
    }
    ::unlink(partPath.c_str());
    return false;
}

} // namespace strativa
