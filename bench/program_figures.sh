#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Start time, memory and CPU use of the real program under Xvfb. The program
# runs unchanged from a copy of the build's program folder; the probe library
# (bench/program_probe.cpp) is loaded into it to take the measurements and to
# click through the fixed lesson.
#
#   bench/program_figures.sh [build-dir] [start-runs] [tick-runs] [lessons]
#
# Prints the time to the first painted window of every start, side by side
# with the floor (bench/floor_window.cpp, started in turn with the program),
# and their ratio; the last tick of every animation in tick-runs plays of the
# fixed lesson; the CPU use while idle and during every step of the lesson
# (program and X server, in % of one core), and the peak resident memory,
# with sound off and with sound on (SDL's dummy audio driver). With `lessons`
# given as "no" the two timed lessons are left out.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
tick_runs=${3:-3}
lessons=${4:-yes}
probe="$build/bench/libstrativa_probe.so"
floor="$build/bench/floor_window"
for needed in "$build/program/strativa" "$probe" "$floor"; do
    [[ -e $needed ]] || { echo "missing $needed: build the project first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/program" "$work/runtime"
chmod 700 "$work/runtime"
find "$build/program" -maxdepth 1 -type f ! -name '[0-9]*TISOU.BMP' -exec cp {} "$work/program/" \;
cp "$build/program/1TISOU.BMP" "$work/program/"
export XDG_RUNTIME_DIR="$work/runtime"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb

# Runs a program (the real one unless PROGRAM is given) with the probe and
# the settings given (NAME=value ...); the launch time is taken just before
# the program replaces the subshell.
probe_run() {
    (
        export "$@" LD_PRELOAD="$probe" STRATIVA_PROBE_SERVER_PID="$xvfb_pid"
        STRATIVA_PROBE_T0=$EPOCHREALTIME exec "${PROGRAM:-$work/program/strativa}"
    ) 2>/dev/null
}

# min, median, 90th percentile (nearest rank) and max of the numbers on
# standard input.
spread() {
    sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
        r = int(0.9 * NR); if (r < 0.9 * NR) r++;
        printf "min %.2f  median %.2f  p90 %.2f  max %.2f", v[1], m, v[r], v[NR] }'
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "start to the first painted main window (ms), $runs runs each, program and floor in turn:"
starts=() floors=() ratios=()
start_ms() { probe_run STRATIVA_PROBE=start | awk '$2 == "start_ms" { print $3 }'; }
for _ in $(seq "$runs"); do
    ms=$(start_ms)
    floor_ms=$(PROGRAM=$floor start_ms)
    starts+=("$ms") floors+=("$floor_ms")
    ratios+=("$(awk -v a="$ms" -v b="$floor_ms" 'BEGIN { printf "%.3f", a / b }')")
done
echo "  program  ${starts[*]}"
echo "  floor    ${floors[*]}"
echo "  program: $(printf '%s\n' "${starts[@]}" | spread)   (target <= 300)"
echo "  floor:   $(printf '%s\n' "${floors[@]}" | spread)"
echo "  ratio of each run to the floor run beside it: $(printf '%s\n' "${ratios[@]}" | spread)   (goal: median <= 1.15, p90 <= 1.3)"

echo
echo "last tick of every animation (ms, timer event to the end of its repaint), $tick_runs plays of the lesson:"
ticks=() thread_ticks=()
for _ in $(seq "$tick_runs"); do
    probe_run STRATIVA_PROBE=ticks | awk '$2 == "last_tick_ms" { print $3, $5 }' >"$work/ticks"
    mapfile -t -O "${#ticks[@]}" ticks < <(awk '{ print $1 }' "$work/ticks")
    mapfile -t -O "${#thread_ticks[@]}" thread_ticks < <(awk '{ print $2 }' "$work/ticks")
done
echo "  ${#ticks[@]} last ticks, wall time:                   $(printf '%s\n' "${ticks[@]}" | spread)   (goal: median <= 0.5, p90 <= 1)"
echo "  the same, CPU time of the event loop's thread: $(printf '%s\n' "${thread_ticks[@]}" | spread)"

lesson() {
    local title=$1
    shift
    echo
    echo "lesson, $title:"
    # GNU time, where installed, confirms the peak from outside.
    local timer=()
    [[ -x /usr/bin/time ]] && timer=(/usr/bin/time -f 'probe max_rss_kb %M' -o "$work/time")
    : >"$work/time"
    "${timer[@]}" env "$@" LD_PRELOAD="$probe" STRATIVA_PROBE_SERVER_PID="$xvfb_pid" \
        "$work/program/strativa" >"$work/lesson" 2>/dev/null
    cat "$work/time" >>"$work/lesson"
    awk '
        $2 == "idle_before_start" || $2 == "idle_in_lesson" {
            printf "  %-26s %7.0f ms   program %6.2f %%   X server %6.2f %%   resident %d kB\n",
                $2, $6, $8, $10, $4 }
        $2 == "start_command_ms" { printf "  START chosen: %.1f ms\n", $3 }
        $2 == "step" && $4 == "step_back" {
            printf "  step %-2s %-17s %7.1f ms   (no animation: the time of the click)\n", $3, $4, $6 }
        $2 == "step" && $4 != "step_back" {
            printf "  step %-2s %-17s %7.0f ms   program %6.2f %%   X server %6.2f %%\n",
                $3, $4, $6, $8, $10 }
        $2 == "peak_rss" { printf "  peak resident memory (VmHWM)  %s %s   (target <= 60 MB)\n", $3, $4 }
        $2 == "max_rss_kb" { printf "  peak resident memory (time -v) %d kB\n", $3 }
    ' "$work/lesson"
}

[[ $lessons == no ]] && exit 0
lesson "sound off" STRATIVA_PROBE=lesson
lesson "sound on (SDL dummy audio driver)" STRATIVA_PROBE=lesson STRATIVA_PROBE_SOUND=1 \
    SDL_AUDIODRIVER=dummy
