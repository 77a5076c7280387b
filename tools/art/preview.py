#!/usr/bin/env python3
"""Builds review images of the art: a contact sheet of every sprite and two mock screens (a
gameplay screen and the completion panel), composed the way the game draws them: 9-sliced
boards, panels and buttons, multiply-tinted planks and confetti.

Usage: tools/art/preview.py [ART_DIR] [OUT_DIR]
ART_DIR defaults to content/art; OUT_DIR defaults to /tmp/plankfall-art-preview. Writes SVGs and,
when rsvg-convert is installed (Debian package librsvg2-bin), PNGs next to them. Only for people
looking at the art; the game does not use this.
"""

import json
import math
import os
import re
import shutil
import subprocess
import sys
import zlib

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))


class Composer:
    def __init__(self, art_dir, w, h):
        self.art_dir = art_dir
        self.w, self.h = w, h
        with open(os.path.join(art_dir, "sprites.json"), encoding="utf-8") as f:
            self.sprites = {k: v for k, v in json.load(f).items() if not k.startswith("_")}
        self.defs = []
        self.body = []
        self.n = 0
        self.cache = {}

    def _load(self, name):
        if name not in self.cache:
            file = os.path.join(self.art_dir, self.sprites[name]["file"])
            with open(file, encoding="utf-8") as f:
                text = f.read()
            m = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S)
            self.cache[name] = m.group(1)
        self.n += 1
        prefix = f"u{self.n}_"
        inner = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', self.cache[name])
        return re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", inner)

    def _tint(self, rgb):
        self.n += 1
        fid = f"t{self.n}"
        r, g, b = rgb
        self.defs.append(
            f'<filter id="{fid}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
            f'values="{r} 0 0 0 0 0 {g} 0 0 0 0 0 {b} 0 0 0 0 0 1 0"/></filter>'
        )
        return f"url(#{fid})"

    def size(self, name):
        return self.sprites[name]["size"]

    def sprite(self, name, cx, cy, w=None, h=None, angle=0, tint=None, opacity=1, use_pivot=True,
               sliced=True):
        """Draw a sprite with its pivot at (cx, cy); width and height default to its size."""
        e = self.sprites[name]
        sw, sh = e["size"]
        w = w or sw
        h = h or (w * sh / sw if w != sw else sh)
        px, py = e["pivot"] if use_pivot else (0.5, 0.5)
        x, y = cx - px * w, cy - py * h
        if "slice" in e and sliced:
            content = self._nine(name, x, y, w, h)
        else:
            content = (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="0 0 {sw} {sh}" '
                       f'preserveAspectRatio="none">{self._load(name)}</svg>')
        attrs = []
        if angle:
            attrs.append(f'transform="rotate({angle} {cx} {cy})"')
        if tint:
            attrs.append(f'filter="{self._tint(tint)}"')
        if opacity != 1:
            attrs.append(f'opacity="{opacity}"')
        self.body.append(f"<g {' '.join(attrs)}>{content}</g>")

    def _nine(self, name, x, y, w, h):
        e = self.sprites[name]
        sw, sh = e["size"]
        left, top, right, bottom = e["slice"]
        # A direction whose two borders are 0 scales as a whole; the other direction's borders
        # then scale with it (a plank drawn thinner keeps round ends).
        kx, ky = [0, left, sw - right, sw], [0, top, sh - bottom, sh]
        bx = [left, right]
        by = [top, bottom]
        if left == right == 0:
            kx, bx = [0, sw], None
            by = [v * w / sw for v in by]
        if top == bottom == 0:
            ky, by = [0, sh], None
            if bx:
                bx = [v * h / sh for v in bx]
        # Borders larger than the drawn size shrink together, as a sliced image does.
        if bx and sum(bx) > w:
            bx = [v * w / sum(bx) for v in bx]
        if by and sum(by) > h:
            by = [v * h / sum(by) for v in by]
        dx = [x, x + bx[0], x + w - bx[1], x + w] if bx else [x, x + w]
        dy = [y, y + by[0], y + h - by[1], y + h] if by else [y, y + h]
        out = []
        for i in range(len(kx) - 1):
            for j in range(len(ky) - 1):
                sx0, sx1, sy0, sy1 = kx[i], kx[i + 1], ky[j], ky[j + 1]
                if sx1 <= sx0 or sy1 <= sy0:
                    continue
                out.append(
                    f'<svg x="{dx[i]}" y="{dy[j]}" width="{dx[i + 1] - dx[i]}" '
                    f'height="{dy[j + 1] - dy[j]}" viewBox="{sx0} {sy0} {sx1 - sx0} {sy1 - sy0}" '
                    f'preserveAspectRatio="none">{self._load(name)}</svg>'
                )
        return "".join(out)

    def text(self, x, y, s, size=48, fill="#fff", anchor="middle", stroke="#4a2e1c"):
        self.body.append(
            f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-weight="bold" '
            f'font-size="{size}" '
            f'text-anchor="{anchor}" fill="{fill}" stroke="{stroke}" stroke-width="{size * 0.16}" '
            f'paint-order="stroke" stroke-linejoin="round">{s}</text>'
        )

    def raw(self, s):
        self.body.append(s)

    def write(self, path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                    f'viewBox="0 0 {self.w} {self.h}"><defs>{"".join(self.defs)}</defs>'
                    + "".join(self.body) + "</svg>\n")


TINTS = {"red": (1.0, 0.45, 0.4), "blue": (0.45, 0.7, 1.0), "yellow": (1.0, 0.85, 0.35),
         "green": (0.55, 0.9, 0.45), "purple": (0.75, 0.55, 1.0)}


def contact_sheet(art, out):
    names = [n for n in Composer(art, 1, 1).sprites]
    cols, cell = 8, 240
    rows = math.ceil(len(names) / cols)
    c = Composer(art, cols * cell, rows * cell)
    c.raw(f'<rect width="{c.w}" height="{c.h}" fill="#8d8f99"/>')
    for i, name in enumerate(names):
        x, y = (i % cols) * cell, (i // cols) * cell
        shade = "#9fa1ab" if (i + i // cols) % 2 else "#b3b5be"
        c.raw(f'<rect x="{x}" y="{y}" width="{cell}" height="{cell}" fill="{shade}"/>')
        w, h = c.size(name)
        k = min(1.0, (cell - 40) / max(w, h))
        c.sprite(name, x + cell / 2, y + (cell - 24) / 2, w * k, h * k, use_pivot=False,
                 sliced=False)
        c.text(x + cell / 2, y + cell - 8, name, size=17, stroke="#333")
    c.write(os.path.join(out, "contact_sheet.svg"))


def gameplay(art, out, bg="bg_sunrise", board="board_oak", skin="silver"):
    c = Composer(art, 1080, 1920)
    c.sprite(bg, 540, 960)
    # HUD.
    c.sprite("button_round_blue", 100, 120, 120, 120)
    c.sprite("icon_pause", 100, 116, 84, 84)
    c.text(540, 118, "Level 12", size=64)
    for k, name in enumerate(["dot_filled", "dot_empty"]):
        c.sprite(name, 510 + k * 60, 180, 44, 44)
    c.sprite("hud_pill", 870, 90, 260, 72)
    c.sprite("ticket_silver", 770, 90, 80, 80)
    c.text(880, 108, "12", size=44)
    c.sprite("button_round_green", 975, 90, 60, 60)
    c.sprite("icon_plus", 975, 88, 40, 40)
    c.sprite("hud_pill", 870, 180, 260, 72)
    c.sprite("ticket_blue", 770, 180, 80, 80)
    c.text(880, 198, "3", size=44)
    c.sprite("button_round_green", 975, 180, 60, 60)
    c.sprite("icon_plus", 975, 178, 40, 40)
    c.sprite("hud_pill", 540, 262, 250, 72)
    c.sprite("icon_timer", 450, 256, 76, 76)
    c.text(570, 280, "01:24", size=44)
    # Board and holes.
    c.sprite(board, 540, 960, 940, 1180)
    cols, rows, pitch = 5, 6, 160
    x0, y0 = 540 - (cols - 1) * pitch / 2, 560
    holes = [(x0 + i * pitch, y0 + j * pitch) for j in range(rows) for i in range(cols)]
    for p in holes:
        c.sprite("hole", *p)

    def H(i, j):
        return (x0 + i * pitch, y0 + j * pitch)

    # Three planks over each other: (from hole, to hole, colour).
    planks = [((0, 1), (3, 1), "red"), ((1, 0), (1, 3), "blue"), ((0, 3), (3, 0), "yellow"),
              ((3, 4), (4, 5), "green"), ((0, 4), (2, 4), "purple")]
    pinned = set()
    for a, b, col in planks:
        (ax, ay), (bx, by) = H(*a), H(*b)
        length = math.dist((ax, ay), (bx, by)) + 100
        angle = math.degrees(math.atan2(by - ay, bx - ax))
        c.sprite("plank", (ax + bx) / 2, (ay + by) / 2, length, 100, angle=angle, tint=TINTS[col])
        for p in (H(*a), H(*b)):
            c.sprite("plank_hole", *p)
        pinned |= {a, b}
    lifted = (3, 1)
    for j in range(rows):
        for i in range(cols):
            p = H(i, j)
            if (i, j) in pinned and (i, j) != lifted:
                c.sprite("screw_shadow", p[0] + 4, p[1] + 6, 90, 90, opacity=0.7)
                c.sprite(f"screw_{skin}", *p)
    for p in [H(4, 0), H(2, 5), H(4, 2)]:
        c.sprite("hole_available", *p)
    c.sprite("hole_cover", *H(2, 2))
    c.sprite("screw_shadow", H(0, 5)[0] + 4, H(0, 5)[1] + 6, 90, 90, opacity=0.7)
    c.sprite("screw_locked", *H(0, 5))
    c.sprite("key", H(1, 5)[0] + 10, H(1, 5)[1] + 60, angle=-20)
    # The lifted screw: wider shadow, thread below the raised head.
    lx, ly = H(*lifted)
    c.sprite("screw_shadow", lx + 14, ly + 24, 110, 110, opacity=0.55)
    c.sprite(f"screw_thread_{skin}", lx, ly - 46)
    c.sprite(f"screw_{skin}", lx, ly - 46, 96, 96)
    # Power-up bar.
    for k, (icon, colour) in enumerate([("icon_hammer", "orange"), ("icon_screw_remove", "orange"),
                                        ("icon_undo", "orange"), ("icon_restart", "grey")]):
        x = 540 + (k - 1.5) * 220
        c.sprite(f"button_{colour}", x, 1720, 170, 170)
        c.sprite(icon, x, 1708, 120, 120)
        c.sprite("ticket_blue" if icon == "icon_screw_remove" else "ticket_silver", x + 66, 1790,
                 70, 70)
    c.write(os.path.join(out, "gameplay.svg"))


def completion(art, out, skin="gold"):
    import random

    c = Composer(art, 1080, 1920)
    c.sprite("bg_lavender", 540, 960)
    c.raw('<rect width="1080" height="1920" fill="#1b1030" opacity="0.55"/>')
    rng = random.Random(3)
    for _ in range(40):
        name = "confetti" if rng.random() < 0.7 else "confetti_curl"
        c.sprite(name, rng.uniform(40, 1040), rng.uniform(80, 900), angle=rng.uniform(0, 360),
                 tint=list(TINTS.values())[rng.randrange(5)])
    for k in range(3):
        c.sprite("icon_star", 360 + k * 180, 380 - (40 if k == 1 else 0), 170 if k == 1 else 140)
    c.sprite("panel", 540, 1060, 900, 1060)
    c.sprite("panel_ribbon", 540, 560, 760, 150)
    c.text(540, 582, "COMPLETE!", size=64)
    c.sprite("button_round_red", 935, 620, 110)
    c.sprite("icon_close", 935, 616, 70)
    c.sprite(f"mascot_{skin}", 540, 1080, 300)
    c.sprite("panel_inset", 540, 1190, 700, 130)
    c.sprite("icon_timer", 330, 1190, 90, 90)
    c.text(560, 1212, "Time 00:41", size=52, fill="#7a4a22", stroke="#fff6e3")
    c.sprite("button_green", 540, 1380, 520, 150)
    c.text(540, 1402, "Continue", size=60)
    c.sprite("button_blue", 400, 1530, 240, 120)
    c.sprite("icon_video_ad", 400, 1526, 80, 80)
    c.sprite("button_red", 680, 1530, 240, 120)
    c.sprite("icon_home", 680, 1526, 80, 80)
    c.sprite("chest_closed", 200, 1760, 200)
    c.sprite("bar_bg", 600, 1760, 560, 60)
    c.sprite("bar_fill", 326, 1760, 380, 52)
    c.text(600, 1780, "3/5", size=44)
    c.write(os.path.join(out, "completion.svg"))


def chest_and_tick(art, out):
    c = Composer(art, 1080, 1920)
    c.sprite("bg_sky", 540, 960)
    c.raw('<rect width="1080" height="1920" fill="#0b1830" opacity="0.55"/>')
    c.sprite("panel", 540, 900, 860, 900)
    c.sprite("panel_ribbon", 540, 470, 700, 140)
    c.text(540, 492, "CHEST", size=60)
    c.sprite("chest_open", 540, 800, 420)
    c.sprite("panel_inset", 540, 1080, 520, 150)
    c.sprite("icon_golden_screw", 440, 1080, 110)
    c.text(600, 1102, "x 50", size=60, fill="#7a4a22", stroke="#fff6e3")
    c.sprite("button_orange", 540, 1260, 460, 140)
    c.text(540, 1282, "Claim", size=58)
    c.sprite("badge_tick", 540, 1620, 240)
    c.write(os.path.join(out, "chest.svg"))


def read_png_alpha(path):
    """Alpha channel rows of an 8-bit RGBA PNG as written by rsvg-convert."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            if body[8] != 8 or body[9] != 6:
                raise ValueError(f"{path}: not 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride, bpp = w * 4, 4
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        ft, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if ft == 1:
                line[x] = (line[x] + a) & 255
            elif ft == 2:
                line[x] = (line[x] + b) & 255
            elif ft == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif ft == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line[3::4])
        prev = line
    return rows


def check_edges(art, out):
    """Warn about free-standing sprites whose drawing touches the edge of their viewBox, which
    means a part of it is cut off. Sliced and full-screen sprites fill their box on purpose."""
    with open(os.path.join(art, "sprites.json"), encoding="utf-8") as f:
        sprites = {k: v for k, v in json.load(f).items() if not k.startswith("_")}
    cut = []
    for name, e in sprites.items():
        # The thread joins the head at its top edge; the bolt comes down from the sky.
        if "slice" in e or name.startswith(("bg_", "screw_thread_")) or name == "lightning":
            continue
        png = os.path.join(out, "edges.png")
        subprocess.run(["rsvg-convert", os.path.join(art, e["file"]), "-o", png], check=True)
        rows = read_png_alpha(png)
        edge = max(max(rows[0]), max(rows[-1]), max(r[0] for r in rows), max(r[-1] for r in rows))
        if edge > 8:
            cut.append(name)
        os.remove(png)
    for name in cut:
        print(f"warning: {name} touches the edge of its viewBox")
    return cut


def main():
    art = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content", "art")
    out = sys.argv[2] if len(sys.argv) > 2 else "/tmp/plankfall-art-preview"
    os.makedirs(out, exist_ok=True)
    contact_sheet(art, out)
    gameplay(art, out)
    gameplay(art, out, bg="bg_mint", board="board_walnut", skin="gold")
    os.replace(os.path.join(out, "gameplay.svg"), os.path.join(out, "gameplay_walnut.svg"))
    gameplay(art, out)
    completion(art, out)
    chest_and_tick(art, out)
    if shutil.which("rsvg-convert"):
        for f in sorted(os.listdir(out)):
            if f.endswith(".svg"):
                subprocess.run(["rsvg-convert", os.path.join(out, f), "-o",
                                os.path.join(out, f[:-4] + ".png")], check=True)
        check_edges(art, out)
    print(f"previews in {out}")


if __name__ == "__main__":
    main()
