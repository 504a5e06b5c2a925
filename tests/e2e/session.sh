# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the end-to-end scripts, with $source_folder set to the built
# program folder: skips (exit 77) without Xvfb, xdotool or ImageMagick, makes
# a scratch folder $work removed at the end with the program ($program_pid)
# and the display, copies the program folder to $program without what
# earlier runs left in it (the delivered start picture kept as $delivered,
# the file names in $work/delivered-files), and gives fail, wait_for and
# start_display.

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" program_pid=""
cleanup() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f $work/program.log ]] && sed 's/^/  program: /' "$work/program.log" >&2
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

program=$work/program
mkdir "$program"
cp -p "$source_folder"/* "$program"/
rm -f "$program"/{[2-9],1[0-9]}TISOU.BMP
delivered=$work/1TISOU.delivered
cp -p "$program/1TISOU.BMP" "$delivered"
(cd "$program" && ls -A) >"$work/delivered-files"

# A display of its own, $1 (WIDTHxHEIGHT) large: the server picks a free
# number and reports it. It does not reset when its last client leaves, so
# that a second run of the program never meets a server in mid-reset.
start_display() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n1 "$work/display")
}
