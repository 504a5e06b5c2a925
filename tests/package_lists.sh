#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The run command installs what building and running the program needs and
# nothing that only the tests use; the test command installs all of it.
#
# usage: package_lists.sh SOURCE_DIR
set -euo pipefail

cd "$1"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Whether the list after the first argument holds it. No pipe into grep -q:
# with pipefail, grep leaving early fails the writer now and then.
holds() {
  local wanted=$1 p
  shift
  for p in "$@"; do [[ $p == "$wanted" ]] && return 0; done
  return 1
}

mapfile -t program < <(scripts/setup.sh --program --list)
mapfile -t everything < <(scripts/setup.sh --list)
((${#program[@]})) || fail "the run command installs nothing"

# Tools that only the test suite, the format check or the web edition use.
test_only='^(xvfb|xauth|xdotool|x11-utils|imagemagick|dbus-daemon|at-spi2-core|python3-.*'
test_only+='|appstream|desktop-file-utils|poppler-utils|lintian|clang-format(-[0-9]+)?|git'
test_only+='|shared-mime-info|libglib2\.0-bin|emscripten|node-.*|nodejs|npm|chromium(-driver)?|firefox-esr|webkit2gtk-driver|weston)$'
for p in "${program[@]}"; do
  [[ $p =~ $test_only ]] && fail "the run command installs $p, which only the tests use"
  holds "$p" "${everything[@]}" || fail "the test command does not install $p, which the program needs"
done
for p in xvfb lintian clang-format-14 emscripten chromium; do
  holds "$p" "${everything[@]}" || fail "the test command does not install $p"
done
# What CMake looks for to build the program, and the program's Japanese at run time.
for p in cmake ninja-build qt6-base-dev libsdl2-dev qt6-translations-l10n; do
  holds "$p" "${program[@]}" || fail "the run command does not install $p"
done

# Each command asks for its own list.
grep -q 'setup\.sh --program' scripts/run.sh || fail "scripts/run.sh does not ask for the program alone"
if grep -q -- '--program' scripts/test.sh; then
  fail "scripts/test.sh asks for the program alone"
fi
echo "run list: ${#program[@]} packages; test list: ${#everything[@]}"
