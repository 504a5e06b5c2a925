// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shown_text.h"

namespace strativa {

std::string cutForShowing(std::string_view utf8, std::size_t most) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            continue;
        if (characters == most)
            return std::string(utf8.substr(0, i)) + "…";
        ++characters;
    }
    return std::string(utf8);
}

} // namespace strativa
