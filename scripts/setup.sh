#!/usr/bin/env bash
# Installs what Strativa needs on Debian 12 and builds it into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsdl2-dev libsdl2-mixer-dev
  fonts-motoya-l-maruberi fonts-noto-cjk fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick
  appstream desktop-file-utils poppler-utils dpkg-dev file
  shared-mime-info libglib2.0-bin
)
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

build_dir=${STRATIVA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja ${STRATIVA_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)"
