// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "effects.h"

#include <string>
#include <vector>

namespace strativa {

// Plays nothing and shows nothing, but keeps the caution boxes' texts: a
// caution in a replay means a step was refused.
class QuietEffects final : public Effects {
public:
    void playSound(const std::string&, bool) override {}
    void caution(const std::string& message) override { cautions.push_back(message); }
    std::vector<std::string> cautions;
};

} // namespace strativa
