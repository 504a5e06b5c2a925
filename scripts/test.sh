#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets everything up, checks that the C++ sources are formatted, then runs
# the whole test suite twice: in the ordinary build, and again in a second
# build with AddressSanitizer and UndefinedBehaviorSanitizer, where the first
# report of either fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${STRATIVA_BUILD_DIR:-build}
sanitize_dir=${STRATIVA_SANITIZE_BUILD_DIR:-$build_dir-asan}
jobs=$(nproc)
# Warnings fail the build here, though not by default (a newer compiler's new
# warnings must not break a distribution's build); the tests are built too.
export STRATIVA_CMAKE_ARGS="-DSTRATIVA_WERROR=ON -DBUILD_TESTING=ON ${STRATIVA_CMAKE_ARGS:-}"

# The format comes first: it takes seconds, the builds take minutes.
scripts/setup.sh --packages-only
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror

scripts/setup.sh
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs"

STRATIVA_BUILD_DIR=$sanitize_dir \
  STRATIVA_CMAKE_ARGS="${STRATIVA_CMAKE_ARGS:-} -DSTRATIVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug" \
  scripts/setup.sh
# Leaks are looked for too, except inside the session bus and font libraries,
# which keep caches for the life of the process that the X11 platform of the
# window test starts and never frees.
suppressions=$sanitize_dir/leak-suppressions.txt
printf '%s\n' leak:libdbus-1.so leak:libfontconfig.so >"$suppressions"
ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1 \
  LSAN_OPTIONS=suppressions=$(realpath "$suppressions"):print_suppressions=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$sanitize_dir" --output-on-failure -j"$jobs"
