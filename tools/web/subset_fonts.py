#!/usr/bin/env python3
"""Subsets the game's fonts to the characters its content can show, for the web build.

    subset_fonts.py CONTENT_DIR OUT_DIR FONT...

Every string in the content's JSON files (the word tables in every language, names, labels),
every character beyond ASCII in the C++ sources given with --sources (texts the code writes
itself, such as a separator dot) and printable ASCII make the character set. Each FONT (an installed path such as
/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf) is written under OUT_DIR at the same path
below /usr/share/fonts, so the game finds it where it looks on a desktop. A collection
(.ttc) keeps its faces in their order up to the last one the game opens (--faces N), so the
face numbers the game asks for stay valid.
"""

import argparse
import json
import logging
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def content_characters(content_dir):
    chars = set(chr(c) for c in range(0x20, 0x7F))

    def walk(value):
        if isinstance(value, str):
            chars.update(value)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, dict):
            for k, v in value.items():
                walk(k)
                walk(v)

    for path in sorted(pathlib.Path(content_dir).rglob("*.json")):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f))
    return chars


def source_characters(folders):
    chars = set()
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in (".cpp", ".hpp"):
                chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
    return chars


def subset_font(font, unicodes):
    options = subset.Options()
    options.layout_features = ["*"]  # shaping (HarfBuzz) needs the layout tables
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = False  # drawn at many sizes on high-density screens
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("content_dir")
    parser.add_argument("out_dir")
    parser.add_argument("fonts", nargs="+")
    parser.add_argument("--sources", nargs="*", default=[],
                        help="source folders whose non-ASCII characters the code may draw")
    parser.add_argument("--faces", type=int, default=3,
                        help="faces of a collection to keep (the game opens 0..N-1)")
    args = parser.parse_args()
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # "table not subset" chatter

    chars = content_characters(args.content_dir) | source_characters(args.sources)
    unicodes = sorted(ord(c) for c in chars)
    before = after = 0
    for name in args.fonts:
        src = pathlib.Path(name)
        if not src.is_file():
            print(f"subset_fonts: {src}: no such font (scripts/setup installs the font packages)",
                  file=sys.stderr)
            return 1
        rel = src.resolve().relative_to("/usr/share/fonts") if src.is_absolute() else src
        dst = pathlib.Path(args.out_dir) / rel
        dst.parent.mkdir(parents=True, exist_ok=True)
        if src.suffix.lower() == ".ttc":
            collection = TTCollection(str(src))
            collection.fonts = collection.fonts[: args.faces]
            for face in collection.fonts:
                subset_font(face, unicodes)
            collection.save(str(dst))
        else:
            font = TTFont(str(src))
            subset_font(font, unicodes)
            font.save(str(dst))
        before += src.stat().st_size
        after += dst.stat().st_size
    print(f"subset_fonts: {len(args.fonts)} fonts, {len(unicodes)} characters, "
          f"{before / 1e6:.1f} MB -> {after / 1e6:.1f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
