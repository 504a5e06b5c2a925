// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <thread>

namespace strativa {

// Plays WAV files through SDL, one sound at a time, so that a new sound
// replaces the one still playing. SDL is loaded and the audio device opened
// at the first sound, not at start; the device is closed again when it has
// been idle for a moment, since an open device keeps mixing silence. Without
// SDL or a device every call returns at once and plays nothing. The device is
// opened, fed and closed on a thread of its own, so that a sound server that
// does not answer leaves the lesson silent instead of freezing it.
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
    bool deviceOpen() const;
    // Whether a sound is still being played.
    bool playing() const;

    // The longest a waiting call waits, whatever the sound's own length.
    static constexpr int longestWaitMs = 3000;

private:
    struct Library;
    struct Playback;
    struct Device;
    void waitUntilHeard(qint64 lengthMs);

    std::function<bool()> interrupted_;
    std::shared_ptr<Device> device_;
    std::thread thread_;
};

} // namespace strativa
