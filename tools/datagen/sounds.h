// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <vector>

namespace strativa::datagen {

// One synthesised sound, ready to be written: mono samples at sampleRate.
struct Sound {
    QString fileName;
    std::vector<qint16> samples;
};

// Every sound has the same RMS level, so that none stands out; this keeps
// all of their peaks below full scale.
inline constexpr double targetRmsDbfs = -20.0;

// The six sounds the program plays, made from oscillators, envelopes and
// seeded noise: the same every run. On failure (a sound that would clip at
// the common level) returns an empty list and says why in `error`.
std::vector<Sound> synthesiseSounds(QString& error);

} // namespace strativa::datagen
