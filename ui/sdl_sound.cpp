// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sdl_sound.h"

#include "regular_file.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include <dlfcn.h>

namespace strativa {

namespace {
constexpr int sampleRate = 44100;
constexpr int channels = 2;
// Small buffers, so that a sound restarted every 20 ms is heard restarting.
constexpr int bufferFrames = 256;
// A sound has been heard when the device has asked for this many buffers
// after the one holding its end: by then that one has been played.
constexpr quint64 buffersAfterEnd = 3;
// What a waiting call allows beyond the sound's length for the device to
// start and to play out its buffers, on a busy machine too.
constexpr qint64 deviceSlackMs = 250;
// How long a device stays open after its last sound, so that the sounds of
// an animation do not reopen it every time.
constexpr qint64 keepOpenMs = 1000;
constexpr qint64 retryAfterMs = 3000;
// How long a sound waits for the device thread to start it; a device that
// has not answered by then leaves the lesson silent.
constexpr qint64 answerWithinMs = 1500;
// A sound that the device could start only this much later is dropped.
constexpr qint64 staleAfterMs = 500;

qint64 nowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

// The delivered sounds are at most 150 KB; a file many times larger is no
// sound of the lesson's, and is not read at all.
constexpr qint64 largestSoundFile = 4 * 1024 * 1024;
// Beyond these a header describes no sound a lesson plays: a rate of 1 Hz or
// of 10^9 Hz only makes the conversion's buffer enormous.
constexpr qint64 lowestRate = 4000;
constexpr qint64 highestRate = 192000;
constexpr int mostChannels = 8;
// The converted samples of the longest sound allowed, with room to spare.
constexpr qint64 largestConvertedBytes = 64 * 1024 * 1024;

// The file's bytes as the bitmap is read: opened without blocking (a FIFO
// would wait for a writer for ever), a regular file only, no larger than the
// limit. Empty when it is not such a file.
QByteArray soundFileBytes(const QString& path) {
    std::string bytes;
    const OpenedFile read = readRegularFile(QFile::encodeName(path).toStdString(), Links::Follow,
                                            largestSoundFile, bytes);
    return read.problem == OpenProblem::None ? QByteArray::fromStdString(bytes) : QByteArray();
}

// A sound file's samples, freed by SDL's own allocator.
struct Wav {
    SDL_AudioSpec fileFormat = {};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
};
} // namespace

// The few SDL functions the player uses, looked up when the first sound is
// played: a program that stays silent never loads SDL at all.
struct SdlSound::Library {
// Each function once, as a member and by its SDL name, for both the members
// and the look-up.
#define STRATIVA_SDL_FUNCTIONS(X)                                                                  \
    X(setMainReady, SDL_SetMainReady)                                                              \
    X(initSubSystem, SDL_InitSubSystem)                                                            \
    X(quitSubSystem, SDL_QuitSubSystem)                                                            \
    X(rwFromConstMem, SDL_RWFromConstMem)                                                          \
    X(loadWav, SDL_LoadWAV_RW)                                                                     \
    X(freeWav, SDL_FreeWAV)                                                                        \
    X(buildAudioCvt, SDL_BuildAudioCVT)                                                            \
    X(convertAudio, SDL_ConvertAudio)                                                              \
    X(openAudioDevice, SDL_OpenAudioDevice)                                                        \
    X(closeAudioDevice, SDL_CloseAudioDevice)                                                      \
    X(pauseAudioDevice, SDL_PauseAudioDevice)                                                      \
    X(lockAudioDevice, SDL_LockAudioDevice)                                                        \
    X(unlockAudioDevice, SDL_UnlockAudioDevice)
#define STRATIVA_SDL_DECLARE(member, function) decltype(&function) member = nullptr;
    STRATIVA_SDL_FUNCTIONS(STRATIVA_SDL_DECLARE)
#undef STRATIVA_SDL_DECLARE
    // SDL keeps data of its own for every thread that calls it; the device
    // thread hands it back before it ends. Older SDLs lack it: then it stays.
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr;

    // Null when SDL is not installed; looked for once per run.
    static const Library* instance() {
        static const Library* const library = load();
        return library;
    }

private:
    static const Library* load() {
        void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        static Library library;
        auto find = [handle](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                ::dlsym(handle, name));
            return function != nullptr;
        };
#define STRATIVA_SDL_FIND(member, function) &&find(library.member, #function)
        const bool complete = true STRATIVA_SDL_FUNCTIONS(STRATIVA_SDL_FIND);
#undef STRATIVA_SDL_FIND
        if (!complete) {
            ::dlclose(handle);
            return nullptr;
        }
        find(library.tlsCleanup, "SDL_TLSCleanup");
        return &library;
    }
};
#undef STRATIVA_SDL_FUNCTIONS

// The one sound the audio thread plays, from its start, and how far the
// device has got with it. The samples are swapped under the device lock; the
// counters are read without it by the thread that waits for the end.
struct SdlSound::Playback {
    std::vector<Uint8> samples; // in the device's format
    std::size_t position = 0;
    std::atomic<quint64> buffers{0};   // buffers the device has asked for
    std::atomic<quint64> endBuffer{0}; // the buffer that took the last sample, once it has

    static void SDLCALL fill(void* user, Uint8* stream, int length) {
        auto* self = static_cast<Playback*>(user);
        const std::size_t wanted = std::size_t(length);
        const std::size_t n = std::min(wanted, self->samples.size() - self->position);
        std::memcpy(stream, self->samples.data() + self->position, n);
        std::memset(stream + n, 0, wanted - n); // silence of signed samples
        self->position += n;
        const quint64 buffer = ++self->buffers;
        if (self->position == self->samples.size() && self->endBuffer == 0)
            self->endBuffer = buffer;
    }

    bool heard() const {
        const quint64 end = endBuffer;
        return end != 0 && buffers >= end + buffersAfterEnd;
    }
};

// Everything that speaks to the sound server or the device runs on a thread
// of the player's own: a server that accepts and never answers, or a disk
// device writing into a FIFO, blocks that thread and never the window. The
// thread is left to itself if it is still blocked when the player goes.
struct SdlSound::Device {
    std::mutex mutex;
    std::condition_variable wake;     // the device thread waits for a sound
    std::condition_variable answered; // the player waits for its answer
    std::vector<Uint8> pending;
    qint64 pendingLengthMs = 0;
    qint64 pendingAtMs = 0;
    quint64 requested = 0;
    quint64 answeredRequest = 0;
    bool started = false;
    bool stop = false;
    qint64 blockedSinceMs = -1; // inside a call that may block, since when
    std::atomic<bool> open{false};
    Playback playback;

    // Device thread only.
    const Library* found = nullptr; // SDL, once this thread has called it
    const Library* sdl = nullptr;   // the same, once its audio has started
    SDL_AudioDeviceID id = 0;
    bool failed = false;
    qint64 failedAtMs = 0;

    void run() {
        std::unique_lock lock(mutex);
        qint64 closeAtMs = 0;
        for (;;) {
            const auto asked = [this] { return stop || requested != answeredRequest; };
            if (id != 0)
                wake.wait_for(lock,
                              std::chrono::milliseconds(std::max<qint64>(1, closeAtMs - nowMs())),
                              asked);
            else
                wake.wait(lock, asked);
            if (stop)
                break;
            if (requested != answeredRequest) {
                const quint64 request = requested;
                std::vector<Uint8> samples = std::move(pending);
                const qint64 lengthMs = pendingLengthMs;
                const qint64 askedAtMs = pendingAtMs;
                blockedSinceMs = nowMs();
                lock.unlock();
                bool playing = ensureOpen();
                // A sound asked for long ago, while the device did not answer,
                // would only be heard out of place.
                playing = playing && nowMs() - askedAtMs < staleAfterMs;
                if (playing) {
                    sdl->lockAudioDevice(id);
                    std::swap(playback.samples, samples);
                    playback.position = 0;
                    playback.endBuffer = 0;
                    sdl->unlockAudioDevice(id);
                    sdl->pauseAudioDevice(id, 0);
                    closeAtMs = nowMs() + lengthMs + deviceSlackMs + keepOpenMs;
                }
                lock.lock();
                blockedSinceMs = -1;
                answeredRequest = request;
                started = playing;
                answered.notify_all();
            } else if (id != 0 && nowMs() >= closeAtMs) {
                blockedSinceMs = nowMs();
                lock.unlock();
                close();
                lock.lock();
                blockedSinceMs = -1;
            }
        }
        lock.unlock();
        close();
        if (sdl)
            sdl->quitSubSystem(SDL_INIT_AUDIO);
        // A failed start leaves its error message in that data too.
        if (found && found->tlsCleanup)
            found->tlsCleanup();
    }

    bool ensureOpen() {
        if (id != 0)
            return true;
        // A missing device fails fast; try again now and then, in case one
        // appears.
        if (failed && nowMs() - failedAtMs < retryAfterMs)
            return false;
        if (!sdl) {
            const Library* library = Library::instance();
            if (!library)
                return false;
            found = library;
            library->setMainReady();
            if (library->initSubSystem(SDL_INIT_AUDIO) != 0) {
                failed = true;
                failedAtMs = nowMs();
                return false;
            }
            sdl = library;
        }
        SDL_AudioSpec wanted = {};
        wanted.freq = sampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = channels;
        wanted.samples = bufferFrames;
        wanted.callback = Playback::fill;
        wanted.userdata = &playback;
        // No change allowed: SDL converts to whatever the hardware takes. The
        // device opens paused, so it plays nothing until a sound is in place.
        id = sdl->openAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        failed = id == 0;
        if (failed)
            failedAtMs = nowMs();
        open = id != 0;
        return id != 0;
    }

    void close() {
        if (id == 0)
            return;
        sdl->closeAudioDevice(id);
        id = 0;
        open = false;
    }
};

SdlSound::SdlSound(std::function<bool()> interrupted)
    : interrupted_(std::move(interrupted)), device_(std::make_shared<Device>()) {}

SdlSound::~SdlSound() {
    bool blocked = false;
    {
        const std::lock_guard lock(device_->mutex);
        device_->stop = true;
        blocked = device_->blockedSinceMs >= 0;
    }
    device_->wake.notify_all();
    if (!thread_.joinable())
        return;
    // A thread blocked in the sound server would hold the program for ever.
    if (blocked)
        thread_.detach();
    else
        thread_.join();
}

bool SdlSound::deviceOpen() const {
    return device_->open;
}

bool SdlSound::playing() const {
    return device_->open && !device_->playback.heard();
}

bool SdlSound::play(const QString& path, bool wait) {
    // A missing file neither loads SDL nor opens the device.
    if (!QFile::exists(path))
        return false;
    const QByteArray file = soundFileBytes(path);
    if (file.isEmpty())
        return false;
    const Library* library = Library::instance();
    if (!library)
        return false;
    Wav wav;
    if (!library->loadWav(library->rwFromConstMem(file.constData(), int(file.size())), 1,
                          &wav.fileFormat, &wav.data, &wav.bytes))
        return false;
    const auto freeWav = qScopeGuard([&] { library->freeWav(wav.data); });
    // Every product in 64 bits: 10^9 Hz times 8 channels overflows an int.
    const qint64 rate = wav.fileFormat.freq;
    const qint64 fileChannels = wav.fileFormat.channels;
    const qint64 sampleBytes = SDL_AUDIO_BITSIZE(wav.fileFormat.format) / 8;
    if (rate < lowestRate || rate > highestRate || fileChannels < 1 ||
        fileChannels > mostChannels || sampleBytes < 1 || sampleBytes > 4)
        return false;
    const qint64 fileBytesPerSecond = rate * fileChannels * sampleBytes;
    // The device's samples for the whole sound, before anything is allocated.
    const qint64 frames = qint64(wav.bytes) / (fileChannels * sampleBytes);
    const qint64 convertedBytes = frames * sampleRate / rate * channels * 2;
    if (convertedBytes > largestConvertedBytes)
        return false;
    // The sound's own length, from its file; the wait is bounded by it.
    const qint64 lengthMs = qint64(wav.bytes) * 1000 / fileBytesPerSecond;

    SDL_AudioCVT cvt;
    if (library->buildAudioCvt(&cvt, wav.fileFormat.format, wav.fileFormat.channels,
                               wav.fileFormat.freq, AUDIO_S16SYS, channels, sampleRate) < 0)
        return false;
    const qint64 bufferBytes = qint64(wav.bytes) * (cvt.needed ? qint64(cvt.len_mult) : 1);
    if (bufferBytes > 2 * largestConvertedBytes || bufferBytes > std::numeric_limits<int>::max())
        return false;
    std::vector<Uint8> samples(static_cast<std::size_t>(bufferBytes));
    std::copy_n(wav.data, wav.bytes, samples.begin());
    if (cvt.needed) {
        cvt.buf = samples.data();
        cvt.len = int(wav.bytes);
        if (library->convertAudio(&cvt) != 0)
            return false;
        samples.resize(std::size_t(cvt.len_cvt));
    }

    const qint64 askedAtMs = nowMs();
    std::unique_lock lock(device_->mutex);
    // A device thread blocked for a while is not waited for again: each
    // sound would freeze the window as long.
    if (device_->blockedSinceMs >= 0 && askedAtMs - device_->blockedSinceMs > answerWithinMs) {
        device_->pending = std::move(samples);
        device_->pendingLengthMs = lengthMs;
        device_->pendingAtMs = askedAtMs;
        ++device_->requested;
        return false;
    }
    if (!thread_.joinable()) {
        auto device = device_;
        thread_ = std::thread([device] { device->run(); });
    }
    device_->pending = std::move(samples);
    device_->pendingLengthMs = lengthMs;
    device_->pendingAtMs = askedAtMs;
    const quint64 request = ++device_->requested;
    device_->wake.notify_all();
    while (device_->answeredRequest < request) {
        if (nowMs() - askedAtMs > answerWithinMs || (interrupted_ && interrupted_()))
            return false;
        device_->answered.wait_for(lock, std::chrono::milliseconds(5));
    }
    if (!device_->started)
        return false;
    lock.unlock();
    if (wait)
        waitUntilHeard(lengthMs);
    return true;
}

void SdlSound::waitUntilHeard(qint64 lengthMs) {
    const qint64 deadline = nowMs() + std::min<qint64>(lengthMs + deviceSlackMs, longestWaitMs);
    while (!device_->playback.heard() && nowMs() < deadline && !(interrupted_ && interrupted_()))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

} // namespace strativa
