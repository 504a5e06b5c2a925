// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sounds.h"

#include "int16.h"
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>

using namespace Qt::StringLiterals;

namespace strativa::datagen {

namespace {

using Samples = std::vector<double>;
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double peakLimit = 0.89; // -1 dBFS

int frames(double seconds) {
    return int(std::lround(seconds * sampleRate));
}

Samples silence(double seconds) {
    return Samples(std::size_t(frames(seconds)), 0.0);
}

// A rise from 0 to 1 shaped as half a cosine, so that nothing starts with a step.
double softRise(double t, double length) {
    return t >= length ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

// Adds a waveform from `start` seconds on; `wave` gets the time since its start.
void add(Samples& out, double start, double length, const std::function<double(double)>& wave) {
    const int first = frames(start);
    const int count = std::min(frames(length), int(out.size()) - first);
    for (int i = 0; i < count; ++i)
        out[std::size_t(first + i)] += wave(double(i) / sampleRate);
}

// One partial of a struck note: a sine with a short soft attack and an
// exponential decay.
void addPartial(Samples& out, double start, double freq, double amplitude, double decay,
                double length) {
    add(out, start, length, [=](double t) {
        return amplitude * softRise(t, 0.002) * std::exp(-t / decay) * std::sin(twoPi * freq * t);
    });
}

// A bell-like note: the fundamental with a bright octave and a faint
// inharmonic shimmer that die away faster.
void addBell(Samples& out, double start, double freq, double amplitude, double length) {
    addPartial(out, start, freq, amplitude, 0.40, length);
    addPartial(out, start, 2.0 * freq, 0.35 * amplitude, 0.18, length);
    addPartial(out, start, 3.0 * freq, 0.12 * amplitude, 0.09, length);
    addPartial(out, start, 4.16 * freq, 0.08 * amplitude, 0.05, length);
}

// A mallet note: round and soft, with a short woody overtone.
void addMallet(Samples& out, double start, double freq, double amplitude, double decay,
               double length) {
    addPartial(out, start, freq, amplitude, decay, length);
    addPartial(out, start, 2.0 * freq, 0.20 * amplitude, 0.4 * decay, length);
    addPartial(out, start, 3.93 * freq, 0.12 * amplitude, 0.04, length);
}

// A tone whose frequency follows `freq(t)`, integrated sample by sample.
void addSweep(Samples& out, double start, double length, const std::function<double(double)>& freq,
              const std::function<double(double)>& envelope, double secondHarmonic = 0.0) {
    double phase = 0.0;
    add(out, start, length, [&](double t) {
        const double value = std::sin(phase) + secondHarmonic * std::sin(2.0 * phase);
        phase += twoPi * freq(t) / sampleRate;
        return envelope(t) * value;
    });
}

// Uniform numbers in [0, 1) from a fixed seed; the engine's output is fixed by
// the C++ standard, unlike the library's distributions.
class Noise {
public:
    explicit Noise(unsigned seed) : engine_(seed) {}
    double uniform() { return double(engine_()) / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    double white() { return 2.0 * uniform() - 1.0; }

private:
    std::mt19937 engine_;
};

// A short burst of noise through a one-pole filter: a low cut-off gives a soft
// thud, a high-pass (`highPass` true) a dry click.
void addNoiseBurst(Samples& out, Noise& noise, double amplitude, double decay, double length,
                   double cutoffHz, bool highPass) {
    const double a = std::exp(-twoPi * cutoffHz / sampleRate);
    double low = 0.0;
    add(out, 0.0, length, [&](double t) {
        const double x = noise.white();
        low = (1.0 - a) * x + a * low;
        const double filtered = highPass ? x - low : low;
        return amplitude * std::exp(-t / decay) * filtered;
    });
}

Samples chime() {
    Samples out = silence(1.4);
    const double notes[] = {1046.50, 1318.51, 1567.98}; // C6, E6, G6
    for (int i = 0; i < 3; ++i)
        addBell(out, 0.12 * i, notes[i], i == 2 ? 1.0 : 0.8, 1.4 - 0.12 * i);
    return out;
}

// Bubbles rising: short sines that glide upward as they fade.
Samples bubbles() {
    Samples out = silence(0.75);
    Noise noise(20240601u);
    double start = 0.0;
    for (int i = 0; i < 11; ++i) {
        const double base = noise.between(450.0, 1100.0);
        const double length = noise.between(0.045, 0.09);
        const double amplitude = noise.between(0.5, 1.0);
        addSweep(
            out, start, length, [=](double t) { return base * (1.0 + 2.2 * t / length); },
            [=](double t) {
                return amplitude * softRise(t, 0.003) * softRise(length - t, 0.01) *
                       std::exp(-t / (0.5 * length));
            });
        start += noise.between(0.035, 0.085);
    }
    return out;
}

// A soft spring: the pitch drops quickly and wobbles while the sound fades.
Samples boing() {
    Samples out = silence(0.65);
    addSweep(
        out, 0.0, 0.65,
        [](double t) {
            const double glide = 120.0 + 220.0 * std::exp(-t / 0.06);
            return glide * (1.0 + 0.14 * std::exp(-t / 0.25) * std::sin(twoPi * 11.0 * t));
        },
        [](double t) { return softRise(t, 0.01) * std::exp(-t / 0.2); }, 0.3);
    return out;
}

// A short closing cadence, G, E, C, then the C major chord ringing out.
Samples closingJingle() {
    Samples out = silence(1.7);
    const double melody[] = {783.99, 659.25, 523.25};
    for (int i = 0; i < 3; ++i)
        addMallet(out, 0.16 * i, melody[i], 0.8, 0.25, 0.6);
    const double chord[] = {523.25, 659.25, 783.99, 1046.50};
    for (const double freq : chord)
        addMallet(out, 0.52, freq, 0.45, 0.45, 1.7 - 0.52);
    return out;
}

// A very short soft tick, restarted for every drawn row.
Samples softTick() {
    Samples out = silence(0.03);
    Noise noise(7u);
    addPartial(out, 0.0, 1250.0, 0.7, 0.005, 0.03);
    addPartial(out, 0.0, 2500.0, 0.2, 0.003, 0.03);
    addNoiseBurst(out, noise, 0.4, 0.003, 0.03, 1500.0, false);
    return out;
}

// A short dry click, restarted every 20 ms.
Samples dryClick() {
    Samples out = silence(0.012);
    Noise noise(11u);
    addNoiseBurst(out, noise, 0.8, 0.0012, 0.012, 2000.0, true);
    addPartial(out, 0.0, 3200.0, 0.4, 0.002, 0.012);
    return out;
}

// Starts and ends every sound at silence: the fade-in keeps the very first
// samples near zero so that no click is heard, even when restarted.
void fadeEdges(Samples& s, int fadeInFrames, int fadeOutFrames) {
    const int n = int(s.size());
    for (int i = 0; i < std::min(fadeInFrames, n); ++i)
        s[std::size_t(i)] *= softRise(i, fadeInFrames);
    for (int i = 0; i < std::min(fadeOutFrames, n); ++i)
        s[std::size_t(n - 1 - i)] *= softRise(i, fadeOutFrames);
}

double rms(const Samples& s) {
    double sum = 0.0;
    for (const double x : s)
        sum += x * x;
    return std::sqrt(sum / double(s.size()));
}

double peak(const Samples& s) {
    double p = 0.0;
    for (const double x : s)
        p = std::max(p, std::abs(x));
    return p;
}

std::vector<qint16> toPcm(const Samples& s) {
    std::vector<qint16> pcm;
    pcm.reserve(s.size());
    for (const double x : s)
        pcm.push_back(roundHalfEven(x * 32767.0));
    return pcm;
}

} // namespace

std::vector<Sound> synthesiseSounds(QString& error) {
    struct Recipe {
        QString fileName;
        Samples (*make)();
        int fadeInFrames;
        int fadeOutFrames;
    };
    const Recipe recipes[] = {
        {u"chime01.wav"_s, chime, 64, frames(0.05)},
        {u"awa.wav"_s, bubbles, 64, frames(0.02)},
        {u"boyon.wav"_s, boing, 64, frames(0.05)},
        {u"owari.wav"_s, closingJingle, 64, frames(0.1)},
        {u"back.wav"_s, softTick, 32, frames(0.003)},
        {u"type.wav"_s, dryClick, 16, frames(0.002)},
    };
    const double target = std::pow(10.0, targetRmsDbfs / 20.0);
    std::vector<Sound> sounds;
    for (const Recipe& recipe : recipes) {
        Samples s = recipe.make();
        fadeEdges(s, recipe.fadeInFrames, recipe.fadeOutFrames);
        const double gain = target / rms(s);
        for (double& x : s)
            x *= gain;
        if (peak(s) > peakLimit) {
            error = u"%1 would peak at %2 of full scale at the common level"_s.arg(recipe.fileName)
                        .arg(peak(s), 0, 'f', 3);
            return {};
        }
        sounds.push_back({recipe.fileName, toPcm(s)});
    }
    return sounds;
}

} // namespace strativa::datagen
