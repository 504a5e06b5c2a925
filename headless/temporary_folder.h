// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace strativa {

// A new folder of a random name, readable by its owner alone, under $TMPDIR
// or /tmp, removed with everything in it when this goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return !path_.empty(); }
    // Empty when no folder could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace strativa
