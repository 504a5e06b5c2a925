#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets everything up, then opens Strativa.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec "${STRATIVA_BUILD_DIR:-build}/program/strativa"
