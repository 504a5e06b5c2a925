#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs only what the program needs, builds only the program, then opens
# Strativa. scripts/test.sh installs and builds everything else.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --program
exec "${STRATIVA_BUILD_DIR:-build}/program/strativa" "$@"
