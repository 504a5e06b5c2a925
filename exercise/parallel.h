// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace strativa {

// Runs work(i) for every i below `count` on up to `threads` threads (0: as
// many as the machine has); each i runs once, in no particular order.
template <typename Work> void forEachInParallel(int count, int threads, const Work& work) {
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::clamp(threads, 1, std::max(1, count));
    std::atomic<int> next{0};
    auto drain = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::jthread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(drain);
    drain();
}

} // namespace strativa
