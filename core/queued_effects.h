// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "effects.h"

#include <deque>
#include <string>

namespace strativa {

// The effects of a shell that plays and shows nothing from inside the
// core's call (the page has one thread and no modal wait): what the lesson
// asked for waits here, in order, until the shell takes it once the call has
// returned. Texts are UTF-8.
class QueuedEffects final : public Effects {
public:
    struct Sound {
        std::string file; // the file's name, without its folder
        bool wait = false;
    };

    void playSound(const std::string& path, bool wait) override;
    void caution(const std::string& message) override { cautions_.push_back(message); }

    int soundCount() const { return int(sounds_.size()); }
    int cautionCount() const { return int(cautions_.size()); }
    // The oldest not yet taken; empty when none is left.
    Sound takeSound();
    std::string takeCaution();

private:
    std::deque<Sound> sounds_;
    std::deque<std::string> cautions_;
};

} // namespace strativa
