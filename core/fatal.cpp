// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace strativa {

// Formats the message onto the standard error, ends the line and flushes it before std::abort,
// which need not flush open streams itself.
void fatal(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

} // namespace strativa
