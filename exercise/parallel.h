// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace strativa {

// How many threads "as many as the machine has" means: one where there are
// no threads to start (a web build without them), never fewer than one.
inline int machineThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;
#else
    return int(std::max(1u, std::thread::hardware_concurrency()));
#endif
}

// Runs work(i) for every i below `count` on up to `threads` threads (0: as
// many as the machine has); each i runs once, in no particular order. One
// thread runs everything on the caller's thread and starts none; a thread
// that cannot be started leaves its share to the others.
template <typename Work> void forEachInParallel(int count, int threads, const Work& work) {
    if (threads <= 0)
        threads = machineThreads();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1;
#endif
    threads = std::clamp(threads, 1, std::max(1, count));
    std::atomic<int> next{0};
    auto drain = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    // Joined on the way out, whichever way the caller's share ends.
    struct Workers {
        std::vector<std::thread> threads;
        ~Workers() {
            for (std::thread& thread : threads)
                thread.join();
        }
    } workers;
    for (int t = 1; t < threads; ++t) {
        try {
            workers.threads.emplace_back(drain);
        } catch (const std::system_error&) {
            break;
        }
    }
    drain();
}

} // namespace strativa
