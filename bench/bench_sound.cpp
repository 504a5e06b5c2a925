// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the sound player costs: the first sound of a run (SDL loaded, the
// device opened, as a start used to pay for linking SDL), every later first
// sound (the device opened again), and the process's CPU while idle before
// any sound, while the device is kept open after a sound, and once the
// device has been closed again. CPU time of all threads, from the kernel.
// Uses SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.

#include "bench_support.h"
#include "sdl_sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::bench;

namespace {

double cpuMs() {
    timespec t = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Resident memory, from the kernel's own figure.
long residentKb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Runs the event loop, as the program idles, for `ms`.
void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU use in % of one core while the event loop idles for `ms`.
double idleCpuPercent(int ms) {
    QElapsedTimer wall;
    wall.start();
    const double cpu = cpuMs();
    idle(ms);
    return 100.0 * (cpuMs() - cpu) / nowMs(wall);
}

void print(const char* what, const std::vector<double>& values, const char* unit) {
    const Stats s = statsOf(values);
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    std::printf("  %-44s min %7.3f  median %7.3f  max %7.3f %s\n", what, *least, s.median, *most,
                unit);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication app(argc, argv);
    const int rounds = roundsFromArguments(QCoreApplication::arguments(), 5);
    constexpr int windowMs = 2000;
    const ScratchProgramFolder folder;
    const QString sound = QDir(folder.path()).filePath(u"chime01.wav"_s);

    std::printf("sound player, %d rounds, SDL driver %s, idle windows of %d ms\n", rounds,
                qgetenv("SDL_AUDIODRIVER").constData(), windowMs);
    std::vector<double> before, open, closed, firstMs, reopenMs;
    long loadKb = 0;
    for (int round = 0; round < rounds; ++round) {
        SdlSound player;
        before.push_back(idleCpuPercent(windowMs));
        const long kb = residentKb();
        QElapsedTimer clock;
        clock.start();
        if (!player.play(sound, false)) {
            std::printf("no sound could be played: no SDL or no audio device\n");
            return 1;
        }
        (round == 0 ? firstMs : reopenMs).push_back(nowMs(clock));
        if (round == 0)
            loadKb = residentKb() - kb;
        // The device stays open a little after the sound: measure inside that.
        open.push_back(idleCpuPercent(500));
        while (player.deviceOpen())
            idle(50);
        closed.push_back(idleCpuPercent(windowMs));
    }
    print("first sound of the run: SDL loaded, device opened", firstMs, "ms");
    std::printf("  %-44s %ld kB\n", "resident memory it added", loadKb);
    if (!reopenMs.empty())
        print("first sound of a later player: device reopened", reopenMs, "ms");
    print("CPU idle before any sound", before, "%");
    print("CPU idle, device kept open after a sound", open, "%");
    print("CPU idle after the device was closed", closed, "%   (target <= 0.05)");
    return 0;
}
