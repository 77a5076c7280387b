#!/bin/sh
# Installs the build into a fresh prefix, checks the desktop files with their validators, then
# starts the installed game headless from another folder and proves it reads the installed content
# (a word changed in the installed copy shows on screen), also after the prefix has been moved.
# Usage: install_prefix.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_prefix: $*" >&2; exit 1; }
for f in bin/plankfall bin/plankfall-levels share/plankfall/levels/level_01.json \
         share/man/man6/plankfall.6 share/man/man6/plankfall-levels.6 \
         share/icons/hicolor/48x48/apps/net.plankfall.Plankfall.png \
         share/icons/hicolor/256x256/apps/net.plankfall.Plankfall.png \
         share/icons/hicolor/scalable/apps/net.plankfall.Plankfall.svg; do
    [ -e "$prefix/$f" ] || fail "missing $f"
done
grep -qF 'data\-dir' "$prefix/share/man/man6/plankfall.6" || fail "the man page lacks the options"

# Validators print hints and warnings on stdout/stderr even when they exit 0: any output fails.
out=$(desktop-file-validate "$prefix/share/applications/net.plankfall.Plankfall.desktop" 2>&1) \
    || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$prefix/share/metainfo/net.plankfall.Plankfall.metainfo.xml" 2>&1) \
    || fail "appstreamcli: $out"
echo "$out" | grep -Eq '^(W|E|I):' && fail "appstreamcli: $out"

# Mark the installed word table so the game's screen shows where it read its words from.
sed -i 's/"LevelID": "Level"/"LevelID": "Installed-Level"/' "$prefix/share/plankfall/text/en.json"
play() {
    (cd / && env -u PLANKFALL_CONTENT_DIR "$1/bin/plankfall" --headless --data-dir "$work/data" \
        --scene Gameplay --script -) <<'SCRIPT'
frames 2
expect text:UIManager/levelNoText "Installed-Level 1"
SCRIPT
}
play "$prefix" || fail "the installed game did not read its installed content"
mv "$prefix" "$work/moved"
play "$work/moved" || fail "a moved install did not find its content"
"$work/moved/bin/plankfall-levels" --version | grep -q '^plankfall-levels ' || fail "plankfall-levels --version"
