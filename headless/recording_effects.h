// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "effects.h"
#include "headless_effects.h"
#include "qt_bridge.h"

#include <QList>
#include <QStringList>

namespace strativa {

// Remembers every sound and caution box instead of playing or showing them,
// as QStrings for the tests' comparisons.
class RecordingEffects final : public Effects {
public:
    void playSound(const std::string& path, bool wait) override;
    void caution(const std::string& message) override { cautions.append(toQString(message)); }

    // The file names played, without the folder.
    QStringList sounds;
    QList<bool> waits;
    QStringList cautions;
    int count(const QString& fileName) const { return int(sounds.count(fileName)); }
    void clear();
};

} // namespace strativa
