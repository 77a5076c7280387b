"""Main menu pieces: the feature icons around the Play button, the attention mark, the dark
label of a locked feature, the no-connection picture and the wooden sign behind the game's name.
Icons are 128 x 128 and drawn like the other object icons: colour, the shared dark outline, light
from the upper left."""

import math

from art_lib import Svg, circle, darker, ellipse, group, path, rrect, rounded_poly, star_points
from palette import OUTLINE, WOODS
from shapes import padlock, screw_head, shine
from palette import METALS

S = 128


def _icon():
    return Svg(S, S)


def icon_calendar():
    """Daily reward: a calendar page with a gold star on it."""
    s = _icon()
    page = s.lin([(0, "#ffffff"), (1, "#f1e2c8")])
    head = s.lin([(0, "#ff8a72"), (1, "#c8321f")])
    s.add(rrect(14, 22, 100, 94, 14, fill=page, stroke=OUTLINE, stroke_width=6))
    s.add(path("M14 36 A14 14 0 0 1 28 22 H100 A14 14 0 0 1 114 36 V50 H14 Z", fill=head,
               stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"))
    for x in (40, 88):
        s.add(rrect(x - 6, 10, 12, 26, 6, fill="#c3ccd6", stroke=OUTLINE, stroke_width=5))
    pts = star_points(64, 84, 24, 11)
    s.add(path(rounded_poly(pts, 3), fill=s.lin([(0, "#fff38a"), (1, "#f08c0a")]),
               stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
    s.add(rrect(22, 28, 60, 7, 3.5, fill="#fff", fill_opacity=0.45))
    return s


def icon_wheel():
    """Lucky spin: a wheel of coloured slices with its pointer on top."""
    s = _icon()
    colours = ["#ff6b5a", "#ffc93c", "#5cc136", "#3ea0f0", "#b56cf0", "#ff9a3c"]
    cx, cy, r = 64, 70, 50
    s.add(circle(cx, cy, r + 4, fill="#fff3d6", stroke=OUTLINE, stroke_width=6))
    for k, c in enumerate(colours):
        a0 = math.radians(-90 + k * 60)
        a1 = math.radians(-90 + (k + 1) * 60)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        s.add(path(f"M{cx} {cy} L{x0:.2f} {y0:.2f} A{r} {r} 0 0 1 {x1:.2f} {y1:.2f} Z", fill=c,
                   stroke=darker(c, 0.35), stroke_width=2))
    s.add(circle(cx, cy, 12, fill=s.lin([(0, "#fff6b8"), (1, "#c88612")]), stroke=OUTLINE,
                 stroke_width=5))
    s.add(path("M52 6 H76 L64 28 Z", fill="#f0503c", stroke=OUTLINE, stroke_width=5,
               stroke_linejoin="round"))
    s.add(path("M30 44 A40 40 0 0 1 56 26", fill="none", stroke="#fff", stroke_opacity=0.7,
               stroke_width=5, stroke_linecap="round"))
    return s


def icon_quest():
    """Daily challenge: a target with an arrow in its centre."""
    s = _icon()
    for r, c in [(52, "#f0503c"), (38, "#ffffff"), (24, "#f0503c"), (10, "#ffffff")]:
        s.add(circle(60, 68, r, fill=c, stroke=OUTLINE if r == 52 else darker(c, 0.3),
                     stroke_width=6 if r == 52 else 2))
    s.add(path("M60 68 L110 18", stroke=OUTLINE, stroke_width=10, stroke_linecap="round"))
    s.add(path("M60 68 L110 18", stroke="#c98236", stroke_width=5, stroke_linecap="round"))
    s.add(path("M100 14 L114 6 L122 14 L114 28 Z", fill="#5cc136", stroke=OUTLINE,
               stroke_width=4, stroke_linejoin="round"))
    s.add(path("M22 50 A40 40 0 0 1 42 26", fill="none", stroke="#fff", stroke_opacity=0.7,
               stroke_width=5, stroke_linecap="round"))
    return s


def icon_pass():
    """Master pass: a gold crown over a pass card."""
    s = _icon()
    card = s.lin([(0, "#b9e4ff"), (1, "#2569b8")])
    s.add(rrect(16, 58, 96, 58, 12, fill=card, stroke=OUTLINE, stroke_width=6))
    s.add(rrect(26, 92, 76, 10, 5, fill="#fff", fill_opacity=0.55))
    gold = s.lin([(0, "#fff3a0"), (0.5, "#f7c23c"), (1, "#c07d0c")])
    crown = rounded_poly([(20, 62), (28, 18), (48, 40), (64, 10), (80, 40), (100, 18), (108, 62)],
                         4)
    s.add(path(crown, fill=gold, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"))
    for x, y in [(28, 18), (64, 10), (100, 18)]:
        s.add(circle(x, y, 6, fill="#f0503c", stroke=OUTLINE, stroke_width=3))
    s.add(path("M34 52 H94", stroke="#fff", stroke_opacity=0.6, stroke_width=4,
               stroke_linecap="round"))
    return s


def icon_balloon():
    """Balloon race: a red balloon on its string."""
    s = _icon()
    s.add(path("M64 96 C58 108 72 112 64 124", fill="none", stroke=OUTLINE, stroke_width=4,
               stroke_linecap="round"))
    body = s.lin([(0, "#ffa394"), (0.5, "#f0503c"), (1, "#b32a1d")], 0, 0, 1, 1)
    s.add(path("M64 8 C100 8 110 42 100 64 C92 82 76 94 64 96 C52 94 36 82 28 64 "
               "C18 42 28 8 64 8 Z", fill=body, stroke=OUTLINE, stroke_width=6))
    s.add(path("M58 96 L70 96 L66 104 L62 104 Z", fill="#b32a1d", stroke=OUTLINE, stroke_width=4,
               stroke_linejoin="round"))
    s.add(ellipse(46, 36, 9, 16, fill="#fff", fill_opacity=0.6, transform="rotate(25 46 36)"))
    return s


def icon_race_flag():
    """Screw race: a chequered flag on a screw-headed pole."""
    s = _icon()
    s.add(rrect(22, 20, 10, 100, 5, fill="#c3ccd6", stroke=OUTLINE, stroke_width=5))
    s.add(path("M32 22 C56 12 76 34 108 22 V78 C76 90 56 68 32 78 Z", fill="#ffffff",
               stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"))
    cells = []
    for row in range(4):
        for col in range(5):
            if (row + col) % 2:
                continue
            x = 32 + col * 15.2
            y = 22 + row * 14 + 6 * math.sin((x - 32) / 76 * math.pi * 2) * -1
            cells.append(f"M{x:.1f} {y:.1f} h15.2 v14 h-15.2 Z")
    s.add(path(" ".join(cells), fill=OUTLINE, fill_opacity=0.85,
               clip_path=None))
    s.add(screw_head(s, 27, 18, 13, METALS["gold"], slot_angle=20))
    return s


def icon_brush():
    """Skin store: a paint brush over a splash of colours."""
    s = _icon()
    for cx, cy, r, c in [(40, 92, 20, "#3ea0f0"), (66, 100, 18, "#5cc136"), (92, 90, 20,
                                                                            "#f0503c")]:
        s.add(circle(cx, cy, r, fill=c, stroke=OUTLINE, stroke_width=5))
    handle = s.lin([(0, "#b8652a"), (0.4, "#f5b56e"), (1, "#c46f30")], 0, 0, 1, 0)
    s.add(group([
        rrect(-9, -58, 18, 64, 9, fill=handle, stroke=OUTLINE, stroke_width=6),
        rrect(-13, 4, 26, 18, 4, fill="#c3ccd6", stroke=OUTLINE, stroke_width=5),
        path("M-13 22 H13 C13 40 4 52 0 56 C-4 52 -13 40 -13 22 Z", fill="#ffc93c",
             stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
    ], transform="translate(72 54) rotate(35)"))
    return s


def icon_shop():
    """Currency store: a striped shop awning over a counter with a golden screw."""
    s = _icon()
    s.add(rrect(18, 56, 92, 60, 8, fill=s.lin([(0, "#ffe2b0"), (1, "#e6b06a")]), stroke=OUTLINE,
                stroke_width=6))
    stripes = ["#f0503c", "#ffffff", "#f0503c", "#ffffff", "#f0503c"]
    w = 104 / len(stripes)
    for k, c in enumerate(stripes):
        x = 12 + k * w
        s.add(path(f"M{x:.1f} 18 H{x + w:.1f} V52 A{w / 2:.1f} {w / 2:.1f} 0 0 1 {x:.1f} 52 Z",
                   fill=c, stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
    s.add(rrect(8, 12, 112, 12, 6, fill="#b32a1d", stroke=OUTLINE, stroke_width=5))
    s.add(screw_head(s, 64, 88, 20, METALS["gold"], slot_angle=15))
    return s


def icon_no_connection():
    """No connection: grey signal arcs with a red cross."""
    s = _icon()
    for r in (52, 36, 20):
        s.add(path(f"M{64 - r * 0.82:.1f} {92 - r * 0.57:.1f} A{r} {r} 0 0 1 {64 + r * 0.82:.1f} "
                   f"{92 - r * 0.57:.1f}", fill="none", stroke=OUTLINE, stroke_width=16,
                   stroke_linecap="round"))
        s.add(path(f"M{64 - r * 0.82:.1f} {92 - r * 0.57:.1f} A{r} {r} 0 0 1 {64 + r * 0.82:.1f} "
                   f"{92 - r * 0.57:.1f}", fill="none", stroke="#b8c2cc", stroke_width=8,
                   stroke_linecap="round"))
    s.add(circle(64, 96, 9, fill="#b8c2cc", stroke=OUTLINE, stroke_width=5))
    s.add(circle(96, 96, 24, fill=s.lin([(0, "#ffa394"), (1, "#b32a1d")]), stroke=OUTLINE,
                 stroke_width=5))
    s.add(path("M86 86 L106 106 M106 86 L86 106", stroke="#fff", stroke_width=7,
               stroke_linecap="round"))
    return s


def badge_alert():
    """A red round mark with a white exclamation: something waits behind a button."""
    s = Svg(64, 64)
    s.add(circle(32, 34, 27, fill="#000", fill_opacity=0.25))
    s.add(circle(32, 31, 27, fill=s.lin([(0, "#ff8a72"), (1, "#c8321f")]), stroke=OUTLINE,
                 stroke_width=4))
    s.add(rrect(28, 14, 8, 22, 4, fill="#fff"))
    s.add(circle(32, 45, 5, fill="#fff"))
    return s


def label_dark():
    """An opaque dark rounded label (a locked feature's text); 9-slice."""
    s = Svg(120, 72)
    s.add(rrect(2, 4, 116, 66, 22, fill="#000", fill_opacity=0.25))
    s.add(rrect(2, 2, 116, 64, 22, fill=s.lin([(0, "#5a3a24"), (1, "#2e1a0c")]), stroke="#fff",
                stroke_opacity=0.35, stroke_width=3))
    s.add(rrect(12, 8, 96, 8, 4, fill="#fff", fill_opacity=0.12))
    return s


def menu_logo():
    """The wooden sign behind the game's name on the menu: an oak plank with a screw at each end.
    Drawn at its own size; it does not stretch."""
    W, H = 820, 230
    s = Svg(W, H)
    rim_l, rim, rim_d, face_l, face, face_d, grain = WOODS["oak"]
    s.add(rrect(14, 28, W - 28, H - 36, 46, fill="#000", fill_opacity=0.22))
    s.add(rrect(10, 12, W - 20, H - 36, 46, fill=s.lin([(0, rim_l), (1, rim_d)]), stroke=OUTLINE,
                stroke_width=7))
    s.add(rrect(26, 26, W - 52, H - 64, 34, fill=s.lin([(0, face_l), (0.6, face), (1, face_d)]),
                stroke=darker(rim, 0.25), stroke_width=3))
    for k, y in enumerate((60, 98, 140)):
        amp = 6 + 2 * k
        s.add(path(f"M70 {y} C240 {y - amp} 420 {y + amp} 600 {y - amp / 2} S 740 {y} 760 {y}",
                   fill="none", stroke=grain, stroke_opacity=0.35, stroke_width=3,
                   stroke_linecap="round"))
    s.add(rrect(40, 32, W - 80, 12, 6, fill="#fff", fill_opacity=0.3))
    for x in (58, W - 58):
        s.add(screw_head(s, x, (H - 24) / 2 + 6, 22, METALS["silver"], slot_angle=30))
    s.add(shine(W - 110, 40, 16, 0.9))
    return s


def all_sprites():
    items = [
        ("icon_calendar", icon_calendar(), "daily reward: calendar page with a gold star"),
        ("icon_wheel", icon_wheel(), "lucky spin: coloured wheel with its pointer"),
        ("icon_quest", icon_quest(), "daily challenge: target with an arrow"),
        ("icon_pass", icon_pass(), "master pass: gold crown over a pass card"),
        ("icon_balloon", icon_balloon(), "balloon race: red balloon on a string"),
        ("icon_race_flag", icon_race_flag(), "screw race: chequered flag on a screw pole"),
        ("icon_brush", icon_brush(), "skin store: paint brush over colour splashes"),
        ("icon_shop", icon_shop(), "currency store: striped shop awning with a golden screw"),
        ("icon_no_connection", icon_no_connection(),
         "no connection: grey signal arcs with a red cross"),
        ("badge_alert", badge_alert(), "red attention mark with an exclamation"),
    ]
    out = [(n, svg, (0.5, 0.5), None, note) for n, svg, note in items]
    out += [
        ("label_dark", label_dark(), (0.5, 0.5), [26, 26, 26, 26],
         "opaque dark rounded label for a locked feature's text; 9-slice"),
        ("menu_logo", menu_logo(), (0.5, 0.5), None,
         "oak plank sign with a screw at each end, behind the game's name on the menu"),
    ]
    return out
