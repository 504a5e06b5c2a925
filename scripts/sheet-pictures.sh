#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Draws the pictures of worksheet pages in docs/ (docs/sheet-*.png) from
# the built strativa-sheet, with the commands docs/sheet.md shows, so that
# they can be drawn again after a change to the pages. results.pdf's
# picture needs pupils' answers and is not drawn here.
#
#   scripts/sheet-pictures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
sheet="$(realpath "${1:-${STRATIVA_BUILD_DIR:-build}}")/program/strativa-sheet"
docs="$PWD/docs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

# page PDF PAGE DPI PICTURE: one page of a PDF as a PNG picture.
page() {
  pdftoppm -png -r "$3" -f "$2" -l "$2" -singlefile "$1" "$work/page"
  mv "$work/page.png" "$docs/$4"
}

"$sheet" --class 30 --level 3 --seed 7 --out "$work/colour" >/dev/null
"$sheet" --class 30 --level 3 --seed 7 --mono --out "$work/mono" >/dev/null
page "$work/colour/pupils.pdf" 1 100 sheet-pupil-colour.png
page "$work/mono/pupils.pdf" 1 100 sheet-pupil-mono.png
page "$work/colour/answers.pdf" 1 100 sheet-marking.png
page "$work/colour/answers.pdf" 2 100 sheet-answers.png

"$sheet" --class 30 --level 2 --seed 7 --mono \
  --web-url https://school.example.jp/strativa/index.html --out "$work/qr" >/dev/null
page "$work/qr/pupils.pdf" 1 80 sheet-qr.png

"$sheet" 堆積 隆起 しん食 沈降 堆積 断層 火山灰 しゅう曲 \
  堆積 隆起 しん食 溶岩 沈降 火山灰 --column 60,180,300 --out "$work/single" >/dev/null
page "$work/single/sheet.pdf" 1 100 sheet-page1.png
page "$work/single/sheet.pdf" 2 100 sheet-page2.png
