// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a program under test: sends the program a signal at one of
// its renames, before or after it, as a power cut or a kill at that moment
// would. STRATIVA_RENAME_SIGNAL="N:before|after:SIGNAL" picks the Nth call of
// renameat or renameat2 (the calls that switch a folder; plain rename is left
// to the libraries' caches) and the signal's number. A fourth field "race"
// makes a signal sent before the rename wait for another thread's unlinkat,
// which then waits for the rename: what a cleanup on the signal would do to
// the folders while the set is switched becomes certain, not a matter of luck.
// STRATIVA_RENAME_NO_EXCHANGE=1 refuses renameat2's RENAME_EXCHANGE with
// EINVAL, as a USB stick's FAT does, without counting it as a call.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

std::atomic<int> calls{0};

struct Plan {
    int at = 0;
    bool after = false;
    int signal = 0;
    bool race = false;
};

// The race: the renaming thread, and how far both sides have got.
std::atomic<pid_t> renamer{0};
std::atomic<bool> unlinkEntered{false};
std::atomic<bool> renameDone{false};

// Waits at most a second for the flag.
void awaitFlag(const std::atomic<bool>& flag) {
    for (int i = 0; i < 1000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Plan plan() {
    Plan p;
    const char* text = std::getenv("STRATIVA_RENAME_SIGNAL");
    char when[8] = {};
    char race[8] = {};
    const int fields =
        text ? std::sscanf(text, "%d:%7[a-z]:%d:%7[a-z]", &p.at, when, &p.signal, race) : 0;
    if (fields >= 3)
        p.after = std::strcmp(when, "after") == 0;
    p.race = fields == 4 && std::strcmp(race, "race") == 0;
    return p;
}

const Plan& thePlan() {
    static const Plan p = plan();
    return p;
}

// Whether this call is the one signalled (then the signal has been sent).
bool signalAt(bool after) {
    const Plan& p = thePlan();
    if (p.at <= 0)
        return false;
    const int call = after ? calls.load() : ++calls;
    if (call != p.at || after != p.after)
        return false;
    if (p.race)
        renamer = ::gettid();
    ::kill(::getpid(), p.signal);
    return true;
}

// Before the signalled rename: let another thread's unlinkat begin first.
void raceBefore(bool signalled) {
    if (signalled && thePlan().race)
        awaitFlag(unlinkEntered);
}

void raceAfter(bool signalled) {
    if (signalled && thePlan().race)
        renameDone = true;
}

} // namespace

extern "C" int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
    using Real = int (*)(int, const char*, int, const char*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat"));
    const bool signalled = signalAt(false);
    raceBefore(signalled);
    const int result = real(olddirfd, oldpath, newdirfd, newpath);
    raceAfter(signalled);
    signalAt(true);
    return result;
}

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) {
    using Real = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat2"));
    static const bool noExchange = std::getenv("STRATIVA_RENAME_NO_EXCHANGE") != nullptr;
    if (noExchange && (flags & RENAME_EXCHANGE) != 0) {
        errno = EINVAL;
        return -1;
    }
    const bool signalled = signalAt(false);
    raceBefore(signalled);
    const int result = real(olddirfd, oldpath, newdirfd, newpath, flags);
    raceAfter(signalled);
    signalAt(true);
    return result;
}

// Another thread's removal during the race waits for the rename.
extern "C" int unlinkat(int dirfd, const char* path, int flags) {
    using Real = int (*)(int, const char*, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "unlinkat"));
    const pid_t racing = renamer;
    if (racing != 0 && racing != ::gettid() && !renameDone) {
        unlinkEntered = true;
        awaitFlag(renameDone);
    }
    return real(dirfd, path, flags);
}
