#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The exercise file type as the desktop sees it once the package is
# installed: the install rules put the MIME type and the desktop entry in
# place, the freedesktop tools accept both, a *.strativa file is recognised
# as application/x-strativa-exercise and the program is its application.
#
# usage: exercise_type.sh BUILD_DIR CMAKE APP_ID
# Exits with 77 (skipped) when a freedesktop tool is missing.
set -euo pipefail

build=$1 cmake=$2 app_id=$3
type=application/x-strativa-exercise
skip=77
for tool in update-mime-database update-desktop-database desktop-file-validate gio; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $skip; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$work/usr
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "the install failed: $(cat "$work/install.log")"
share=$prefix/share
[[ -f $share/mime/packages/$app_id.xml ]] || fail "no MIME type installed"

# The MIME database as a package manager's trigger builds it: any complaint
# about the file is a failure. The desktop sees the installed tree only.
export XDG_DATA_DIRS=$share XDG_DATA_HOME=$work/home XDG_CONFIG_HOME=$work/config
update-mime-database "$share/mime" 2>"$work/mime.log" || fail "update-mime-database failed"
[[ ! -s $work/mime.log ]] || fail "update-mime-database: $(cat "$work/mime.log")"
grep -q "^50:$type:\*\.strativa$" "$share/mime/globs2" || fail "no glob for *.strativa"
[[ -f $share/mime/application/x-strativa-exercise.xml ]] || fail "the type is not in the database"

desktop=$share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx "MimeType=$type;" "$desktop" || fail "the desktop entry does not name the type"
grep -qx 'Exec=strativa -- %f' "$desktop" || fail "the desktop entry does not pass the file"
update-desktop-database "$share/applications" || fail "update-desktop-database failed"
grep -qx "$type=$app_id.desktop;" "$share/applications/mimeinfo.cache" ||
  fail "the type is not tied to the program: $(cat "$share/applications/mimeinfo.cache")"

# What a file manager asks: the type of a file and the programs for it
# (only a program whose command is on PATH counts as installed).
export PATH=$prefix/bin:$PATH
exercise=$work/もんだい.strativa
echo '{"format": "strativa-exercise", "version": 1, "events": ["堆積"]}' >"$exercise"
content=$(gio info --attributes=standard::content-type "$exercise" | awk '/content-type/ {print $2}')
[[ $content == "$type" ]] || fail "a .strativa file is of type '$content'"
programs=$(gio mime "$type")
[[ $programs == *"Default application"*"$app_id.desktop"* ]] ||
  fail "gio knows no program for $type: $programs"
echo "PASS: *.strativa is $type and opens in $app_id"
