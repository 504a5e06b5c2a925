// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "effects.h"

#include <QList>
#include <QStringList>

namespace strativa {

// Plays nothing and shows nothing, but keeps the caution boxes' texts: a
// caution in a replay means a step was refused.
class QuietEffects final : public Effects {
public:
    void playSound(const QString&, bool) override {}
    void caution(const QString& message) override { cautions.append(message); }
    QStringList cautions;
};

// Remembers every sound and caution box instead of playing or showing them.
class RecordingEffects final : public Effects {
public:
    void playSound(const QString& path, bool wait) override;
    void caution(const QString& message) override { cautions.append(message); }

    // The file names played, without the folder.
    QStringList sounds;
    QList<bool> waits;
    QStringList cautions;
    int count(const QString& fileName) const { return int(sounds.count(fileName)); }
    void clear();
};

} // namespace strativa
