// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sdl_sound.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

#include <QElapsedTimer>
#include <QFile>

namespace strativa {

namespace {
constexpr int channel = 0;
constexpr int sampleRate = 44100;
// Small buffers, so that a sound restarted every 20 ms is heard restarting.
constexpr int bufferFrames = 256;
constexpr qint64 retryAfterMs = 3000;

qint64 nowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}
} // namespace

SdlSound::~SdlSound() {
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    if (current_)
        Mix_FreeChunk(current_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::ensureOpen() {
    if (open_)
        return true;
    // A missing device fails fast; try again now and then, in case one appears.
    if (failed_ && nowMs() - failedAtMs_ < retryAfterMs)
        return false;
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 2, bufferFrames) == 0) {
            Mix_AllocateChannels(1);
            open_ = true;
            failed_ = false;
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    failed_ = true;
    failedAtMs_ = nowMs();
    return false;
}

bool SdlSound::playing() const {
    return open_ && Mix_Playing(channel) != 0;
}

bool SdlSound::play(const QString& path, bool wait) {
    if (!QFile::exists(path) || !ensureOpen())
        return false;
    Mix_Chunk* chunk = Mix_LoadWAV(QFile::encodeName(path).constData());
    if (!chunk)
        return false;
    Mix_HaltChannel(channel);
    if (current_)
        Mix_FreeChunk(current_);
    current_ = chunk;
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        return false;
    if (!wait)
        return true;
    // Bytes per second of the opened device: 16-bit stereo.
    const qint64 lengthMs = qint64(chunk->alen) * 1000 / (sampleRate * 4);
    const qint64 deadline = nowMs() + lengthMs + 1000;
    while (Mix_Playing(channel) && nowMs() < deadline)
        SDL_Delay(2);
    // The mixer lets go of a sound when it has mixed its last buffer; the
    // device still has that buffer and the one before it to play.
    SDL_Delay(2 * bufferFrames * 1000 / sampleRate + 10);
    return true;
}

} // namespace strativa
