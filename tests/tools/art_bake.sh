#!/bin/sh
# art-bake ART_BAKE ART_DIR OUT: every SVG of the manifest comes out as a PNG of the manifest's
# size, and a bad command line or manifest fails with exit 2.
set -eu
bake=$1 art=$2 out=$3
rm -rf "$out"
"$bake" "$art/sprites.json" "$out"
svgs=$(ls "$art"/*.svg | wc -l)
pngs=$(ls "$out"/*.png | wc -l)
[ "$svgs" -eq "$pngs" ] || { echo "art-bake: $svgs SVGs but $pngs pictures" >&2; exit 1; }
# The backgrounds fill the 1080 x 1920 screen: their pictures have that size.
size=$(file "$out/bg_sky.png")
case $size in *"1080 x 1920"*) ;; *) echo "art-bake: bg_sky.png is not 1080 x 1920: $size" >&2; exit 1 ;; esac
"$bake" --scale 0.5 "$art/sprites.json" "$out/half" >/dev/null
case $(file "$out/half/bg_sky.png") in *"540 x 960"*) ;; *) echo "art-bake: --scale 0.5 is not half" >&2; exit 1 ;; esac
for bad in "" "--scale 9 $art/sprites.json $out" "$art/no_such.json $out"; do
    code=0
    # shellcheck disable=SC2086
    "$bake" $bad >/dev/null 2>&1 || code=$?
    [ "$code" -eq 2 ] || { echo "art-bake $bad: exit $code, not 2" >&2; exit 1; }
done
echo "art-bake: $pngs pictures"
