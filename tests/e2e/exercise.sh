#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# An exercise in the real program on a virtual X display: the exercise file
# is given on the command line, the 「もんだい」 window must stand beside
# Form1 inside the screen, and the pupil plays through the real buttons: a
# wrong last event (the differing area is outlined), a step back, the right
# event, and 「せいかい！」. Then EXIT: the program folder holds what it held.
#
# usage: exercise.sh PROGRAM_FOLDER [SCREENSHOT_FOLDER]
# Exits with 77 (skipped) when there is no Xvfb, xdotool or ImageMagick.
set -euo pipefail

source_folder=$1
screenshots=${2:-}
source "$(dirname "$0")/session.sh"

# 堆積, 火山灰, 隆起, しん食: buttons 1, 7, 2, 4.
exercise=$work/もんだい.strativa
cat >"$exercise" <<'JSON'
{"format": "strativa-exercise", "version": 1, "title": "もんだい 3", "level": 1,
 "events": ["堆積", "火山灰", "隆起", "しん食"], "swappable": []}
JSON

screen_width=1280 screen_height=1024
start_display ${screen_width}x$screen_height

SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work \
  "$program/strativa" "$exercise" >"$work/program.log" 2>&1 &
program_pid=$!

find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
found() { [[ -n $(find_window "$1") ]]; }
wait_for 30 found '^Strativa$' || fail "the main window did not appear"
wait_for 30 found '^もんだい$' || fail "the もんだい window did not appear"
window=$(find_window '^Strativa$')
exercise_window=$(find_window '^もんだい$')

# x y width height of a window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
read -r left top width height < <(geometry "$window")
read -r ex ey ew eh < <(geometry "$exercise_window")
menu=$((height - 399))
((ex >= left + width || ex + ew <= left || ey >= top + height || ey + eh <= top)) ||
  fail "the もんだい window ($ex,$ey ${ew}x$eh) covers Form1 ($left,$top ${width}x$height)"
((ex >= 0 && ey >= 0 && ex + ew <= screen_width && ey + eh <= screen_height)) ||
  fail "the もんだい window ($ex,$ey ${ew}x$eh) leaves the screen"

press() {
  xdotool mousemove --window "$window" $((368 + 60)) $((menu + 40 * ($1 - 1) + 16)) click 1
}
snapshots() { (cd "$program" && ls -- *TISOU.BMP 2>/dev/null | sort -n | tr '\n' ' '); }
snapshots_are() { [[ $(snapshots) == "$1" ]]; }
# Presses button $1 and waits until step $2 is the latest snapshot.
step() {
  local expected="" s
  press "$1"
  for ((s = 1; s <= $2; ++s)); do expected+="${s}TISOU.BMP "; done
  wait_for 30 snapshots_are "$expected" || fail "after button $1: '$(snapshots)'"
  sleep 0.3 # the comparison follows the step's end
}
# The white pixels of the target area in the もんだい window: the outline.
outline_pixels() {
  import -window root "$work/now.png"
  convert "$work/now.png" -crop "${ew}x${eh}+$ex+$ey" +repage -fill black +opaque white \
    -format '%[fx:int(mean*w*h)]' info:
}
shoot() { # file: the もんだい window, or the whole screen part with both windows
  [[ -n $screenshots ]] || return 0
  import -window root "$work/shot.png"
  case $1 in
  exercise-solved.png)
    convert "$work/shot.png" -crop "$((ex + ew - left))x$((height > eh ? height : eh))+$left+$top" \
      +repage -strip "$screenshots/$1"
    ;;
  *) convert "$work/shot.png" -crop "${ew}x${eh}+$ex+$ey" +repage -strip "$screenshots/$1" ;;
  esac
}

step 1 2 # 堆積
step 7 3 # 火山灰
step 2 4 # 隆起
shoot exercise-window.png
before=$(outline_pixels)
step 3 5 # 沈降 instead of しん食: another picture
after=$(outline_pixels)
((after > before)) || fail "no outline around the differing area ($before, then $after white pixels)"
shoot exercise-differs.png
press 9 # １つ前にもどる
wait_for 20 snapshots_are "1TISOU.BMP 2TISOU.BMP 3TISOU.BMP 4TISOU.BMP " ||
  fail "the step back: '$(snapshots)'"
sleep 0.3
[[ $(outline_pixels) == "$before" ]] || fail "the outline stayed after the step back"
step 4 5 # しん食
wait_for 20 found '^せいかい！$' || fail "no せいかい！ after the right answer"
sleep 0.3
shoot exercise-solved.png
box=$(find_window '^せいかい！$')
xdotool mousemove --window "$box" 10 10 key Return
wait_for 10 eval '! found "^せいかい！$"' || fail "the せいかい！ box did not close"

# EXIT from the menu (お勉強, second item).
xdotool mousemove --window "$window" 20 $((menu / 2)) click 1
sleep 0.5
xdotool key Down Down Return
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for 20 program_ended || fail "EXIT did not end the program"
status=0
wait "$program_pid" || status=$?
program_pid=""
((status == 0)) || fail "the program ended with status $status"
cmp -s "$delivered" "$program/1TISOU.BMP" || fail "1TISOU.BMP was written"
leftover=$(cd "$program" && ls -A | grep -v -x -F -f "$work/delivered-files" || true)
[[ -z $leftover ]] || fail "the exercise left behind: $leftover"
echo "PASS: an exercise from the command line, a wrong answer outlined, a step back, せいかい！"
