#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A short lesson in the real program on a virtual X display, driven by real
# clicks and keys: START from the menu, sound on, a deposition, an uplift, a
# refused deposition and its caution box, an erosion, a step back, then EXIT.
# It runs a copy of the program folder, checks the snapshots the program
# writes and deletes there, and reads reference pixels of a screenshot.
#
# usage: lesson.sh PROGRAM_FOLDER [SCREENSHOT_COPY]
# Exits with 77 (skipped) when there is no Xvfb, xdotool or ImageMagick.
set -euo pipefail

source_folder=$1
screenshot_copy=${2:-}
source "$(dirname "$0")/session.sh"
start_display 1024x768

SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work \
  "$program/strativa" >"$work/program.log" 2>&1 &
program_pid=$!

find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
window_found() { [[ -n $(find_window '^Strativa$') ]]; }
wait_for 30 window_found || fail "the main window did not appear"
window=$(find_window '^Strativa$')

# Form1 stands at 76,106 on the screen; its client area, 638 x 399, lies
# below the menu bar, so the menu bar's height is what the window has more.
read -r left top < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF}
  /Absolute upper-left Y/ {print x, $NF}')
height=$(xwininfo -id "$window" | awk '/Height:/ {print $NF}')
[[ $left == 76 && $top == 106 ]] || fail "Form1 stands at $left,$top"
menu=$((height - 399))
((menu > 0)) || fail "no menu bar above the client area (window height $height)"

# Button k: client 368, 40 (k - 1), 121 x 33; clicked in its middle.
press() {
  xdotool mousemove --window "$window" $((368 + 60)) $((menu + 40 * ($1 - 1) + 16)) click 1
}
# Opens the first menu (お勉強) by its title, goes $1 menus to the right,
# $2 items down and chooses the item there. An open menu is a window of its
# own, so the keys wait until it is there and the next step until it is gone.
windows_shown() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l; }
menu_open() { (($(windows_shown) > 1)); }
menu_closed() { (($(windows_shown) <= 1)); }
open_menu() {
  xdotool mousemove --window "$window" 20 $((menu / 2)) click 1
  wait_for 10 menu_open || fail "the menu did not open"
  for ((i = 0; i < $1; ++i)); do xdotool key Right; done
  for ((i = 0; i < $2; ++i)); do xdotool key Down; done
}
choose() {
  open_menu "$@"
  xdotool key Return
  wait_for 10 menu_closed || fail "the menu did not close"
}

snapshots() { (cd "$program" && ls -- *TISOU.BMP 2>/dev/null | sort -n | tr '\n' ' '); }
snapshots_are() { [[ $(snapshots) == "$1" ]]; }
expect_snapshots() {
  wait_for 20 snapshots_are "$1" || fail "snapshots after $2: '$(snapshots)', expected '$1'"
}
# The colour of a pixel of a picture file, as "r,g,b".
colour_at() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
expect_colour() { # file x y colour what
  local got
  got=$(colour_at "$1" "$2" "$3")
  [[ $got == "$4" ]] || fail "$5 at $2,$3 is ($got), expected ($4)"
}

sea=0,0,255 sky=0,255,255 grey=192,192,192
layer4=255,0,255 layer6=100,255,100 layer8=255,100,255

# Drawing pixel (x, y) lies at client (1 + x, 1 + y) on the screen.
picture_x=$((left + 1)) picture_y=$((top + menu + 1))
screen_shows() { # x y colour
  import -window root "$work/now.png" &&
    [[ $(colour_at "$work/now.png" $((picture_x + $1)) $((picture_y + $2))) == "$3" ]]
}

choose 0 1 # ＳＴＡＲＴ
wait_for 10 screen_shows 200 300 "$layer4" || fail "START does not show the initial section"
choose 2 1 # 効果音を鳴らす
press 1    # 堆積: 45 rows in 50 ms ticks
expect_snapshots "1TISOU.BMP 2TISOU.BMP " "the deposition"
expect_colour "$program/2TISOU.BMP" 200 240 "$layer8" "step 2"
expect_colour "$program/2TISOU.BMP" 200 100 "$sea" "step 2"
press 2 # 隆起: the sky comes down row by row in 20 ms ticks
expect_snapshots "1TISOU.BMP 2TISOU.BMP 3TISOU.BMP " "the uplift"
expect_colour "$program/3TISOU.BMP" 200 100 "$sky" "step 3"

press 1 # 堆積 on land: refused with a caution box
caution_found() { [[ -n $(find_window '^注意！$') ]]; }
wait_for 10 caution_found || fail "no caution box for a deposition on land"
caution=$(find_window '^注意！$')
xdotool mousemove --window "$caution" 10 10 key Return
caution_gone() { [[ -z $(find_window '^注意！$') ]]; }
wait_for 10 caution_gone || fail "the caution box did not close with Return"

press 4 # しん食: ten rows cut away
expect_snapshots "1TISOU.BMP 2TISOU.BMP 3TISOU.BMP 4TISOU.BMP " "the erosion"
sleep 0.3
press 9 # １つ前にもどる: back to the uplift
expect_snapshots "1TISOU.BMP 2TISOU.BMP 3TISOU.BMP " "the step back"
sleep 0.5

# The window on the screen.
shot=$work/screen.png
import -window root "$shot"
expect_colour "$shot" $((picture_x + 200)) $((picture_y + 100)) "$sky" "the sky on the screen"
expect_colour "$shot" $((picture_x + 200)) $((picture_y + 240)) "$layer8" "layer 8 on the screen"
expect_colour "$shot" $((picture_x + 200)) $((picture_y + 270)) "$layer6" "layer 6 on the screen"
expect_colour "$shot" $((left + 362)) $((top + menu + 200)) "$grey" "the window background"
if [[ -n $screenshot_copy ]]; then
  convert "$shot" -crop "638x$height+$left+$top" +repage -strip "$screenshot_copy"
fi

# With sound on, EXIT ends the program only once "owari.wav" has played.
wav=$program/owari.wav
byte_rate=$(od -An -tu4 -j28 -N4 "$wav" | tr -d ' ')
sound_ms=$((($(stat -c %s "$wav") - 44) * 1000 / byte_rate))
open_menu 0 2 # ＥＸＩＴ
exit_chosen=$(date +%s%N)
xdotool key Return
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for 20 program_ended || fail "EXIT did not end the program"
exit_ms=$((($(date +%s%N) - exit_chosen) / 1000000))
# The silent device plays in steps of whole milliseconds, a little fast.
((exit_ms >= sound_ms * 9 / 10)) || fail "EXIT took $exit_ms ms, the closing sound lasts $sound_ms ms"
status=0
wait "$program_pid" || status=$?
program_pid=""
((status == 0)) || fail "the program ended with status $status"
expect_snapshots "1TISOU.BMP " "EXIT"
cmp -s "$delivered" "$program/1TISOU.BMP" || fail "1TISOU.BMP is not the delivered file any more"
leftover=$(cd "$program" && ls -A | grep -v -x -F -f "$work/delivered-files" || true)
[[ -z $leftover ]] || fail "the program left behind: $leftover"
echo "PASS: a lesson of four steps, a caution box, a step back and EXIT ($exit_ms ms for a closing sound of $sound_ms ms)"
