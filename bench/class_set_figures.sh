#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Wall time and peak resident memory of whole strativa-sheet runs writing
# class sets, beside a floor measured in the same run: a class of one sheet,
# which pays for everything but the sheets themselves. For each size the
# time per sheet over the floor shows whether the time grows faster than the
# class, and the peak over the floor's what the class holds at once.
#
#   bench/class_set_figures.sh [build-dir] [runs] [level] [sizes...]
#
# Defaults: build, 3 runs, level 3 in black and white, sizes 30 and 200.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
level=${3:-3}
shift $(($# < 3 ? $# : 3))
sizes=("$@")
((${#sizes[@]})) || sizes=(30 200)
sheet=$build/program/strativa-sheet
[[ -x $sheet ]] || { echo "missing $sheet: build the project first" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: "SECONDS KILOBYTES" of a class of $1 sheets.
measure() {
  rm -rf "$work/set"
  /usr/bin/time -f '%e %M' -o "$work/time" \
    "$sheet" --class "$1" --level "$level" --seed 5 --mono --out "$work/set" >/dev/null
  cat "$work/time"
}

# min / median / max of the numbers on stdin.
spread() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

# The median of the numbers on stdin, as spread gives it.
median() {
  spread | awk '{ print $3 }'
}

echo "class sets of level $level, black and white, seed 5, $runs runs (min / median / max)"
declare -A seconds memory
for size in 1 "${sizes[@]}"; do
  for ((r = 0; r < runs; ++r)); do
    read -r s kb < <(measure "$size")
    seconds[$size]+="$s"$'\n'
    memory[$size]+="$((kb / 1024))"$'\n'
  done
done
floor_time=$(printf '%s' "${seconds[1]}" | median)
printf '  floor, 1 sheet:   %s s   peak %s MB\n' \
  "$(printf '%s' "${seconds[1]}" | spread)" "$(printf '%s' "${memory[1]}" | spread)"
for size in "${sizes[@]}"; do
  size_time=$(printf '%s' "${seconds[$size]}" | median)
  printf '  %4d sheets:       %s s   peak %s MB   %.1f ms a sheet over the floor\n' "$size" \
    "$(printf '%s' "${seconds[$size]}" | spread)" "$(printf '%s' "${memory[$size]}" | spread)" \
    "$(awk -v m="$size_time" -v f="$floor_time" -v n="$size" 'BEGIN { print (m - f) * 1000 / (n - 1) }')"
done
