#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The real program on a virtual X display with its own session bus and
# accessibility bus, read by atspi_check.py as a screen reader reads it.
#
# usage: accessibility.sh PROGRAM_FOLDER
# Exits with 77 (skipped) when the session bus, the accessibility bus, Python's
# D-Bus binding or a tool of the shared end-to-end set-up is missing.
set -euo pipefail

source_folder=$1
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

for tool in dbus-run-session "$launcher" "$python"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
"$python" -c 'import dbus' 2>/dev/null || { echo "SKIP: python3-dbus is not installed"; exit 77; }

source "$here/session.sh"
mkdir "$work/runtime"
chmod 700 "$work/runtime"
start_display 1024x768

export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime \
  SDL_AUDIODRIVER=dummy QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WORK=$work LAUNCHER=$launcher \
  PYTHON=$python CHECK=$here/atspi_check.py
# 堆積, 火山灰, 隆起, しん食: the exercise of the second run.
cat >"$work/exercise.strativa" <<'JSON'
{"format": "strativa-exercise", "version": 1, "title": "もんだい 3", "level": 1,
 "events": ["堆積", "火山灰", "隆起", "しん食"], "swappable": []}
JSON

# A lesson, then an exercise, each in a run of its own. Everything on the
# private session bus ends with it.
for run in lesson exercise; do
  file=""
  [[ $run == exercise ]] && file=$work/exercise.strativa
  RUN=$run FILE=$file dbus-run-session -- bash -c '
    "$LAUNCHER" --launch-immediately >"$WORK/bus.log" 2>&1 &
    rm -f "$WORK/listening"
    timeout 120 "$PYTHON" "$CHECK" "$RUN" &
    check=$!
    # The program starts once the check listens, so that it hears of it.
    for _ in $(seq 300); do
      [[ -e $WORK/listening ]] || ! kill -0 "$check" 2>/dev/null && break
      sleep 0.1
    done
    "$WORK/program/strativa" ${FILE:+"$FILE"} >"$WORK/program.log" 2>&1 &
    program=$!
    status=0
    wait "$check" || status=$?
    kill "$program" 2>/dev/null || true
    [[ $status -eq 0 ]] || sed "s/^/  program: /" "$WORK/program.log"
    exit $status
  ' 2>"$work/session.log"
done
