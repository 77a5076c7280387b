"""Interface pieces: panels, buttons, bars, dots, the level chest, confetti and the win badge."""

import math
import random

from art_lib import Svg, circle, darker, ellipse, group, path, poly, rrect
from art_lib import arc_path, rounded_poly
from palette import BUTTONS, CREAM, OUTLINE
from shapes import shine, stroke_glyph


def panel():
    s = Svg(256, 256)
    s.add(rrect(4, 12, 248, 240, 52, fill="#000", fill_opacity=0.22))
    s.add(rrect(4, 4, 248, 240, 52, fill=s.lin([(0, "#ffc56a"), (1, "#e07a26")]), stroke=OUTLINE,
                stroke_width=6))
    s.add(rrect(10, 9, 236, 230, 46, fill="none", stroke="#fff", stroke_opacity=0.45,
                stroke_width=3))
    s.add(rrect(22, 22, 212, 204, 34, fill=s.lin([(0, CREAM), (1, "#fbe7c4")]),
                stroke=darker("#e07a26", 0.35), stroke_width=4))
    s.add(rrect(26, 26, 204, 14, 7, fill="#000", fill_opacity=0.06))
    return s


def panel_inset():
    s = Svg(128, 128)
    s.add(rrect(2, 2, 124, 124, 26, fill=s.lin([(0, "#ecd0a6"), (1, "#f6e3c4")]),
                stroke="#c59a66", stroke_width=3))
    s.add(rrect(6, 5, 116, 12, 6, fill="#000", fill_opacity=0.07))
    s.add(path("M26 124 H102", stroke="#fff", stroke_opacity=0.6, stroke_width=3,
               stroke_linecap="round"))
    return s


def panel_ribbon():
    """Title ribbon; 3-slices horizontally, the folded tails stay at both ends."""
    W, H = 480, 120
    s = Svg(W, H)
    tail = s.lin([(0, "#d13c2c"), (1, "#8e1d14")])
    band = s.lin([(0, "#ff8a6a"), (0.5, "#f0503c"), (1, "#c8321f")])
    tails = ["M70 38 H6 L32 72 L6 106 H86 Z",
             f"M{W - 70} 38 H{W - 6} L{W - 32} 72 L{W - 6} 106 H{W - 86} Z"]
    for d in tails:
        s.add(path(d, fill=tail, stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
    s.add(path("M56 94 L86 106 L86 88 Z", fill="#5e140e"))
    s.add(path(f"M{W - 56} 94 L{W - 86} 106 L{W - 86} 88 Z", fill="#5e140e"))
    s.add(rrect(50, 10, W - 100, 84, 16, fill=band, stroke=OUTLINE, stroke_width=6))
    s.add(rrect(64, 18, W - 128, 12, 6, fill="#fff", fill_opacity=0.4))
    s.add(path(f"M66 84 H{W - 66}", stroke="#000", stroke_opacity=0.12, stroke_width=6,
               stroke_linecap="round"))
    return s


def hud_pill():
    s = Svg(200, 72)
    s.add(rrect(3, 3, 194, 66, 33, fill="#3a1f0e", fill_opacity=0.5, stroke="#fff",
                stroke_opacity=0.4, stroke_width=3))
    s.add(rrect(10, 8, 180, 10, 5, fill="#fff", fill_opacity=0.12))
    return s


def button(colour):
    light, face, lip, line = BUTTONS[colour]
    W, H, R = 240, 120, 44
    s = Svg(W, H)
    s.add(rrect(3, 3, W - 6, H - 6, R, fill=line))
    s.add(rrect(6, 6, W - 12, H - 14, R - 4, fill=lip))
    s.add(rrect(6, 6, W - 12, H - 24, R - 4, fill=s.lin([(0, light), (0.55, face), (1, face)])))
    s.add(rrect(20, 12, W - 40, 30, 15, fill="#fff", fill_opacity=0.35))
    s.add(circle(28, 28, 5, fill="#fff", fill_opacity=0.7))
    return s


def button_round(colour):
    light, face, lip, line = BUTTONS[colour]
    s = Svg(128, 128)
    s.add(circle(64, 64, 61, fill=line))
    s.add(circle(64, 64, 57, fill=lip))
    s.add(circle(64, 58, 52, fill=s.lin([(0, light), (0.6, face), (1, face)])))
    s.add(ellipse(64, 30, 34, 15, fill="#fff", fill_opacity=0.35))
    s.add(circle(36, 38, 5, fill="#fff", fill_opacity=0.7))
    return s


def bar_bg():
    s = Svg(240, 48)
    s.add(rrect(2, 2, 236, 44, 22, fill="#4a2a14", fill_opacity=0.75, stroke=OUTLINE,
                stroke_width=4))
    s.add(rrect(8, 6, 224, 10, 5, fill="#000", fill_opacity=0.25))
    s.add(path("M24 43 H216", stroke="#fff", stroke_opacity=0.25, stroke_width=2,
               stroke_linecap="round"))
    return s


def bar_fill():
    s = Svg(240, 48)
    s.add(rrect(2, 2, 236, 44, 22, fill="#3a8c22"))
    s.add(rrect(2, 2, 236, 38, 19, fill=s.lin([(0, "#d6ff7a"), (0.6, "#7fd63a"), (1, "#5cc136")])))
    s.add(rrect(14, 8, 212, 9, 4.5, fill="#fff", fill_opacity=0.5))
    return s


def dot_filled():
    s = Svg(48, 48)
    s.add(circle(24, 24, 21, fill=s.lin([(0, "#fff38a"), (0.5, "#ffc928"), (1, "#f08c0a")]),
                 stroke=OUTLINE, stroke_width=4))
    s.add(ellipse(18, 16, 7, 4, fill="#fff", fill_opacity=0.8, transform="rotate(-30 18 16)"))
    return s


def dot_empty():
    s = Svg(48, 48)
    s.add(circle(24, 24, 21, fill="#3a1f0e", fill_opacity=0.55, stroke=OUTLINE, stroke_width=4))
    s.add(path(arc_path(24, 24, 17, 30, 150), fill="none", stroke="#fff", stroke_opacity=0.3,
               stroke_width=3, stroke_linecap="round"))
    s.add(path(arc_path(24, 24, 17, 200, 340), fill="none", stroke="#000", stroke_opacity=0.35,
               stroke_width=3, stroke_linecap="round"))
    return s


# ---- chest -----------------------------------------------------------------------------------

_WOOD = ("#d98a4a", "#b5652c", "#7e3f17")
_BAND = ("#fff0a0", "#f5be3a", "#b8760c")


def _chest_base(s):
    wood = s.lin([(0, _WOOD[0]), (0.5, _WOOD[1]), (1, _WOOD[2])])
    band = s.lin([(0, _BAND[0]), (0.5, _BAND[1]), (1, _BAND[2])])
    items = [
        ellipse(128, 226, 104, 12, fill="#000", fill_opacity=0.22),
        rrect(24, 112, 208, 112, 16, fill=wood, stroke=OUTLINE, stroke_width=7),
        path("M36 150 H220 M36 186 H220", stroke="#6a3312", stroke_opacity=0.5, stroke_width=3),
        rrect(46, 112, 28, 112, 6, fill=band, stroke=OUTLINE, stroke_width=5),
        rrect(182, 112, 28, 112, 6, fill=band, stroke=OUTLINE, stroke_width=5),
    ]
    return items, wood, band


def chest_closed():
    s = Svg(256, 240)
    items, wood, band = _chest_base(s)
    s.add(*items)
    s.add(path("M24 112 V78 C24 34 64 22 128 22 C192 22 232 34 232 78 V112 Z", fill=wood,
               stroke=OUTLINE, stroke_width=7, stroke_linejoin="round"))
    s.add(path("M46 112 V70 C46 44 56 32 74 28 V112 Z M182 112 V28 C200 32 210 44 210 70 V112 Z",
               fill=band, stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
    s.add(path("M40 46 C60 32 100 30 128 30", fill="none", stroke="#fff", stroke_opacity=0.45,
               stroke_width=6, stroke_linecap="round"))
    s.add(rrect(20, 104, 216, 18, 8, fill=band, stroke=OUTLINE, stroke_width=5))
    s.add(rrect(104, 96, 48, 54, 10, fill=band, stroke=OUTLINE, stroke_width=5))
    s.add(circle(128, 118, 7, fill=OUTLINE))
    s.add(path("M124 120 L122 136 H134 L132 120 Z", fill=OUTLINE))
    return s


def chest_open():
    s = Svg(256, 240)
    rng = random.Random("chest")
    items, wood, band = _chest_base(s)
    # Light bursting out of the box.
    cx, cy = 128, 108
    rays = []
    for k in range(12):
        a0 = math.radians(k * 30 - 6)
        a1 = math.radians(k * 30 + 6)
        rays.append(poly([(cx, cy), (cx + 150 * math.cos(a0), cy + 150 * math.sin(a0)),
                          (cx + 150 * math.cos(a1), cy + 150 * math.sin(a1))]))
    ray_clip = s.clip(circle(cx, cy, 104))
    s.add(group([path(" ".join(rays), fill=s.rad([(0, "#ffe27a", 0.95), (1, "#ffb01f", 0)],
                                                  cx, cy, 104, user=True))],
                clip_path=ray_clip))
    s.add(circle(cx, cy, 90, fill=s.rad([(0, "#fffbe0", 0.95), (0.6, "#ffe070", 0.5),
                                         (1, "#ffd000", 0)])))
    # Lid thrown back: its inside faces the viewer above the box.
    inside = s.lin([(0, "#5a2a0e"), (1, "#8a4a1e")])
    s.add(path("M40 100 L26 34 Q24 22 38 22 H218 Q232 22 230 34 L216 100 Z", fill=inside,
               stroke=OUTLINE, stroke_width=7, stroke_linejoin="round"))
    s.add(path("M36 56 H220 M33 78 H223", stroke="#3a1a06", stroke_opacity=0.5, stroke_width=3))
    s.add(path("M48 100 L36 28 H62 L72 100 Z M208 100 L220 28 H194 L184 100 Z", fill=band,
               stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
    s.add(*items)
    # Treasure heaped above the rim.
    s.add(path("M34 122 C48 92 84 84 128 80 C172 84 208 92 222 122 Z",
               fill=s.lin([(0, "#fff0a0"), (1, "#e9a716")]), stroke=OUTLINE, stroke_width=5,
               stroke_linejoin="round"))
    coins = [(70, 104), (96, 94), (128, 88), (160, 94), (186, 104), (112, 108), (146, 106),
             (84, 114), (172, 114), (128, 100)]
    coin = s.lin([(0, "#fff6b8"), (0.6, "#f7c843"), (1, "#c88612")])
    for x, y in coins:
        x += rng.uniform(-3, 3)
        s.add(ellipse(x, y, 14, 7, fill=coin, stroke=OUTLINE, stroke_width=3))
        s.add(ellipse(x - 3, y - 2, 5, 2, fill="#fff", fill_opacity=0.7))
    s.add(path(rounded_poly([(104, 80), (114, 70), (124, 80), (114, 94)], 2), fill="#4fc3ff",
               stroke=OUTLINE, stroke_width=3))
    s.add(circle(156, 80, 8, fill="#ff5a6e", stroke=OUTLINE, stroke_width=3))
    s.add(circle(153, 77, 2.5, fill="#fff", fill_opacity=0.8))
    s.add(rrect(20, 112, 216, 18, 8, fill=band, stroke=OUTLINE, stroke_width=5))
    s.add(rrect(104, 112, 48, 30, 8, fill=band, stroke=OUTLINE, stroke_width=5))
    s.add(shine(58, 54, 16))
    s.add(shine(200, 46, 12, 0.95))
    s.add(shine(150, 40, 9, 0.9))
    return s


# ---- effects ---------------------------------------------------------------------------------


def confetti():
    """White paper piece; the game tints each piece."""
    s = Svg(24, 36)
    s.add(rrect(2, 2, 20, 32, 4, fill="#ffffff", stroke="#000", stroke_opacity=0.18,
                stroke_width=1.5))
    s.add(path("M2 22 L22 14 V34 H2 Z", fill="#000", fill_opacity=0.12))
    return s


def confetti_curl():
    s = Svg(40, 40)
    d = "M6 30 C10 8 20 8 20 20 C20 32 30 32 34 10"
    s.add(path(d, fill="none", stroke="#000", stroke_opacity=0.18, stroke_width=9,
               stroke_linecap="round"))
    s.add(path(d, fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round"))
    return s


# Paper colours of the burst behind the completion panel.
CONFETTI_COLOURS = ["#ff6f61", "#4fb3ff", "#ffd23f", "#6fd672", "#b58cff", "#ff9fd0"]


def confetti_burst():
    """Coloured paper pieces and streamers flying out over the top of the completion panel.

    The panel covers the lower middle of the picture, so the pieces gather along the top and the
    two sides, where they show."""
    W, H = 1000, 560
    rng = random.Random("confetti-burst")
    s = Svg(W, H)
    d_curl = "M6 30 C10 8 20 8 20 20 C20 32 30 32 34 10"
    placed = 0
    while placed < 46:
        x, y = rng.uniform(30, W - 30), rng.uniform(24, H - 24)
        # Keep clear of the middle band below the top, where the panel and its ribbon sit.
        if 170 < x < W - 170 and y > 150:
            continue
        colour = CONFETTI_COLOURS[placed % len(CONFETTI_COLOURS)]
        angle = rng.uniform(0, 360)
        k = rng.uniform(0.9, 1.5)
        if placed % 4 == 3:
            s.add(group([path(d_curl, fill="none", stroke=darker(colour, 0.35), stroke_width=9,
                              stroke_linecap="round"),
                         path(d_curl, fill="none", stroke=colour, stroke_width=6,
                              stroke_linecap="round")],
                        transform=f"translate({x:.1f} {y:.1f}) rotate({angle:.0f}) "
                                  f"scale({k:.2f}) translate(-20 -20)"))
        else:
            s.add(group([rrect(-10, -16, 20, 32, 4, fill=colour, stroke=darker(colour, 0.35),
                               stroke_width=1.5),
                         path("M-10 4 L10 -4 V16 H-10 Z", fill="#000", fill_opacity=0.12)],
                        transform=f"translate({x:.1f} {y:.1f}) rotate({angle:.0f}) "
                                  f"scale({k:.2f})"))
        placed += 1
    return s


def badge_tick():
    """Big green tick shown when a level part is won."""
    s = Svg(220, 220)
    s.add(circle(110, 116, 100, fill="#000", fill_opacity=0.2))
    s.add(circle(110, 108, 100, fill=s.lin([(0, "#b6f27e"), (0.5, "#5cc136"), (1, "#2f7a1a")]),
                 stroke="#1f4f12", stroke_width=8))
    s.add(circle(110, 108, 82, fill="none", stroke="#fff", stroke_opacity=0.35, stroke_width=4))
    s.add(group([stroke_glyph("M30 66 L54 92 L102 38", 22, dy=6)],
                transform="translate(110 112) scale(1.45) translate(-66 -66)"))
    s.add(shine(56, 50, 16, 0.85))
    return s


def all_sprites():
    out = [
        ("panel", panel(), (0.5, 0.5), [72, 72, 72, 72],
         "popup panel: orange frame around a cream face; 9-slice"),
        ("panel_inset", panel_inset(), (0.5, 0.5), [32, 32, 32, 32],
         "sunken cream box for content inside a panel; 9-slice"),
        ("panel_ribbon", panel_ribbon(), (0.5, 0.5), [96, 0, 96, 0],
         "red title ribbon with folded tails; 3-slice horizontally"),
        ("hud_pill", hud_pill(), (0.5, 0.5), [36, 35, 36, 35],
         "translucent dark pill behind HUD counters; 9-slice"),
    ]
    for colour in BUTTONS:
        state = " (disabled)" if colour == "grey" else ""
        out.append((f"button_{colour}", button(colour), (0.5, 0.5), [52, 52, 52, 52],
                    f"{colour} glossy button with a lip{state}; 9-slice"))
    for colour in BUTTONS:
        out.append((f"button_round_{colour}", button_round(colour), (0.5, 0.5), None,
                    f"round {colour} button for a single glyph"))
    out += [
        ("bar_bg", bar_bg(), (0.5, 0.5), [24, 23, 24, 23], "progress bar trough; 9-slice"),
        ("bar_fill", bar_fill(), (0.0, 0.5), [24, 23, 24, 23],
         "green progress bar fill, same size as the trough; 9-slice"),
        ("dot_filled", dot_filled(), (0.5, 0.5), None, "part dot, reached"),
        ("dot_empty", dot_empty(), (0.5, 0.5), None, "part dot, not reached"),
        ("chest_closed", chest_closed(), (0.5, 0.5), None, "level chest, closed"),
        ("chest_open", chest_open(), (0.5, 0.5), None, "level chest, open, with gold and light"),
        ("confetti", confetti(), (0.5, 0.5), None, "white confetti piece for tinting"),
        ("confetti_curl", confetti_curl(), (0.5, 0.5), None, "white curled streamer for tinting"),
        ("confetti_burst", confetti_burst(), (0.5, 0.5), None,
         "coloured paper pieces and streamers along the top and sides, behind the completion "
         "panel"),
        ("badge_tick", badge_tick(), (0.5, 0.5), None, "big green tick when a part is won"),
    ]
    return out
