// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "file_descriptor.h"
#include "unguessable_file.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace strativa {

// Whether a link at the path itself is followed when reading.
enum class Links { Follow, Refuse };

// Why a file was not opened for reading.
enum class OpenProblem {
    None,
    Missing,    // nothing at the path, or a folder on the way that cannot be searched
    NotRegular, // a folder, a pipe, a device, or a link where links are refused
    TooLarge,
    Unopened, // the open itself failed; its errno is kept
};

struct OpenedFile {
    OpenProblem problem = OpenProblem::None;
    int error = 0;         // errno of a failed open
    std::int64_t size = 0; // of the file opened
};

// Opens `path` for reading only when it is a regular file of at most `largest`
// bytes. Kind and size are checked before it is opened, so that a pipe or a
// device, which could keep the program waiting for ever, is never opened; it
// is opened without waiting and checked again, in case it was swapped in
// between. With links refused, a link at the path itself is neither followed
// nor opened. Paths are UTF-8.
OpenedFile openRegularFile(const std::string& path, Links links, std::int64_t largest,
                           FileDescriptor& file);

// The same, and the file read whole into `bytes` (what came before a read
// error, if one comes).
OpenedFile readRegularFile(const std::string& path, Links links, std::int64_t largest,
                           std::string& bytes);

// How writeThenRename makes its new file.
struct Replacement {
    std::string suffix;             // after the random letters of its name
    mode_t mode = 0666;             // as it is created, before the umask
    std::optional<mode_t> keptMode; // set on it afterwards (a replaced file's own)
    WithoutRandomness withoutRandomness = WithoutRandomness::Fail;
    bool sync = false; // the bytes reach the disk before the rename
};

// Writes `size` bytes to a new file beside `path`, created exclusively under a
// name of random letters, never through a link, and renames it over `path`
// only once it is complete and closed, so that a failed write leaves no half
// file; on failure the new file is removed again. False with `error` set to
// the errno of the step that failed.
bool writeThenRename(const std::string& path, const void* data, std::size_t size,
                     const Replacement& how, int& error);

} // namespace strativa
