#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks what it holds: its
# name, its dependencies (the libraries the program links, found by
# dpkg-shlibdeps, and a Japanese font), the installed layout, no snapshot and
# a stripped program.
# With --install it then installs the package with apt-get (pulling in what
# it depends on), runs the installed program for a moment and removes the
# package again: this changes the system, so it is for a test machine only.
#
# usage: deb_package.sh BUILD_DIR CPACK APP_ID [--install]
set -euo pipefail

build=$1 cpack=$2 app_id=$3 mode=${4:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (dpkg-dev, file)"; exit 77; }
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
[[ $(field Package) == strativa ]] || fail "the package is named $(field Package)"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "wrong architecture"
depends=$(field Depends)
for needed in 'fonts-motoya-l-maruberi | fonts-noto-cjk' libqt6widgets6 libqt6gui6 \
              libsdl2-2.0-0 libsdl2-mixer-2.0-0 libc6 libstdc++6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb --contents "$deb")
for path in ./usr/lib/strativa/strativa ./usr/lib/strativa/1TISOU.BMP \
            "./usr/share/applications/$app_id.desktop" \
            "./usr/share/metainfo/$app_id.metainfo.xml" \
            "./usr/share/icons/hicolor/48x48/apps/$app_id.png"; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
grep -q ' ./usr/bin/strativa -> \.\./lib/strativa/strativa$' <<<"$contents" ||
  fail "the launcher is not a link to the program folder"
grep -q ' ./usr/bin/strativa-sheet -> \.\./lib/strativa/strativa-sheet$' <<<"$contents" ||
  fail "strativa-sheet is not on PATH as a link to the program folder"
for page in strativa strativa-sheet; do
  grep -q " ./usr/share/man/man1/$page.1\$" <<<"$contents" || fail "no manual page for $page"
done
if grep -E ' ./usr/lib/strativa/(\..*|([2-9]|[1-9][0-9]+)TISOU\.BMP)$' <<<"$contents"; then
  fail "the package holds a snapshot or a lock"
fi
if grep -v ' root/root ' <<<"$contents"; then
  fail "files in the package not owned by root"
fi

dpkg-deb --extract "$deb" "$out/tree"
file "$out/tree/usr/lib/strativa/strativa" | grep -q ', stripped' || fail "the program is not stripped"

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
[[ ! -e /usr/lib/strativa && ! -e /usr/bin/strativa ]] || fail "files remain after removal"
echo "package installed, ran and was removed"
