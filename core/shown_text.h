// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace strativa {

// How many characters of a text that came from a file (an exercise's title,
// a word it names, its file name) a window shows: a title of a megabyte
// would otherwise make a window of any size and take seconds to lay out.
inline constexpr std::size_t longestShownTitle = 60;
inline constexpr std::size_t longestShownMessage = 400;

// `utf8` cut after `most` characters, with an ellipsis in place of the rest;
// never in the middle of a character.
std::string cutForShowing(std::string_view utf8, std::size_t most);

} // namespace strativa
