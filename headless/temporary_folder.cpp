// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "temporary_folder.h"

#include "paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace strativa {

// Creates the folder on construction and deletes it on destruction; path_ stays empty on failure,
// which leaves the destructor nothing to remove.
TemporaryFolder::TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string name = joinPath(base, "strativa-XXXXXX");
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated buffer.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()))
        path_ = buffer.data();
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace strativa
