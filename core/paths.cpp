// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paths.h"

namespace strativa {

// Joins and splits slash-separated paths as plain text, without asking the file system.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (!name.empty() && name.front() == '/')
        return name;
    std::string path = dir.empty() ? std::string(".") : dir;
    // The last character is kept, so "/" stays the root while "a//" becomes "a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (name.empty())
        return path;
    // Only "/" still ends in a slash here: "/" and "x" give "/x".
    if (path.back() != '/')
        path += '/';
    return path + name;
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace strativa
