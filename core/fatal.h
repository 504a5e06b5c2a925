// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace strativa {

// Says what went wrong on the standard error and stops the program: for
// states the lesson must never reach, where going on would show a wrong
// picture.
[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace strativa
