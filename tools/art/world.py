"""Sprites of the play field: backgrounds, boards, planks, holes, screws and the power-up props."""

import math
import random

from art_lib import Svg, circle, darker, el, ellipse, group, lighter, mix, path, poly, rrect
from art_lib import arc_path, smooth_path, star_points, wavy_line
from palette import LOCKED_METAL, METALS, OUTLINE, WOODS
from shapes import hammer, padlock, screw_head

# ---- backgrounds -----------------------------------------------------------------------------

BG_W, BG_H = 1080, 1920

BACKGROUNDS = {
    # name: top colour, bottom colour, motif colour, extra decoration
    "sunrise": ("#ffe3bf", "#ff9f7a", "#ffffff", "bokeh"),
    "mint": ("#dcfbe9", "#72cdb8", "#ffffff", "waves"),
    "lavender": ("#efe6ff", "#ad93ee", "#ffffff", "sparkles"),
    "sky": ("#d9f3ff", "#7fbdf2", "#ffffff", "clouds"),
    "lemon": ("#fffbd6", "#ffd25c", "#ffffff", "rays"),
    "rose": ("#ffe6ee", "#f59ab8", "#ffffff", "confetti"),
    "meadow": ("#eafbd2", "#9fd672", "#ffffff", "hills"),
    "dusk": ("#ffd7b0", "#8c6ad0", "#ffffff", "stars"),
}


def _motif_tiles(colour):
    """A faint field of screw heads and dots, turned a little, shared by every background.

    Drawn as plain shapes rather than an SVG pattern: a turned pattern fill makes the renderer
    resample every tile with its slowest filter, which cost more than the rest of the art at
    start-up."""
    tile = 180
    turn = math.radians(-14)
    cos, sin = math.cos(turn), math.sin(turn)
    shapes = []
    # Every tile whose turned square can reach the canvas.
    span = int(math.ceil((BG_W + BG_H) / tile)) + 1
    for row in range(-span, span + 1):
        for col in range(-span, span + 1):
            x0, y0 = col * tile, row * tile
            cx, cy = x0 + tile / 2, y0 + tile / 2
            sx, sy = cx * cos - cy * sin, cx * sin + cy * cos
            if not (-tile <= sx <= BG_W + tile and -tile <= sy <= BG_H + tile):
                continue
            shapes += [
                circle(x0 + 45, y0 + 45, 20, fill="none", stroke=colour, stroke_width=5),
                path(f"M{x0 + 37} {y0 + 45} H{x0 + 53} M{x0 + 45} {y0 + 37} V{y0 + 53}",
                     stroke=colour, stroke_width=5, stroke_linecap="round"),
                circle(x0 + 135, y0 + 135, 7, fill=colour),
                circle(x0 + 135, y0 + 45, 3.5, fill=colour),
                circle(x0 + 45, y0 + 135, 3.5, fill=colour),
            ]
    return group(shapes, transform="rotate(-14)", opacity=0.13)


def background(name):
    top, bottom, motif, extra = BACKGROUNDS[name]
    rng = random.Random(name)
    s = Svg(BG_W, BG_H)
    s.add(el("rect", width=BG_W, height=BG_H, fill=s.lin([(0, top), (1, bottom)])))
    glow = s.rad([(0, "#fff", 0.55), (1, "#fff", 0)])
    s.add(ellipse(540, 560, 760, 620, fill=glow))
    s.add(_motif_tiles(motif))
    soft = s.rad([(0, "#fff", 0.35), (0.7, "#fff", 0.12), (1, "#fff", 0)])
    if extra == "bokeh":
        for _ in range(11):
            r = rng.uniform(60, 190)
            s.add(circle(rng.uniform(0, BG_W), rng.uniform(0, BG_H), r, fill=soft))
    elif extra == "waves":
        for i in range(5):
            y = 300 + i * 360
            d = smooth_path([(-40, y), (270, y - 70), (540, y + 10), (810, y - 60), (1120, y + 20)])
            d += f" L1120 {y + 140} L-40 {y + 140} Z"
            s.add(path(d, fill="#fff", fill_opacity=0.10 + 0.02 * (i % 2)))
    elif extra == "sparkles":
        for _ in range(26):
            x, y, r = rng.uniform(0, BG_W), rng.uniform(0, BG_H), rng.uniform(10, 34)
            pts = []
            for k in range(8):
                rr = r if k % 2 == 0 else r * 0.28
                a = math.radians(-90 + k * 45)
                pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
            s.add(path(poly(pts), fill="#fff", fill_opacity=rng.uniform(0.25, 0.5)))
        for _ in range(6):
            x, y = rng.uniform(0, BG_W), rng.uniform(0, BG_H)
            s.add(circle(x, y, rng.uniform(90, 180), fill=soft))
    elif extra == "clouds":
        for cx, cy, k in [(180, 260, 1.0), (860, 520, 0.8), (300, 1180, 1.2), (900, 1560, 0.9),
                          (120, 1750, 0.7), (720, 980, 0.6)]:
            puffs = [(0, 0, 90), (-85, 25, 62), (85, 22, 70), (-30, -45, 66), (45, -38, 58)]
            cloud = [circle(cx + dx * k, cy + dy * k, r * k, fill="#fff") for dx, dy, r in puffs]
            s.add(group(cloud, opacity=0.45))
    elif extra == "rays":
        # A sunburst from above the top edge.
        cx, cy = 540, -200
        for k in range(18):
            a0 = math.radians(k * 20)
            a1 = a0 + math.radians(9)
            far = 2600
            pts = [(cx, cy), (cx + far * math.cos(a0), cy + far * math.sin(a0)),
                   (cx + far * math.cos(a1), cy + far * math.sin(a1))]
            s.add(path(poly(pts), fill="#fff", fill_opacity=0.16))
    elif extra == "confetti":
        colours = ["#ffffff", "#ffd25c", "#7fd3f5", "#b9f08a"]
        for i in range(44):
            x, y = rng.uniform(0, BG_W), rng.uniform(0, BG_H)
            w, h = rng.uniform(18, 34), rng.uniform(8, 14)
            s.add(rrect(x, y, w, h, h / 2, fill=colours[i % len(colours)],
                        fill_opacity=rng.uniform(0.35, 0.6),
                        transform=f"rotate({rng.uniform(0, 180):.0f} {x:.0f} {y:.0f})"))
    elif extra == "hills":
        for i, (y, op) in enumerate([(1280, 0.16), (1460, 0.2), (1640, 0.24)]):
            pts = [(-40, y + 60 * (i % 2)), (200, y - 90), (520, y + 30), (820, y - 110),
                   (1120, y - 10)]
            d = smooth_path(pts) + f" L1120 {BG_H + 10} L-40 {BG_H + 10} Z"
            s.add(path(d, fill="#fff", fill_opacity=op))
    elif extra == "stars":
        for _ in range(40):
            x, y, r = rng.uniform(0, BG_W), rng.uniform(0, BG_H * 0.7), rng.uniform(5, 16)
            s.add(path(poly(star_points(x, y, r, r * 0.45)), fill="#fff",
                       fill_opacity=rng.uniform(0.4, 0.8)))
        s.add(circle(850, 300, 110, fill="#fff8e0", fill_opacity=0.85))
        s.add(circle(895, 270, 100, fill=top, fill_opacity=0.9))
    shade = s.lin([(0, bottom, 0), (1, darker(bottom, 0.25), 0.45)])
    s.add(el("rect", y=BG_H * 0.65, width=BG_W, height=BG_H * 0.35, fill=shade))
    return s


# ---- board -----------------------------------------------------------------------------------

# The rim is 36 units: the game draws the board at 100 units a world unit and puts its top row of
# holes 0.7 below the board's top edge, so a thicker rim would run into those holes.
BOARD_W, BOARD_H, BOARD_RIM, BOARD_SLICE = 960, 1280, 36, 80


def _bolt(s, cx, cy, r):
    g = s.lin([(0, "#ffffff"), (0.5, "#c4ccd4"), (1, "#6f7a86")], 0.2, 0, 0.8, 1)
    return group([
        circle(cx, cy + 1.5, r, fill="#000", fill_opacity=0.3),
        circle(cx, cy, r, fill=g, stroke="#3f4a56", stroke_width=2.5),
        path(f"M{cx - r * 0.55} {cy + r * 0.25} L{cx + r * 0.55} {cy - r * 0.25}", stroke="#3f4a56",
             stroke_width=2.5, stroke_linecap="round"),
    ])


def board(name):
    rim_l, rim, rim_d, face_l, face, face_d, grain = WOODS[name]
    rng = random.Random("board-" + name)
    W, H, B = BOARD_W, BOARD_H, BOARD_RIM
    s = Svg(W, H)
    s.add(rrect(3, 9, W - 6, H - 12, 60, fill="#000", fill_opacity=0.25))
    s.add(rrect(3, 3, W - 6, H - 12, 60, fill=s.lin([(0, rim_l), (0.5, rim), (1, rim_d)]),
                stroke=OUTLINE, stroke_width=6))
    s.add(rrect(11, 10, W - 22, H - 26, 52, fill="none", stroke="#fff", stroke_opacity=0.3,
                stroke_width=3))
    ix, iy, iw, ih = B, B, W - 2 * B, H - 2 * B - 6
    inner = rrect(ix, iy, iw, ih, 26)
    clip = s.clip(inner)
    face_fill = s.lin([(0, face_l), (0.5, face), (1, face_d)], 0, 0, 0.3, 1)
    s.add(rrect(ix, iy, iw, ih, 26, fill=face_fill))
    items = []
    planks = 6
    ph = ih / planks
    for i in range(planks):
        y0 = iy + i * ph
        for k in range(6):
            y = y0 + ph * (0.12 + 0.16 * k) + rng.uniform(-6, 6)
            items.append(path(wavy_line(rng, ix - 10, ix + iw + 10, y, 5, 9), fill="none",
                              stroke=grain, stroke_opacity=rng.uniform(0.14, 0.3),
                              stroke_width=rng.uniform(1.8, 3.6), stroke_linecap="round"))
        if i % 2 == 0:
            kx, ky = ix + rng.uniform(0.2, 0.8) * iw, y0 + ph * rng.uniform(0.35, 0.65)
            for j, (rx, ry) in enumerate([(26, 9), (16, 5.5), (7, 2.5)]):
                items.append(ellipse(kx, ky, rx, ry, fill=grain if j == 2 else "none",
                                     stroke=grain, stroke_opacity=0.35, fill_opacity=0.4,
                                     stroke_width=2.5))
        if i:
            items.append(path(f"M{ix} {y0} H{ix + iw}", stroke=darker(face_d, 0.4),
                              stroke_opacity=0.55, stroke_width=3.5))
            items.append(path(f"M{ix} {y0 + 3} H{ix + iw}", stroke="#fff", stroke_opacity=0.22,
                              stroke_width=2))
    # The rim casts a soft shadow into the board's face.
    items.append(rrect(ix, iy, iw, ih, 26, fill="none", stroke="#000", stroke_opacity=0.22,
                       stroke_width=18))
    items.append(rrect(ix, iy, iw, ih, 26, fill="none", stroke="#000", stroke_opacity=0.08,
                       stroke_width=40))
    s.add(group(items, clip_path=clip))
    s.add(rrect(ix, iy, iw, ih, 26, fill="none", stroke=darker(rim_d, 0.3), stroke_width=4))
    s.add(path(f"M{ix + 26} {iy + ih + 4} H{ix + iw - 26}", stroke="#fff", stroke_opacity=0.35,
               stroke_width=3, stroke_linecap="round"))
    # Corner bolts sit where the rim is widest, inside the corner slices.
    c = 32
    for x, y in [(c, c), (W - c, c), (c, H - c - 6), (W - c, H - c - 6)]:
        s.add(_bolt(s, x, y, 10))
    return s


# ---- planks ----------------------------------------------------------------------------------

PLANK_W, PLANK_H, PLANK_SLICE = 320, 100, 62


def plank():
    """Neutral light wood capsule; the game tints it. 3-slices horizontally."""
    rng = random.Random("plank")
    W, H = PLANK_W, PLANK_H
    s = Svg(W, H)
    r = (H - 5) / 2
    s.add(rrect(2.5, 2.5, W - 5, H - 5, r, fill="#cfae7e", stroke=OUTLINE, stroke_width=5))
    fh = H - 15
    face = rrect(6, 5, W - 12, fh, fh / 2)
    clip = s.clip(face)
    s.add(rrect(6, 5, W - 12, fh, fh / 2,
                fill=s.lin([(0, "#fff8ea"), (0.55, "#f3e2c2"), (1, "#e6cda2")])))
    grains = []
    for k, y in enumerate([18, 30, 43, 56, 68, 78]):
        grains.append(path(wavy_line(rng, -10, W + 10, y, 2.6, 8), fill="none", stroke="#c49c68",
                           stroke_opacity=0.5 if k % 2 else 0.32, stroke_width=2.6 if k % 2 else 2,
                           stroke_linecap="round"))
    # Short streaks live only in the end caps so that stretching the middle never smears them.
    for x0, y in [(22, 36), (W - 56, 62), (30, 64), (W - 48, 24)]:
        grains.append(path(f"M{x0} {y} q14 -3 28 0", fill="none", stroke="#b88d58",
                           stroke_opacity=0.45, stroke_width=2, stroke_linecap="round"))
    s.add(group(grains, clip_path=clip))
    s.add(path(f"M{r * 0.75} 12 H{W - r * 0.75}", stroke="#fff", stroke_opacity=0.7, stroke_width=4,
               stroke_linecap="round"))
    s.add(rrect(6, 5, W - 12, fh, fh / 2, fill="none", stroke="#a67c48", stroke_opacity=0.35,
                stroke_width=1.5))
    return s


def plank_hole():
    s = Svg(64, 64)
    s.add(circle(32, 32, 27, fill="#fff", fill_opacity=0.5, stroke=OUTLINE, stroke_opacity=0.55,
                 stroke_width=2.5))
    s.add(circle(32, 32, 23.5, fill="none", stroke="#000", stroke_opacity=0.12, stroke_width=2))
    s.add(circle(32, 32.5, 19, fill=s.lin([(0, "#0e0704"), (0.7, "#2e1c10"), (1, "#5a3c25")]),
                 stroke="#2a170b", stroke_width=2))
    s.add(circle(32, 35, 11, fill=s.rad([(0, "#000", 0.7), (1, "#000", 0)])))
    s.add(path(arc_path(32, 32.5, 16, 35, 145), fill="none", stroke="#fff", stroke_opacity=0.22,
               stroke_width=2.2, stroke_linecap="round"))
    return s


# ---- board holes -----------------------------------------------------------------------------


# Radius of a board hole's countersink in the 80-unit hole sprite. The game draws that sprite
# 0.74 world units wide and planks 0.62 wide, so the countersink (with its outline and smoothed
# edge) stays a little within a plank's half width: a plank over a hole hides it whole, its
# rounded end included.
HOLE_R = 30


def _board_hole(s, cx, cy):
    k = HOLE_R / 36
    return [
        circle(cx, cy, HOLE_R,
               fill=s.lin([(0, "#000", 0.42), (0.55, "#000", 0.18), (1, "#fff", 0.4)])),
        circle(cx, cy, HOLE_R, fill="none", stroke="#2b1608", stroke_opacity=0.4, stroke_width=2),
        circle(cx, cy + 1, 25 * k, fill=s.lin([(0, "#050302"), (0.65, "#20130a"), (1, "#4e3320")]),
               stroke="#1c0f06", stroke_width=2),
        circle(cx, cy + 4 * k, 15 * k, fill=s.rad([(0, "#000", 0.75), (1, "#000", 0)])),
        path(arc_path(cx, cy + 1, 21 * k, 40, 140), fill="none", stroke="#fff", stroke_opacity=0.2,
             stroke_width=2.2, stroke_linecap="round"),
        path(arc_path(cx, cy, HOLE_R - 2, 30, 150), fill="none", stroke="#fff", stroke_opacity=0.45,
             stroke_width=2.2, stroke_linecap="round"),
    ]


def hole():
    s = Svg(80, 80)
    s.add(*_board_hole(s, 40, 40))
    return s


def hole_available():
    s = Svg(100, 100)
    s.add(circle(50, 50, 49, fill=s.rad([(0.6, "#fff27a", 0), (0.78, "#fff27a", 0.9),
                                          (1, "#ffd23a", 0)])))
    s.add(*_board_hole(s, 50, 50))
    s.add(circle(50, 50, HOLE_R + 2.5, fill="none", stroke="#fffbd0", stroke_width=3.5))
    return s


# ---- screws ----------------------------------------------------------------------------------

HEAD = 88
# Radius of the head in its 88-unit sprite. The game draws the sprite 0.72 world units wide over
# planks 0.62 wide: a head of 64 units (0.52 wide) leaves the plank's wood and rounded end showing
# around a seated screw, and still covers the plank hole and the board hole's well.
HEAD_R = 32


def screw(metal):
    s = Svg(HEAD, HEAD)
    s.add(screw_head(s, 44, 43, HEAD_R, metal))
    return s


def screw_thread(metal):
    """Side view of the shank and its thread, hung under the head while the screw is lifted."""
    light, mid, dark, line = metal
    W, H = 40, 124
    s = Svg(W, H)
    cyl = s.lin([(0, dark), (0.3, light), (0.6, mid), (1, darker(dark, 0.2))], 0, 0, 1, 0)
    ridge = s.lin([(0, mix(dark, mid, 0.3)), (0.3, lighter(light, 0.2)), (0.65, mid), (1, dark)],
                  0, 0, 1, 0)
    shank = f"M11 0 H29 V92 L20 120 L11 92 Z"
    s.add(path(shank, fill=cyl, stroke=line, stroke_width=3, stroke_linejoin="round"))
    for y in range(8, 98, 12):
        half = 15 if y < 86 else 11
        d = poly([(20 - half, y + 5), (20 + half, y - 1), (20 + half, y + 3.5),
                  (20 - half, y + 9.5)])
        s.add(path(d, fill=ridge, stroke=line, stroke_width=2.2, stroke_linejoin="round"))
    s.add(rrect(11, 0, 18, 6, 2, fill=darker(dark, 0.3), fill_opacity=0.6))
    return s


def screw_shadow():
    s = Svg(100, 100)
    # Just past the rim of the head it lies under, at the sizes the game draws the two.
    r = 48 * HEAD_R / 40
    s.add(circle(50, 50, r, fill=s.rad([(0, "#000", 0.5), (0.55, "#000", 0.32), (1, "#000", 0)])))
    return s


def lock_badge():
    s = Svg(56, 64)
    s.add(padlock(s, 28, 35, 40))
    return s


def screw_locked():
    s = Svg(HEAD, HEAD)
    k = HEAD_R / 40
    s.add(screw_head(s, 44, 43, HEAD_R, LOCKED_METAL))
    s.add(circle(44, 43, 27 * k, fill="#000", fill_opacity=0.18))
    s.add(padlock(s, 44, 43 + 4 * k, 34 * k))
    return s


def hole_cover():
    """Plate over the locked extra hole, with a padlock and four rivets."""
    s = Svg(128, 128)
    plate = s.lin([(0, "#dfe8f1"), (0.5, "#a9b8c8"), (1, "#73849a")], 0, 0, 0.4, 1)
    s.add(rrect(8, 10, 112, 112, 24, fill="#000", fill_opacity=0.28))
    s.add(rrect(8, 6, 112, 112, 24, fill=plate, stroke="#2f3a48", stroke_width=5))
    s.add(rrect(17, 15, 94, 94, 16, fill="none", stroke="#fff", stroke_opacity=0.45,
                stroke_width=2.5))
    for x, y in [(26, 24), (102, 24), (26, 100), (102, 100)]:
        s.add(_bolt(s, x, y, 7))
    s.add(padlock(s, 64, 70, 44))
    return s


def key():
    s = Svg(128, 64)
    gold = s.lin([(0, "#fff3a6"), (0.5, "#f7c23c"), (1, "#c07d0c")], 0, 0, 0, 1)
    d_bow = (f"M58 32 A24 24 0 1 1 10 32 A24 24 0 1 1 58 32 Z M43 32 A9 9 0 1 0 25 32 "
             f"A9 9 0 1 0 43 32 Z")
    s.add(rrect(50, 25, 70, 14, 5, fill=gold, stroke=OUTLINE, stroke_width=5))
    s.add(path("M92 36 V52 H102 V36 M106 36 V47 H116 V36", fill=gold, stroke=OUTLINE,
               stroke_width=5, stroke_linejoin="round"))
    s.add(path(d_bow, fill=gold, stroke=OUTLINE, stroke_width=5, fill_rule="evenodd"))
    s.add(path(arc_path(34, 32, 17, 200, 290), fill="none", stroke="#fff", stroke_opacity=0.7,
               stroke_width=4, stroke_linecap="round"))
    s.add(path("M62 29 H112", stroke="#fff", stroke_opacity=0.6, stroke_width=3,
               stroke_linecap="round"))
    return s


def hammer_sprite():
    s = Svg(200, 300)
    s.add(hammer(s, 100, 4))
    return s


def lightning():
    """The electric strike: a glowing bolt whose lower tip is the strike point."""
    W, H = 240, 720
    s = Svg(W, H)
    pts = [(150, 0), (62, 300), (126, 292), (56, 520), (116, 512), (92, 720), (196, 440),
           (134, 448), (188, 250), (128, 258), (206, 0)]
    d = poly(pts)
    branches = ["M84 222 L28 300 L46 304 L4 380", "M150 470 L214 540 L198 548 L236 620"]
    for w, op in [(46, 0.16), (26, 0.3)]:
        s.add(path(d, fill="none", stroke="#8fe6ff", stroke_opacity=op, stroke_width=w,
                   stroke_linejoin="round"))
        for b in branches:
            s.add(path(b, fill="none", stroke="#8fe6ff", stroke_opacity=op, stroke_width=w * 0.45,
                       stroke_linejoin="round", stroke_linecap="round"))
    for b in branches:
        s.add(path(b, fill="none", stroke="#fffbe6", stroke_width=5, stroke_linejoin="round",
                   stroke_linecap="round"))
    s.add(path(d, fill=s.lin([(0, "#ffffff"), (0.6, "#fff8c4"), (1, "#ffe45c")]), stroke="#ffd21f",
               stroke_width=6, stroke_linejoin="round"))
    s.add(path(poly([(170, 10), (100, 280), (122, 278), (190, 20)]), fill="#fff", fill_opacity=0.9))
    return s


def all_sprites():
    out = []
    for name in BACKGROUNDS:
        out.append((f"bg_{name}", background(name), (0.5, 0.5), None,
                    f"full-screen background, soft {name} gradient with faint shapes"))
    for name in WOODS:
        out.append((f"board_{name}", board(name), (0.5, 0.5), [BOARD_SLICE] * 4,
                    f"{name} board with grain, seams, a raised rim and corner bolts; 9-slice"))
    out.append(("plank", plank(), (0.5, 0.5), [PLANK_SLICE, 0, PLANK_SLICE, 0],
                "light neutral plank for tinting; rounded ends, outline, grain; stretch the middle"
                ))
    out.append(("plank_hole", plank_hole(), (0.5, 0.5), None,
                "dark round hole with a lighter ring, drawn over a plank at each plank hole"))
    out.append(("hole", hole(), (0.5, 0.5), None, "board hole: countersink and a dark well"))
    out.append(("hole_available", hole_available(), (0.5, 0.5), None,
                "board hole with a warm glow, for a hole that accepts the lifted screw"))
    for skin, metal in METALS.items():
        out.append((f"screw_{skin}", screw(metal), (0.5, 0.5), None,
                    f"{skin} screw head seen from above, cross slot"))
    for skin, metal in METALS.items():
        out.append((f"screw_thread_{skin}", screw_thread(metal), (0.5, 0.0), None,
                    f"{skin} shank with thread, hangs from the head's centre while lifted"))
    out.append(("screw_shadow", screw_shadow(), (0.5, 0.5), None,
                "soft round shadow under a screw; offset and widen it while lifted"))
    out.append(("screw_locked", screw_locked(), (0.5, 0.5), None,
                "head picture of a locked screw: grey head with a padlock"))
    out.append(("lock_badge", lock_badge(), (0.5, 0.5), None, "small gold padlock badge"))
    out.append(("hole_cover", hole_cover(), (0.5, 0.5), None,
                "steel plate with a padlock over the locked extra hole"))
    out.append(("key", key(), (0.25, 0.5), None, "gold key that flies to a locked screw"))
    out.append(("hammer", hammer_sprite(), (0.5, 0.85), None,
                "hammer of the hammer power-up, upright; pivot at the grip for the swing"))
    out.append(("lightning", lightning(), (0.38, 1.0), None,
                "glowing lightning bolt of the electric strike; pivot at its lower tip"))
    return out
