// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <vector>

namespace strativa::datagen {

// Every sound has the rate the player opens the device at, so none is
// resampled on playing.
inline constexpr int sampleRate = 44100;

// A mono 16-bit PCM WAV file: the RIFF header, "fmt " and "data", nothing more.
QByteArray wavFile(const std::vector<qint16>& samples);

} // namespace strativa::datagen
