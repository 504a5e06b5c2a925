#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package from a build folder and checks what it holds: its
# name, its dependencies (the libraries the program links, found by
# dpkg-shlibdeps, and a Japanese font), the installed layout, no snapshot and
# a stripped program.
# With --lintian it runs lintian on the package instead: no error, no warning
# and no missing hardening may be reported (lacking fortified functions is
# allowed: the compiler leaves out the checks where it can prove a call safe);
# what it does report is printed.
# With --install it then installs the package with apt-get (pulling in what
# it depends on), runs the installed program for a moment and removes the
# package again: this changes the system, so it is for a test machine only.
#
# usage: deb_package.sh BUILD_DIR CPACK APP_ID [--lintian|--install]
set -euo pipefail

build=$1 cpack=$2 app_id=$3 mode=${4:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

tools=(dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file)
[[ $mode == --lintian ]] && tools+=(lintian)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (dpkg-dev, file, lintian)"; exit 77; }
done

out=$(mktemp -d)
chmod 755 "$out"
trap 'rm -rf "$out"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$out" >"$out/cpack.log" 2>&1) || {
  cat "$out/cpack.log" >&2
  fail "cpack could not build the package"
}
debs=("$out"/strativa_*.deb)
[[ -f ${debs[0]} && ${#debs[@]} -eq 1 ]] || fail "expected one strativa_*.deb, found ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }

if [[ $mode == --lintian ]]; then
  # Pedantic and informational tags are shown, so that new ones are seen.
  status=0
  report=$(lintian --pedantic --display-info --fail-on error,warning "$deb") || status=$?
  echo "$report"
  if ((status != 0)) || grep -E '^(E|W): |hardening-no-(relro|bindnow|pie|stackprotector)' \
    <<<"$report"; then
    fail "lintian reports the lines above, or did not run (status $status)"
  fi
  exit 0
fi

[[ $(field Package) == strativa ]] || fail "the package is named $(field Package)"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "wrong architecture"
depends=$(field Depends)
for needed in 'fonts-motoya-l-maruberi | fonts-noto-cjk' qt6-translations-l10n libqt6widgets6 \
              libqt6gui6 libsdl2-2.0-0 libqrencode4 libc6 libstdc++6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[[ $(field Recommends) == qt6-wayland ]] || fail "Recommends is '$(field Recommends)'"
if dpkg-deb --info "$deb" | grep -i 'example\.org'; then
  fail "the package names a placeholder address"
fi

contents=$(dpkg-deb --contents "$deb")
for path in ./usr/lib/strativa/strativa ./usr/lib/strativa/1TISOU.BMP \
            "./usr/share/applications/$app_id.desktop" \
            "./usr/share/metainfo/$app_id.metainfo.xml" \
            "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
            ./usr/share/doc/strativa/copyright ./usr/share/doc/strativa/changelog.Debian.gz \
            ./usr/share/man/man1/strativa.1.gz ./usr/share/man/man1/strativa-sheet.1.gz \
            ./usr/share/man/ja/man1/strativa.1.gz ./usr/share/man/ja/man1/strativa-sheet.1.gz; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
for command in strativa strativa-sheet; do
  grep -q " ./usr/bin/$command -> \.\./lib/strativa/$command\$" <<<"$contents" ||
    fail "the command $command is not a link to the program folder"
done
if grep -E ' ./usr/lib/strativa/(\..*|([2-9]|[1-9][0-9]+)TISOU\.BMP)$' <<<"$contents"; then
  fail "the package holds a snapshot or a lock"
fi
if grep -v ' root/root ' <<<"$contents"; then
  fail "files in the package not owned by root"
fi

dpkg-deb --extract "$deb" "$out/tree"
file "$out/tree/usr/lib/strativa/strativa" | grep -q ', stripped' || fail "the program is not stripped"
zcat "$out/tree/usr/share/doc/strativa/changelog.Debian.gz" >"$out/changelog"
changelog_version=$(dpkg-parsechangelog -l "$out/changelog" -S Version)
[[ $changelog_version == "$(field Version)" ]] ||
  fail "the changelog's newest entry is $changelog_version, the package $(field Version)"

echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes," \
  "installed size $(field Installed-Size) KiB"
echo "Depends: $depends"

[[ $mode == --install ]] || exit 0

[[ $(id -u) -eq 0 ]] || fail "--install needs root"
cp "$deb" "$out/install.deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$out/install.deb"
status=0
env QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  timeout --preserve-status -s TERM 3 /usr/bin/strativa || status=$?
DEBIAN_FRONTEND=noninteractive apt-get remove -y strativa
[[ $status -eq 0 ]] || fail "the installed program ended with status $status"
[[ ! -e /usr/lib/strativa && ! -e /usr/bin/strativa && ! -e /usr/bin/strativa-sheet ]] ||
  fail "files remain after removal"
echo "package installed, ran and was removed"
