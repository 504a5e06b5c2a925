#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what Strativa needs on Debian 12 and builds it into build/;
# with --packages-only it stops after installing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsdl2-dev
  fonts-motoya-l-maruberi fonts-noto-cjk fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick
  dbus-daemon at-spi2-core python3-dbus
  appstream desktop-file-utils poppler-utils dpkg-dev file lintian
  qt6-translations-l10n clang-format-14 git shared-mime-info libglib2.0-bin
  emscripten node-acorn chromium chromium-driver python3-selenium
  firefox-esr webkit2gtk-driver nodejs
)
# The browser tests' npm packages (web/tests/node) need npm, which a Node.js
# from elsewhere may bring with it.
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = --packages-only ] && exit 0

build_dir=${STRATIVA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja ${STRATIVA_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)"
