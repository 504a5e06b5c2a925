// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The snapshot store hands every file to a writer thread of its own: saves,
// removals (a step back, START), loads while a file is still being written,
// and waits, in any order. Built with ThreadSanitizer, which fails the run at
// the first data race; the store's own outcome is checked too: once the
// writer has caught up, the folder holds exactly the steps kept, each with
// the picture saved last. Several stores run at once on threads of their
// own, as a class set's lessons do. Standard library only, like the core.

#include "bitmap_file.h"
#include "layer_colours.h"
#include "snapshot_store.h"
#include "surface.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace strativa;

namespace {

std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* folder = ::opendir(dir.c_str())) {
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(folder);
    }
    return names;
}

Picture plain(Rgb colour) {
    return Picture(Surface::size, Surface::size, colour);
}

// One store's lessons from a seed; the first fault found, or empty.
std::string playLessons(const std::string& dir, unsigned seed) {
    std::mt19937 random(seed);
    const LayerColours colours;
    for (int lesson = 0; lesson < 6; ++lesson) {
        SnapshotStore store(dir, dir);
        std::vector<Rgb> saved(maxSteps + 1, 0); // the colour of each step kept
        int steps = 1;
        store.load(1, colours);
        for (int event = 0; event < 80; ++event) {
            switch (random() % 6) {
            case 0:
            case 1:
            case 2:
                if (steps < maxSteps) {
                    ++steps;
                    saved[std::size_t(steps)] = 0xff000000u | Rgb(random() & 0xffffffu);
                    store.save(steps, plain(saved[std::size_t(steps)]));
                }
                break;
            case 3: // a step back
                if (steps > 1) {
                    store.remove(steps--);
                    if (steps > 1 && store.load(steps, colours) != plain(saved[std::size_t(steps)]))
                        return "a step back showed another picture";
                }
                break;
            case 4: // START
                for (int step = 2; step <= steps; ++step)
                    store.remove(step);
                steps = 1;
                store.load(1, colours);
                break;
            default:
                if (!store.waitForWrites())
                    return "a file could not be written";
            }
        }
        if (!store.waitForWrites())
            return "a file could not be written";
        std::set<std::string> expected;
        for (int step = 2; step <= steps; ++step)
            expected.insert(SnapshotStore::fileName(step));
        if (filesIn(dir) != expected)
            return "the folder does not hold exactly the steps kept";
        for (int step = 2; step <= steps; ++step) {
            const std::optional<Picture> file =
                readBitmap(store.path(step), {Surface::size, Surface::size}, Links::Refuse);
            if (!file || *file != plain(saved[std::size_t(step)]) ||
                store.load(step, colours) != *file)
                return "step " + std::to_string(step) + "'s file is not its last picture";
        }
        for (int step = 2; step <= steps; ++step)
            store.remove(step);
        store.waitForWrites();
        if (!filesIn(dir).empty())
            return "files were left after the lesson";
    }
    return {};
}

} // namespace

int main() {
    const char* base = std::getenv("TMPDIR");
    std::string root = std::string(base && *base ? base : "/tmp") + "/strativa-races-XXXXXX";
    if (!::mkdtemp(root.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    constexpr int stores = 4;
    std::vector<std::string> faults(stores);
    std::vector<std::thread> threads;
    for (int i = 0; i < stores; ++i) {
        const std::string dir = root + "/" + std::to_string(i);
        if (::mkdir(dir.c_str(), 0700) != 0) {
            std::perror("mkdir");
            return 1;
        }
        threads.emplace_back(
            [&faults, i, dir] { faults[std::size_t(i)] = playLessons(dir, 7u + unsigned(i)); });
    }
    for (std::thread& thread : threads)
        thread.join();
    int failed = 0;
    for (int i = 0; i < stores; ++i) {
        const std::string dir = root + "/" + std::to_string(i);
        if (!faults[std::size_t(i)].empty()) {
            std::fprintf(stderr, "FAIL: store %d: %s\n", i, faults[std::size_t(i)].c_str());
            ++failed;
        }
        for (const std::string& name : filesIn(dir))
            ::unlink((dir + "/" + name).c_str());
        ::rmdir(dir.c_str());
    }
    ::rmdir(root.c_str());
    if (failed == 0)
        std::puts("PASS: four stores, six lessons each, no race and every file as saved");
    return failed == 0 ? 0 : 1;
}
