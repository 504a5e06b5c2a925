#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package of the program alone (no tests), for a school to
# install with `sudo apt-get install ./build/strativa_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${STRATIVA_BUILD_DIR:-build}
scripts/setup.sh --program
cmake --build "$build_dir" --target package
ls "$build_dir"/strativa_*.deb
