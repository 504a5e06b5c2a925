// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "exercise_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace strativa::exercise {

// A class file (class.json) as read back, to mark the class's answers.
struct ClassRead {
    std::optional<ClassSet> set;            // its sheets' swappable pairs as written
    std::string message;                    // in Japanese, when it cannot be read
    std::optional<std::size_t> errorOffset; // of a file that is no JSON
};

// Reads the class file's bytes: every sheet has a number of its own from 1
// and a list of known events; members this version does not know are
// passed over, so that a later version of the same format still reads.
ClassRead parseClassSet(std::string_view json);
// The same from a file, with the checks readExerciseFile makes.
ClassRead readClassFile(const std::string& path, const FailureWords& words = englishFailureWords);

} // namespace strativa::exercise
