// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace strativa {

// What the lesson needs from outside: the sound player and the caution box.
// The window provides the real ones; tests record the calls. Texts and
// paths are UTF-8.
class Effects {
public:
    virtual ~Effects() = default;
    // Plays a WAV file given by its full path; with `wait` it returns when the
    // sound has ended. A new sound replaces one still playing. Failures are
    // the player's own business.
    virtual void playSound(const std::string& path, bool wait) = 0;
    // A modal box titled "注意！" with an exclamation icon and an OK button.
    // Lines of the message are separated by a carriage return alone.
    virtual void caution(const std::string& message) = 0;
};

} // namespace strativa
