// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <string>

namespace strativa {

// What to do when the system has no source of randomness at all.
enum class WithoutRandomness {
    Fail,     // make no file: the caller has another place for what it keeps
    UseClock, // a name from the clock and the process: harder to guess, not unguessable
};

// Creates a new file beside `path`, named `path` + '.' + eight random letters
// + `suffix`, exclusively and never through a link: in a folder others may
// write, a link planted under a predictable name would otherwise turn the
// write onto someone else's file. Returns the open descriptor and its name in
// `created`, or -1 with errno set.
int createUnguessableBeside(const std::string& path, const std::string& suffix, mode_t mode,
                            WithoutRandomness without, std::string& created);

} // namespace strativa
