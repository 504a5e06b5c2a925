#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a throw-away prefix that the pupils cannot write and
# checks that the installed program works for them:
#   - the install rule takes every data file and leaves out snapshots;
#   - the layout: launcher, program folder, desktop entry, icons, metainfo;
#   - a short lesson on the installed folder, its snapshots in a private
#     folder of the pupil's runtime folder (strativa-installed-lesson);
#   - the installed launcher, started by two pupils at once (and twice by
#     one of them), gives each run its own snapshot folder, writes nothing
#     into the prefix and removes its folder when it is told to end.
# As root the pupils are two unprivileged user ids (setpriv); as an ordinary
# user the prefix is made read-only and the one user runs both instances.
#
# usage: installed_program.sh BUILD_DIR CMAKE LESSON_CHECK APP_ID PROGRAM_DIR
set -euo pipefail

build=$1 cmake=$2 lesson_check=$3 app_id=$4 program_rel=$5
here=$(cd "$(dirname "$0")" && pwd)
skip=77

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [[ $program_rel == /* ]]; then
  echo "SKIP: an absolute program folder ($program_rel) cannot go into a temporary prefix"
  exit $skip
fi

# In /tmp, whatever TMPDIR says, so that the other users can reach it.
work=$(mktemp -d -p /tmp packaging-check.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  if ((${#pids[@]})); then
    kill -TERM "${pids[@]}" 2>/dev/null || true
    wait || true
  fi
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- The install rule, on a program folder of a build that has been used.
fixture=$work/fixture
mkdir "$fixture"
for name in 1TISOU.BMP 2TISOU.BMP 9TISOU.BMP 10TISOU.BMP 15TISOU.BMP .strativa.lock \
            サカナ１.ICO chime01.wav Strativa.hlp help-1.png strativa-16.png; do
  echo "$name" >"$fixture/$name"
done
for program in strativa strativa-tool; do
  printf '\177ELF%s\n' "$program" >"$fixture/$program"
done
"$cmake" -DSTRATIVA_FROM="$fixture" -DSTRATIVA_TO="$work/fixture-installed" \
  -P "$here/../install_program_folder.cmake" >/dev/null
installed_names=$(cd "$work/fixture-installed" && ls -A | sort | tr '\n' ' ')
expected_names="1TISOU.BMP Strativa.hlp chime01.wav help-1.png strativa-16.png サカナ１.ICO "
[[ $installed_names == "$expected_names" ]] ||
  fail "the install rule took '$installed_names', expected '$expected_names'"

# --- The real install.
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/$program_rel

for command in strativa strativa-sheet; do
  [[ -L $prefix/bin/$command ]] || fail "bin/$command is not a link"
  [[ $(readlink -f "$prefix/bin/$command") == "$(readlink -f "$program/$command")" ]] ||
    fail "bin/$command does not lead to the program folder"
done
[[ -x $program/strativa ]] || fail "no program in $program"
[[ -L $prefix/bin/strativa-sheet ]] || fail "bin/strativa-sheet is not a link"
PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen \
  strativa-sheet --level 1 --seed 1 --out "$work/sheet" >/dev/null ||
  fail "strativa-sheet run from PATH did not write a sheet"
[[ -s $work/sheet/sheet.pdf ]] || fail "strativa-sheet from PATH wrote no sheet.pdf"
for page in strativa strativa-sheet; do
  [[ -s $prefix/share/man/man1/$page.1.gz ]] || fail "no manual page for $page"
  ja=$prefix/share/man/ja/man1/$page.1.gz
  [[ -s $ja ]] || fail "no Japanese manual page for $page"
  # Japanese as man shows it, and without a warning of groff's (which
  # lintian reports too), on a terminal that is not Japanese itself.
  if command -v man >/dev/null; then
    shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$ja" 2>"$work/man.log" |
      LC_ALL=C.UTF-8 sed 's/.\x08//g')
    [[ ! -s $work/man.log ]] || fail "groff warns about the Japanese $page.1: $(cat "$work/man.log")"
    grep -q '^名前' <<<"$shown" || fail "the Japanese $page.1 has no 名前 section"
    grep -q '^終了コード' <<<"$shown" || fail "the Japanese $page.1 has no 終了コード section"
  fi
done

# Every data file the build made beside the program, less snapshots and locks.
while IFS= read -r -d '' file; do
  name=${file##*/}
  [[ $name =~ ^(\..*|([2-9]|[1-9][0-9]+)TISOU\.BMP)$ ]] && continue
  [[ $(head -c 4 "$file") == $'\177ELF' ]] && continue
  cmp -s "$file" "$program/$name" || fail "$name is not installed in the program folder"
done < <(find "$build/program" -maxdepth 1 -type f -print0)

desktop=$prefix/share/applications/$app_id.desktop
grep -qx 'Exec=strativa -- %f' "$desktop" || fail "the desktop entry does not start the launcher"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
[[ -f $prefix/share/metainfo/$app_id.metainfo.xml ]] || fail "no metainfo installed"
for icon in "$build"/program/strativa-*.png; do
  [[ -e $icon ]] || continue
  size=${icon##*strativa-}
  size=${size%.png}
  cmp -s "$icon" "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ||
    fail "no ${size}x${size} icon in the hicolor theme"
done

# --- The pupils.
if [[ $(id -u) -eq 0 ]]; then
  command -v setpriv >/dev/null || { echo "SKIP: no setpriv to run as a pupil"; exit $skip; }
  pupils=(61001 61002)
  chown -R root:root "$prefix"
  chmod -R go-w "$prefix"
else
  pupils=("$(id -u)")
  chmod -R a-w "$prefix"
  echo "note: not root, so both instances run as this user on a read-only prefix"
fi

# Sets `pupil` to the command prefix that runs a program as the pupil `uid`.
pupil_command() {
  local uid=$1
  pupil=()
  [[ $uid -eq $(id -u) ]] || pupil=(setpriv --reuid="$uid" --regid="$uid" --clear-groups --)
  pupil+=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CACHE_HOME -u XDG_CONFIG_HOME
    -u XDG_DATA_HOME HOME="$work/home-$uid" XDG_RUNTIME_DIR="$work/run-$uid"
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy)
}
as_pupil() {
  pupil_command "$1"
  shift
  "${pupil[@]}" "$@"
}

for uid in "${pupils[@]}"; do
  mkdir -m 700 "$work/home-$uid" "$work/run-$uid"
  [[ $uid -eq $(id -u) ]] || chown "$uid:$uid" "$work/home-$uid" "$work/run-$uid"
  if as_pupil "$uid" test -w "$program"; then
    fail "user $uid can write the installed program folder"
  fi
done

private_folders() { find "$work/run-$1" -mindepth 1 -maxdepth 1 -name 'strativa-*' | sort; }

# A short lesson on the installed folder, as the first pupil.
cp "$lesson_check" "$work/lesson-check"
chmod 755 "$work/lesson-check"
as_pupil "${pupils[0]}" "$work/lesson-check" "$program" ||
  fail "the lesson on the installed program folder failed"

# The launcher, by every pupil at once and twice by the first.
touch "$work/before-launch"
sleep 1 # so that anything written later is newer than the mark
starts=("${pupils[@]}" "${pupils[0]}")
for uid in "${starts[@]}"; do
  pupil_command "$uid"
  timeout --preserve-status -s TERM 60 "${pupil[@]}" "$prefix/bin/strativa" \
    >"$work/launch-${#pids[@]}.log" 2>&1 &
  pids+=($!)
done

expect_running() {
  local uid=$1 count=$2 folders
  for _ in $(seq 150); do
    folders=$(private_folders "$uid")
    [[ -n $folders && $(wc -l <<<"$folders") -eq $count ]] && break
    sleep 0.1
  done
  [[ -n $folders && $(wc -l <<<"$folders") -eq $count ]] ||
    fail "user $uid has '$folders' as snapshot folders, expected $count"
  while read -r folder; do
    [[ $(stat -c '%u %a' "$folder") == "$uid 700" ]] ||
      fail "$folder is not private to user $uid: $(stat -c '%u %a' "$folder")"
  done <<<"$folders"
}
expect_running "${pupils[0]}" 2
for uid in "${pupils[@]:1}"; do
  expect_running "$uid" 1
done

# timeout hands the signal on to the program, as a session's end would.
kill -TERM "${pids[@]}"
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  [[ $status -eq 0 ]] || {
    cat "$work/launch-$i.log" >&2
    fail "launch $i ended with status $status instead of closing in order"
  }
done
for uid in "${pupils[@]}"; do
  [[ -z $(private_folders "$uid") ]] || fail "user $uid's snapshot folder outlived the program"
done
written=$(find "$prefix" -newer "$work/before-launch")
[[ -z $written ]] || fail "the program wrote into the prefix: $written"

echo "installed program: layout, lesson, launcher and snapshot folders are right"
