#!/usr/bin/env python3
"""Writes the desktop icon: a rounded wooden tile with a tilted plank held by one golden screw,
drawn with the same palette, outline and light as the game's art.

Usage: tools/art/make_app_icon.py OUTPUT.svg

The output is deterministic; the build renders it to the hicolor PNG sizes.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art_lib import Svg, circle, group, rrect  # noqa: E402
from palette import METALS, OUTLINE, WOODS  # noqa: E402
from shapes import screw_head, shine  # noqa: E402

S = 256


def app_icon():
    s = Svg(S, S)
    light, mid, dark = WOODS["oak"][:3]
    board = s.lin([(0, light), (0.55, mid), (1, dark)], 0.1, 0, 0.9, 1)
    s.add(rrect(8, 8, S - 16, S - 16, 44, fill=board, stroke=OUTLINE, stroke_width=10))
    s.add(rrect(22, 20, S - 44, 18, 9, fill="#fff", fill_opacity=0.28))
    plank_face = s.lin([(0, "#fff8ea"), (0.55, "#f3e2c2"), (1, "#e6cda2")])
    plank = group(
        [
            rrect(-96, -34, 192, 68, 34, fill="#cfae7e", stroke=OUTLINE, stroke_width=9),
            rrect(-88, -28, 176, 46, 23, fill=plank_face),
            rrect(-70, -22, 140, 7, 3.5, fill="#fff", fill_opacity=0.7),
        ],
        transform="translate(136 150) rotate(-28)",
    )
    s.add(plank)
    # The plank swings on the screw at its upper end; a free hole waits at the lower left.
    s.add(circle(204, 206, 17, fill="#3b2414", stroke=OUTLINE, stroke_width=6))
    s.add(screw_head(s, 196, 116, 34, METALS["gold"], slot_angle=18))
    s.add(shine(226, 70, 16))
    return s


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_app_icon.py OUTPUT.svg")
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(app_icon().text())


if __name__ == "__main__":
    main()
