#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what Strativa needs on Debian 12 and builds it into build/.
#
# usage: setup.sh [--program] [--packages-only | --list]
#   --program        only what building and running the program needs, and
#                    only the program is built (no tests, benchmarks or web
#                    edition); without it, everything the test suite needs
#   --packages-only  stop after installing
#   --list           print the packages that would be installed, one a line
set -euo pipefail
cd "$(dirname "$0")/.."

# Building the program, its data files and help pictures, the manual pages
# and the Debian package (dpkg-dev and file work out its dependencies), and
# what it needs at run time: a Japanese font and Qt's own Japanese words.
program_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsdl2-dev libqrencode-dev
  fonts-motoya-l-maruberi fonts-liberation
  qt6-translations-l10n dpkg-dev file
)
# The test suite on top: the virtual display and the screen-reader bus of the
# end-to-end tests, the package and metadata checkers, the format check, and
# the web edition's compiler and browser, and the second Japanese font that
# the package accepts in place of the first, so that it is tested too.
test_packages=(
  fonts-noto-cjk
  xvfb xauth xdotool x11-utils imagemagick zbar-tools
  dbus-daemon at-spi2-core python3-dbus
  appstream desktop-file-utils poppler-utils lintian
  clang-format-14 git shared-mime-info libglib2.0-bin
  emscripten node-acorn chromium chromium-driver python3-selenium
  firefox-esr webkit2gtk-driver nodejs
)

program_only=false packages_only=false list=false
for argument in "$@"; do
  case $argument in
  --program) program_only=true ;;
  --packages-only) packages_only=true ;;
  --list) list=true ;;
  *)
    echo "usage: $0 [--program] [--packages-only | --list]" >&2
    exit 2
    ;;
  esac
done

packages=("${program_packages[@]}")
$program_only || packages+=("${test_packages[@]}")
# The browser tests' npm packages (web/tests/node) need npm, which a Node.js
# from elsewhere may bring with it.
command -v npm >/dev/null || { $program_only || packages+=(npm); }
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Another installation (an automatic update at a school's first boot) holds
  # the package manager's lock for a while: wait for it rather than fail.
  wait_for_lock=(-o DPkg::Lock::Timeout=900)
  $sudo apt-get "${wait_for_lock[@]}" update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_for_lock[@]}" install -y \
    --no-install-recommends "${missing[@]}"
fi

$packages_only && exit 0

build_dir=${STRATIVA_BUILD_DIR:-build}
cmake_args=()
$program_only && cmake_args+=(-DBUILD_TESTING=OFF)
# shellcheck disable=SC2086 # the extra arguments are words on purpose
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}" ${STRATIVA_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)"
