#!/usr/bin/env bash
# Sets everything up, then opens Strativa.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec "${STRATIVA_BUILD_DIR:-build}/program/strativa"
