// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a program under test: one of its fsync calls fails with EIO,
// as on a disk that goes away while it is written.
// STRATIVA_FAIL_SYNC="N:PART" fails the Nth call on a file or folder whose
// path holds PART; other calls, the libraries' own, are left alone.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Plan {
    int at = 0;
    std::string part;
};

Plan plan() {
    Plan p;
    const char* text = std::getenv("STRATIVA_FAIL_SYNC");
    char part[256] = {};
    if (text && std::sscanf(text, "%d:%255s", &p.at, part) == 2)
        p.part = part;
    return p;
}

bool pathHolds(int fd, const std::string& part) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return std::strstr(path, part.c_str()) != nullptr;
}

std::atomic<int> calls{0};

} // namespace

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
    static const Plan p = plan();
    if (p.at > 0 && pathHolds(fd, p.part) && ++calls == p.at) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}
