// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the sound waits take, through the program's own player: each
// delivered sound played and waited for, beside its length; fifty waited-for
// sounds without a device; and EXIT with its closing sound, missing, with
// every sound file damaged and with no device at all.
//
//   bench_sound_waits
//
// The silent device of SDL is used unless SDL_AUDIODRIVER names another.

#include "bench_support.h"
#include "sdl_sound.h"
#include "window_effects.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace strativa;
using namespace strativa::bench;

namespace {

// The length of a WAV file as SDL reads it, or -1.
double lengthMs(const QString& path) {
    SDL_AudioSpec fileFormat;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(QFile::encodeName(path).constData(), &fileFormat, &buffer, &bytes))
        return -1;
    SDL_FreeWAV(buffer);
    const int frameBytes = fileFormat.channels * SDL_AUDIO_BITSIZE(fileFormat.format) / 8;
    return double(bytes) * 1000.0 / (double(fileFormat.freq) * frameBytes);
}

double timedMs(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return nowMs(clock);
}

void printWaitedSounds() {
    ScratchProgramFolder folder;
    SdlSound sound;
    std::printf("%-14s %9s %9s %9s\n", "sound, waited", "length", "wait", "beyond");
    std::printf("%-14s %9s %9s %9s\n", "", "ms", "ms", "ms");
    for (const QString& name : QDir(folder.path()).entryList({u"*.wav"_s})) {
        const QString path = folder.file(name);
        const double length = lengthMs(path);
        const double wait = timedMs([&] { sound.play(path, true); });
        std::printf("%-14s %9.1f %9.1f %9.1f\n", qPrintable(name), length, wait, wait - length);
    }
}

void printWithoutDevice(const QByteArray& driver) {
    ScratchProgramFolder folder;
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    SdlSound sound;
    const double ms = timedMs([&] {
        for (int i = 0; i < 50; ++i)
            sound.play(folder.file(u"owari.wav"_s), true);
    });
    qputenv("SDL_AUDIODRIVER", driver);
    std::printf("50 waited-for sounds without a device: %.2f ms\n", ms);
}

// Replaces every sound file of the folder with these bytes.
void overwriteSounds(const QDir& dir, const QByteArray& content) {
    for (const QString& name : dir.entryList({u"*.wav"_s})) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }
}

struct ExitCase {
    const char* name;
    QByteArray driver;
    // Done to the program folder before START; nothing for the delivered files.
    std::function<void(const QDir&)> damage;
};

void printExit(const QByteArray& driver) {
    const auto overwrite = [](QByteArray content) {
        return [content](const QDir& dir) { overwriteSounds(dir, content); };
    };
    QByteArray cutShort;
    QFile owari(QDir(deliveredDataDir()).filePath(u"owari.wav"_s));
    if (owari.open(QIODevice::ReadOnly))
        cutShort = owari.read(200); // the header promises far more than follows
    const std::vector<ExitCase> cases{
        {"closing sound as delivered", driver, {}},
        {"closing sound missing", driver,
         [](const QDir& dir) { QFile::remove(dir.filePath(u"owari.wav"_s)); }},
        {"every sound empty", driver, overwrite("")},
        {"every sound not WAV", driver,
         overwrite(QByteArray("RIFF....WAVEnot really").repeated(40))},
        {"every sound cut short", driver, overwrite(cutShort)},
        {"no sound device", "no-such-driver", {}},
    };
    std::printf("%-28s %9s\n", "EXIT after START, sound on", "ms");
    for (const ExitCase& c : cases) {
        qputenv("SDL_AUDIODRIVER", c.driver);
        WindowEffects effects;
        Bench bench(&effects);
        if (c.damage)
            c.damage(QDir(bench.folder.path()));
        bench.simulation.start();
        bench.simulation.toggleSound();
        const double ms = timedMs([&] { bench.simulation.exitProgram(); });
        std::printf("%-28s %9.1f\n", c.name, ms);
    }
    qputenv("SDL_AUDIODRIVER", driver);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    QCoreApplication app(argc, argv);
    std::printf("sound waits on SDL driver '%s'\n", driver.constData());
    printWaitedSounds();
    printWithoutDevice(driver);
    printExit(driver);
    return 0;
}
