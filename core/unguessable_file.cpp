// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unguessable_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace strativa {

namespace {

// Opening the source of randomness costs more than a tenth of a snapshot
// file's write: each thread opens it once and draws fresh numbers every time.
std::optional<std::uint64_t> randomNumber() {
    thread_local std::optional<std::random_device> device;
    // A device that could not be opened leaves the optional empty, so the next call on this thread
    // tries again.
    if (!device) {
        try {
            device.emplace();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // Each draw gives 32 bits; two of them fill the 64 that the letters are taken from.
    return (std::uint64_t((*device)()) << 32) | (*device)();
}

} // namespace

int createUnguessableBeside(const std::string& path, const std::string& suffix, mode_t mode,
                            WithoutRandomness without, std::string& created) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::optional<std::mt19937_64> clockNames;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Once the clock generator exists it serves every further attempt, and the system's source
        // is not asked again.
        std::optional<std::uint64_t> random = clockNames ? (*clockNames)() : randomNumber();
        if (!random) {
            if (without == WithoutRandomness::Fail) {
                errno = ENOENT;
                return -1;
            }
            clockNames.emplace(
                std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (std::uint64_t(::getpid()) << 40));
            random = (*clockNames)();
        }
        std::string tag;
        // The number is read as digits in base 62, the lowest first; sizeof also counts the
        // closing null, hence the - 1. For example 63 gives 'b', then 'b' from the quotient 1,
        // then six times 'a'.
        for (int i = 0; i < 8; ++i, *random /= sizeof letters - 1)
            tag += letters[*random % (sizeof letters - 1)];
        created = path + '.' + tag + suffix;
        const int fd =
            ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name already taken is worth another draw; after 100 of them errno is still
        // EEXIST.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace strativa
