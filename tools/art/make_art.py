#!/usr/bin/env python3
"""Writes every SVG of content/art and the manifest sprites.json.

Usage: tools/art/make_art.py [OUTPUT_DIR]   (default: content/art next to this tool)

The art is generated so that all sprites share one palette, one outline and one lighting
direction (light from the upper left). Edit the drawing modules and run this again; the output is
deterministic, so an unchanged drawing gives byte-identical files.
"""

import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters  # noqa: E402
import icons  # noqa: E402
import menu  # noqa: E402
import store  # noqa: E402
import ui  # noqa: E402
import world  # noqa: E402

COMMENT = (
    "size: the sprite's drawn size at scale 1, in reference pixels of the 1080 x 1920 portrait "
    "layout; each SVG's viewBox has the same size, so SVG user units are reference pixels. "
    "pivot: [x, y] as fractions of the size, x from the left edge, y from the top edge. "
    "slice: optional 9-slice borders [left, top, right, bottom] in SVG user units; corners keep "
    "their size, edges and middle stretch. Top and bottom 0 (plank, ribbon) means only the length "
    "stretches: draw those at their own height, or scale the borders with the height, to keep "
    "the ends round. note: what the picture shows."
)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "art")
    os.makedirs(out, exist_ok=True)
    sprites = (world.all_sprites() + icons.all_sprites() + ui.all_sprites()
               + characters.all_sprites() + menu.all_sprites() + store.all_sprites())
    manifest = {"_comment": COMMENT}
    seen = set()
    for name, svg, pivot, slice_, note in sprites:
        if name in seen:
            raise SystemExit(f"duplicate sprite name {name}")
        seen.add(name)
        file = f"{name}.svg"
        with open(os.path.join(out, file), "w", encoding="utf-8") as f:
            f.write(svg.text())
        entry = {"file": file, "size": [svg.w, svg.h], "pivot": list(pivot)}
        if slice_:
            entry["slice"] = list(slice_)
        entry["note"] = note
        manifest[name] = entry
    # Files of sprites that no longer exist would linger in the folder; remove them.
    for f in os.listdir(out):
        if f.endswith(".svg") and f[:-4] not in seen:
            os.remove(os.path.join(out, f))
    # One sprite a line keeps the manifest easy to read and to diff.
    lines = [f"  {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}" for k, v in manifest.items()]
    with open(os.path.join(out, "sprites.json"), "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")
    print(f"wrote {len(seen)} sprites to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
