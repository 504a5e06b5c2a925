// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace strativa {

// The file `name` in the folder `dir`: an absolute name stands alone, an
// empty folder is the current one ("."), and the folder's trailing slashes
// are dropped, so that "dir/" and "dir" give the same path.
std::string joinPath(const std::string& dir, const std::string& name);

// The last part of a path: the file's name without its folder.
std::string fileNameOf(const std::string& path);

} // namespace strativa
