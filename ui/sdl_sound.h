// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace strativa {

// Plays WAV files through SDL, one sound at a time, so that a new sound
// replaces the one still playing. SDL is loaded and the audio device opened
// at the first sound, not at start; the device is closed again when it has
// been idle for a moment, since an open device keeps mixing silence. Without
// SDL or a device every call returns at once and plays nothing.
class SdlSound {
public:
    // `interrupted` is asked while waiting; once it answers yes the wait ends.
    explicit SdlSound(std::function<bool()> interrupted = {});
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Returns whether the sound started (and, with `wait`, was heard to its
    // end or for the longest wait allowed).
    bool play(const QString& path, bool wait);
    bool deviceOpen() const { return device_ != 0; }
    // Whether a sound is still being played.
    bool playing() const;

    // The longest a waiting call waits, whatever the sound's own length.
    static constexpr int longestWaitMs = 3000;

private:
    struct Library;
    struct Playback;
    bool ensureOpen();
    void closeDevice();
    bool heard() const;
    void waitUntilHeard(qint64 lengthMs);

    std::function<bool()> interrupted_;
    std::unique_ptr<Playback> playback_;
    const Library* sdl_ = nullptr;
    quint32 device_ = 0;
    bool failed_ = false;
    qint64 failedAtMs_ = 0;
    QTimer idle_;
};

} // namespace strativa
