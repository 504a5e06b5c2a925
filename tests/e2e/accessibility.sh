#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The real program on a virtual X display with its own session bus and
# accessibility bus, read by atspi_check.py as a screen reader reads it.
#
# usage: accessibility.sh PROGRAM_FOLDER
# Exits with 77 (skipped) when Xvfb, the session bus, the accessibility bus or
# Python's D-Bus binding is missing.
set -euo pipefail

source_folder=$1
here=$(cd "$(dirname "$0")" && pwd)
skip=77
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

for tool in Xvfb dbus-run-session "$launcher" "$python"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $skip; }
done
"$python" -c 'import dbus' 2>/dev/null || { echo "SKIP: python3-dbus is not installed"; exit $skip; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/program" "$work/runtime"
chmod 700 "$work/runtime"
cp -p "$source_folder"/* "$work/program"/
rm -f "$work/program"/{[2-9],1[0-9]}TISOU.BMP

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; exit 1; }

export DISPLAY=:$(head -n1 "$work/display") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime \
  SDL_AUDIODRIVER=dummy QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WORK=$work LAUNCHER=$launcher \
  PYTHON=$python CHECK=$here/atspi_check.py
# Everything on the private session bus ends with it.
dbus-run-session -- bash -c '
  "$LAUNCHER" --launch-immediately >"$WORK/bus.log" 2>&1 &
  "$WORK/program/strativa" >"$WORK/program.log" 2>&1 &
  program=$!
  status=0
  timeout 120 "$PYTHON" "$CHECK" || status=$?
  kill "$program" 2>/dev/null || true
  [[ $status -eq 0 ]] || sed "s/^/  program: /" "$WORK/program.log"
  exit $status
' 2>"$work/session.log"
