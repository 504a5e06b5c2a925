// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole lesson as fast as it goes: START, the fixed 15-step lesson with its
// step backs, every tick and the snapshot files, through the Simulation alone
// (no window, no timers). A step taken back before the writer reached its
// file is never written, so the files the lesson really wrote are counted as
// they are renamed into place, and each round is followed by a round of the
// floor, snapshot_floor writing and reading that many files with system calls
// alone; then by the same lesson with its snapshots in memory only (the ticks
// and copies without files). Prints minimum, median and maximum of each and
// of the lesson's ratio to the floor.

#include "bench_support.h"
#include "lesson_script.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <cstdio>

#include <sys/inotify.h>
#include <unistd.h>

using namespace strativa;
using namespace strativa::bench;

namespace {

struct Replay {
    double ms = 0;
    int ticks = 0;
    int filesWritten = -1; // unknown without a folder to watch
};

// Counts the snapshot files renamed into place in a folder, as the writer
// finishes each one.
class WrittenFiles {
public:
    explicit WrittenFiles(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0 &&
            ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~WrittenFiles() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;

    // The files renamed into place since the last call, or -1 when the
    // folder cannot be watched.
    int take() {
        if (fd_ < 0)
            return -1;
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QByteArray(event->name).endsWith("TISOU.BMP"))
                    ++count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int fd_;
};

// Presses the button, then ticks whatever animation it started to its end.
int pressAndAnimate(Simulation& simulation, int button) {
    simulation.press(button);
    int ticks = 0;
    for (int t = timerIndex(TimerId::Deposition); t <= timerCount; ++t)
        ticks += simulation.runToEnd(TimerId(t));
    return ticks;
}

Replay replay(Bench& bench, WrittenFiles* written = nullptr) {
    Simulation& simulation = bench.simulation;
    Replay r;
    if (written)
        written->take();
    QElapsedTimer clock;
    clock.start();
    simulation.start();
    for (int button : lessonButtons)
        r.ticks += pressAndAnimate(simulation, button);
    simulation.lesson().snapshots().waitForWrites(); // the lesson's files are all there
    r.ms = nowMs(clock);
    if (written)
        r.filesWritten = written->take();
    return r;
}

// One round of the floor in the same folder, in milliseconds; 0 if it failed.
// With `files` below 0 the floor writes as many as a lesson whose every step
// reached its file.
double floorRound(const Bench& bench, int files = -1) {
    QProcess floor;
    const QString folder = bench.folder.path();
    QStringList arguments{folder, QDir(folder).filePath(QStringLiteral("1TISOU.BMP")),
                          QStringLiteral("1")};
    if (files >= 0)
        arguments << QString::number(files);
    floor.start(QCoreApplication::applicationDirPath() + QStringLiteral("/snapshot_floor"),
                arguments);
    if (!floor.waitForFinished(60000) || floor.exitCode() != 0)
        return 0;
    return floor.readAllStandardOutput().trimmed().toDouble();
}

void printSpread(const char* name, const std::vector<double>& values, const char* unit) {
    const Stats s = statsOf(values);
    std::printf("  %-26s %8.2f %8.2f %8.2f %s\n", name,
                *std::min_element(values.begin(), values.end()), s.median, s.worst, unit);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = roundsFromArguments(app.arguments(), 21);
    Bench bench;
    Bench inMemory(nullptr, true);

    WrittenFiles written(bench.folder.path());
    std::vector<double> times, floors, ratios, memoryTimes, filesWritten;
    int ticks = 0;
    replay(bench); // warms the file cache and the image plug-ins
    replay(inMemory);
    floorRound(bench);
    for (int i = 0; i < rounds; ++i) {
        const Replay r = replay(bench, &written);
        times.push_back(r.ms);
        ticks = r.ticks;
        filesWritten.push_back(r.filesWritten);
        floors.push_back(floorRound(bench, r.filesWritten));
        ratios.push_back(floors.back() > 0 ? r.ms / floors.back() : 0);
        memoryTimes.push_back(replay(inMemory).ms);
    }
    const Lesson& lesson = bench.simulation.lesson();
    const int snapshots =
        int(QDir(bench.folder.path()).entryList({QStringLiteral("*TISOU.BMP")}).size()) - 1;
    const Stats s = statsOf(times);

    std::printf("headless lesson replay: %d rounds\n", rounds);
    std::printf("  steps %d, lesson ended %s, snapshot files %d, cautions %d\n", lesson.stepCount(),
                lesson.lessonEnded() ? "yes" : "no", snapshots, int(bench.quiet.cautions.size()));
    std::printf("  ticks per lesson          %8d\n", ticks);
    std::printf("  %-26s %8s %8s %8s\n", "", "min", "median", "max");
    printSpread("snapshot files written", filesWritten, "(of 17; -1: not counted)");
    printSpread("lesson", times, "ms");
    printSpread("floor (as many files, in C)", floors, "ms");
    printSpread("lesson / floor", ratios, "");
    printSpread("lesson in memory only", memoryTimes, "ms");
    std::printf("  ticks per second (median) %8.0f\n", ticks / (s.median / 1000.0));
    bench.simulation.closeProgram();
    inMemory.simulation.closeProgram();
    return 0;
}
