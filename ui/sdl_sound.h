// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

struct Mix_Chunk;

namespace strativa {

// Plays WAV files through SDL2_mixer on one channel, so that a new sound
// replaces the one still playing. The audio device is opened at the first
// sound; without a device every call returns at once and plays nothing.
class SdlSound {
public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Returns whether the sound started (and, with `wait`, played to its end).
    bool play(const QString& path, bool wait);
    bool deviceOpen() const { return open_; }
    // Whether a sound is still being played.
    bool playing() const;

private:
    bool ensureOpen();

    Mix_Chunk* current_ = nullptr;
    bool open_ = false;
    bool failed_ = false;
    qint64 failedAtMs_ = 0;
};

} // namespace strativa
