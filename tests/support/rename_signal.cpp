// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a program under test: sends the program a signal at one of
// its renames, before or after it, as a power cut or a kill at that moment
// would. STRATIVA_RENAME_SIGNAL="N:before|after:SIGNAL" picks the Nth call of
// renameat or renameat2 (the calls that switch a folder; plain rename is left
// to the libraries' caches) and the signal's number.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> calls{0};

struct Plan {
    int at = 0;
    bool after = false;
    int signal = 0;
};

Plan plan() {
    Plan p;
    const char* text = std::getenv("STRATIVA_RENAME_SIGNAL");
    char when[8] = {};
    if (text && std::sscanf(text, "%d:%7[a-z]:%d", &p.at, when, &p.signal) == 3)
        p.after = std::strcmp(when, "after") == 0;
    return p;
}

void signalAt(bool after) {
    static const Plan p = plan();
    if (p.at <= 0)
        return;
    const int call = after ? calls.load() : ++calls;
    if (call == p.at && after == p.after)
        ::kill(::getpid(), p.signal);
}

} // namespace

extern "C" int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
    using Real = int (*)(int, const char*, int, const char*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat"));
    signalAt(false);
    const int result = real(olddirfd, oldpath, newdirfd, newpath);
    signalAt(true);
    return result;
}

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) {
    using Real = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat2"));
    signalAt(false);
    const int result = real(olddirfd, oldpath, newdirfd, newpath, flags);
    signalAt(true);
    return result;
}
