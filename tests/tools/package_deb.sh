#!/bin/sh
# Builds the Debian package from the build folder and checks what it holds and depends on.
# Usage: package_deb.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_deb: $*" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$work" >/dev/null) || fail "cpack failed"
deb=$(ls "$work"/plankfall_*.deb) || fail "no package written"
files=$(dpkg-deb -c "$deb")
for f in ./usr/bin/plankfall ./usr/bin/plankfall-levels ./usr/share/plankfall/levels/level_01.json \
         ./usr/share/plankfall/text/ja.json ./usr/share/applications/net.plankfall.Plankfall.desktop \
         ./usr/share/metainfo/net.plankfall.Plankfall.metainfo.xml ./usr/share/man/man6/plankfall.6 \
         ./usr/share/icons/hicolor/128x128/apps/net.plankfall.Plankfall.png; do
    echo "$files" | grep -q " $f\$" || fail "the package lacks $f"
done
echo "$files" | grep -q 'plankfall_tests\|audio-render' && fail "the package holds a test or an internal tool"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2 libbox2d libsqlite3 librsvg2 fonts-noto-core; do
    echo "$depends" | grep -q "$dep" || fail "Depends lacks $dep: $depends"
done
echo "$files" | sed 's/.* \.\//\//'
