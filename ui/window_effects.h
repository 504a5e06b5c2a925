// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "effects.h"
#include "sdl_sound.h"

namespace strativa {

class MainWindow;

// The real sound player and caution box of the program.
class WindowEffects final : public Effects {
public:
    WindowEffects();
    void setParentWindow(MainWindow* window) { window_ = window; }
    void playSound(const std::string& path, bool wait) override;
    void caution(const std::string& text) override;

private:
    SdlSound sound_;
    MainWindow* window_ = nullptr;
};

} // namespace strativa
