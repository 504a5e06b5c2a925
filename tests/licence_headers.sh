#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every file of the tree, committed or new, says who holds its copyright and
# under which licence, in the REUSE style: an SPDX header near its top, a
# FILE.license beside it, or an entry in .reuse/dep5 (for pictures and other
# files that cannot carry a comment). The licence named must be one whose
# text is in LICENSES/.
#
# usage: licence_headers.sh SOURCE_DIR
set -euo pipefail

cd "$1"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
  echo "SKIP: not a git checkout, so there is no list of the tree's files"
  exit 77
}

patterns=()
while read -r -a words; do
  [[ ${words[0]:-} == Files: ]] && patterns+=("${words[@]:1}")
done <.reuse/dep5

covered_by_dep5() {
  local pattern
  for pattern in "${patterns[@]}"; do
    # shellcheck disable=SC2053 # the pattern is a glob on purpose; * also matches /
    [[ $1 == $pattern ]] && return 0
  done
  return 1
}

# Prints what is wrong with the header of the file, or nothing.
header_problem() {
  local head licence
  head=$(head -n 12 "$1")
  grep -q 'SPDX-FileCopyrightText: ' <<<"$head" || { echo "no SPDX-FileCopyrightText"; return; }
  licence=$(sed -n 's/.*SPDX-License-Identifier: \([A-Za-z0-9.+-]*\).*/\1/p' <<<"$head" | head -n 1)
  [[ -n $licence ]] || { echo "no SPDX-License-Identifier"; return; }
  [[ -f LICENSES/$licence.txt ]] || echo "names $licence, which LICENSES/ does not hold"
}

problems=()
while IFS= read -r -d '' file; do
  [[ -f $file && ! -L $file ]] || continue # a file deleted but not yet committed
  case $file in LICENSES/* | .reuse/dep5 | *.license) continue ;; esac
  covered_by_dep5 "$file" && continue
  target=$file
  [[ -f $file.license ]] && target=$file.license
  problem=$(header_problem "$target")
  [[ -z $problem ]] || problems+=("$target: $problem")
done < <(git ls-files -z --cached --others --exclude-standard)

if ((${#problems[@]})); then
  printf 'FAIL: %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "every file names its copyright and licence"
