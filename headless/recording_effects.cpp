// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recording_effects.h"

#include <QFileInfo>

namespace strativa {

// Adds one entry to sounds and one to waits per call, so the same index in both means the same
// sound.
void RecordingEffects::playSound(const std::string& path, bool wait) {
    sounds.append(QFileInfo(toQString(path)).fileName());
    waits.append(wait);
}

void RecordingEffects::clear() {
    sounds.clear();
    waits.clear();
    cautions.clear();
}

} // namespace strativa
