// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queued_effects.h"

#include "paths.h"

#include <utility>

namespace strativa {

// Sounds and cautions wait in separate queues, each emptied from the front, so order holds within
// a queue but not between the two. Taking from an empty queue gives an empty value.
void QueuedEffects::playSound(const std::string& path, bool wait) {
    sounds_.push_back({fileNameOf(path), wait});
}

QueuedEffects::Sound QueuedEffects::takeSound() {
    if (sounds_.empty())
        return {};
    Sound sound = std::move(sounds_.front());
    sounds_.pop_front();
    return sound;
}

std::string QueuedEffects::takeCaution() {
    if (cautions_.empty())
        return {};
    std::string message = std::move(cautions_.front());
    cautions_.pop_front();
    return message;
}

} // namespace strativa
