"""The screw mascot shown on the completion panel, one sprite per character skin."""

import re

from art_lib import Svg, circle, darker, ellipse, group, lighter, path, rrect
from art_lib import rounded_poly, star_points, poly
from palette import CHARACTER_METALS, METALS, OUTLINE
from shapes import padlock, shine

W, H = 360, 520


def _limb(d, metal, width):
    light, mid, dark, line = metal
    common = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    return group([
        path(d, stroke=line, stroke_width=width + 9, **common),
        path(d, stroke=mid, stroke_width=width, **common),
        path(d, stroke=lighter(mid, 0.45), stroke_width=width * 0.3, stroke_opacity=0.8,
             transform="translate(-2 -2)", **common),
    ])


def _glove(cx, cy, r):
    return group([
        circle(cx, cy, r, fill="#ffffff", stroke=OUTLINE, stroke_width=5),
        path(f"M{cx - r * 0.5} {cy + r * 0.25} Q{cx} {cy + r * 0.7} {cx + r * 0.5} {cy + r * 0.25}",
             fill="none", stroke="#d9cfc4", stroke_width=3, stroke_linecap="round"),
    ])


def _crown(s):
    gold = s.lin([(0, "#fff6b0"), (0.5, "#ffd23a"), (1, "#d88a0c")])
    pts = [(124, 80), (128, 24), (156, 52), (180, 12), (204, 52), (232, 24), (236, 80)]
    return group([
        path(rounded_poly(pts, 5), fill=gold, stroke=OUTLINE, stroke_width=6,
             stroke_linejoin="round"),
        rrect(120, 68, 120, 20, 8, fill=gold, stroke=OUTLINE, stroke_width=6),
        circle(180, 78, 7, fill="#e0463a", stroke=OUTLINE, stroke_width=3),
        circle(148, 78, 5, fill="#3ea0f0", stroke=OUTLINE, stroke_width=3),
        circle(212, 78, 5, fill="#3ea0f0", stroke=OUTLINE, stroke_width=3),
        circle(128, 24, 6, fill="#fff3a0", stroke=OUTLINE, stroke_width=3),
        circle(180, 12, 6, fill="#fff3a0", stroke=OUTLINE, stroke_width=3),
        circle(232, 24, 6, fill="#fff3a0", stroke=OUTLINE, stroke_width=3),
    ])


def _bow_tie(s):
    red = s.lin([(0, "#ff8a72"), (1, "#c8321f")])
    return group([
        path(rounded_poly([(180, 250), (132, 230), (132, 278)], 8), fill=red, stroke=OUTLINE,
             stroke_width=5, stroke_linejoin="round"),
        path(rounded_poly([(180, 250), (228, 230), (228, 278)], 8), fill=red, stroke=OUTLINE,
             stroke_width=5, stroke_linejoin="round"),
        rrect(166, 236, 28, 28, 8, fill=red, stroke=OUTLINE, stroke_width=5),
        circle(143, 248, 4, fill="#fff", fill_opacity=0.8),
        circle(217, 248, 4, fill="#fff", fill_opacity=0.8),
    ], transform="translate(0 16)")


def _scarf(s):
    green = s.lin([(0, "#a9ee74"), (1, "#3a8c22")])
    return group([
        path("M212 244 C220 280 214 310 232 334 L256 322 C240 300 244 272 236 244 Z", fill=green,
             stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
        path("M232 334 L238 350 M244 328 L252 342", stroke=OUTLINE, stroke_width=4,
             stroke_linecap="round"),
        rrect(110, 226, 140, 34, 17, fill=green, stroke=OUTLINE, stroke_width=5),
        path("M124 238 H236", stroke="#fff", stroke_opacity=0.4, stroke_width=4,
             stroke_linecap="round"),
        path("M150 228 V258 M190 228 V258", stroke="#2a6a16", stroke_opacity=0.45, stroke_width=4),
    ], transform="translate(0 14)")


def _sunglasses(s):
    lens = s.lin([(0, "#5a4a8a"), (1, "#1d1530")])
    return group([
        path("M96 146 H264", stroke=OUTLINE, stroke_width=8, stroke_linecap="round"),
        rrect(96, 126, 78, 52, 22, fill=lens, stroke=OUTLINE, stroke_width=6),
        rrect(186, 126, 78, 52, 22, fill=lens, stroke=OUTLINE, stroke_width=6),
        path("M110 140 L134 134 M200 140 L224 134", stroke="#fff", stroke_opacity=0.6,
             stroke_width=5, stroke_linecap="round"),
    ])


def _flower(s):
    petals = [circle(258 + 26 * dx, 92 + 26 * dy, 20, fill="#fff4f8", stroke=OUTLINE,
                     stroke_width=4)
              for dx, dy in [(1, 0), (0.31, 0.95), (-0.81, 0.59), (-0.81, -0.59), (0.31, -0.95)]]
    return group(petals + [circle(258, 92, 17, fill="#ffd23a", stroke=OUTLINE, stroke_width=4)])


def _hard_hat(s):
    yellow = s.lin([(0, "#fff27a"), (1, "#f0a81a")])
    return group([
        path("M66 120 C66 40 294 40 294 120 Z", fill=yellow, stroke=OUTLINE, stroke_width=6,
             stroke_linejoin="round"),
        rrect(40, 112, 280, 24, 12, fill=yellow, stroke=OUTLINE, stroke_width=6),
        path("M180 46 V112", stroke="#d08a10", stroke_width=14, stroke_linecap="round"),
        path("M110 70 Q130 56 150 54", stroke="#fff", stroke_opacity=0.7, stroke_width=6,
             stroke_linecap="round", fill="none"),
    ])


def _party_hat(s):
    cone = s.lin([(0, "#8fe0ff"), (1, "#3a7fe0")])
    return group([
        path(rounded_poly([(130, 84), (180, -4), (230, 84)], 6), fill=cone, stroke=OUTLINE,
             stroke_width=6, stroke_linejoin="round"),
        path("M152 44 L208 62 M140 70 L222 84", stroke="#fff", stroke_opacity=0.8,
             stroke_width=7, stroke_linecap="round"),
        circle(180, 4, 14, fill="#ff6f91", stroke=OUTLINE, stroke_width=4),
    ])


def _headphones(s):
    band = s.lin([(0, "#ff8a72"), (1, "#c8321f")])
    return group([
        path("M48 168 C40 40 320 40 312 168", fill="none", stroke=OUTLINE, stroke_width=24,
             stroke_linecap="round"),
        path("M48 168 C40 40 320 40 312 168", fill="none", stroke=band, stroke_width=12,
             stroke_linecap="round"),
        rrect(22, 132, 48, 78, 20, fill=band, stroke=OUTLINE, stroke_width=6),
        rrect(290, 132, 48, 78, 20, fill=band, stroke=OUTLINE, stroke_width=6),
    ])


def _cap(s):
    blue = s.lin([(0, "#7fc4ff"), (1, "#2563b8")])
    return group([
        path("M70 112 C70 30 290 30 290 112 Z", fill=blue, stroke=OUTLINE, stroke_width=6,
             stroke_linejoin="round"),
        path("M230 104 Q300 92 338 116 Q300 128 228 122 Z", fill=blue, stroke=OUTLINE,
             stroke_width=6, stroke_linejoin="round"),
        circle(180, 40, 9, fill="#fff", stroke=OUTLINE, stroke_width=4),
        path(poly(star_points(180, 80, 18, 8)), fill="#ffd23a", stroke=OUTLINE, stroke_width=3),
    ])


def _bandana(s):
    red = s.lin([(0, "#ffb36b"), (1, "#e0641c")])
    return group([
        path("M114 234 L246 234 L180 300 Z", fill=red, stroke=OUTLINE, stroke_width=5,
             stroke_linejoin="round"),
        circle(160, 252, 5, fill="#fff", fill_opacity=0.85),
        circle(200, 252, 5, fill="#fff", fill_opacity=0.85),
        circle(180, 276, 5, fill="#fff", fill_opacity=0.85),
    ], transform="translate(0 8)")


def _top_hat(s):
    black = s.lin([(0, "#6b5a7a"), (1, "#241a2e")])
    return group([
        rrect(118, -6, 124, 96, 12, fill=black, stroke=OUTLINE, stroke_width=6),
        rrect(118, 60, 124, 20, 4, fill="#c8321f", stroke=OUTLINE, stroke_width=4),
        rrect(84, 80, 192, 22, 11, fill=black, stroke=OUTLINE, stroke_width=6),
        path("M134 8 V52", stroke="#fff", stroke_opacity=0.35, stroke_width=8,
             stroke_linecap="round"),
    ])


# Accessories worn on the head hide the slot in the dome.
_HATS = {"crown", "hard_hat", "party_hat", "cap", "top_hat"}
_ACCESSORIES = {
    "bow_tie": _bow_tie, "scarf": _scarf, "sunglasses": _sunglasses, "flower": _flower,
    "hard_hat": _hard_hat, "party_hat": _party_hat, "headphones": _headphones, "cap": _cap,
    "bandana": _bandana, "top_hat": _top_hat,
}


def mascot(metal, accessory):
    light, mid, dark, line = metal
    s = Svg(W, H)
    head_fill = s.lin([(0, lighter(light, 0.2)), (0.45, mid), (1, dark)], 0.1, 0, 0.9, 1)
    rim_fill = s.lin([(0, mid), (1, darker(dark, 0.25))])
    body_fill = s.lin([(0, dark), (0.28, light), (0.55, mid), (1, darker(dark, 0.2))], 0, 0, 1, 0)

    s.add(ellipse(180, 502, 116, 13, fill="#000", fill_opacity=0.2))
    # Legs and shoes.
    shoe = s.lin([(0, "#ff8a5c"), (1, "#c2401f")])
    for x, sx in [(150, 138), (210, 222)]:
        s.add(rrect(x - 11, 380, 22, 106, 11, fill=mid, stroke=line, stroke_width=6))
        s.add(path(f"M{sx - 32} 496 C{sx - 32} 468 {sx + 30} 466 {sx + 32} 492 Q{sx + 32} 500 "
                   f"{sx + 22} 500 H{sx - 26} Q{sx - 32} 500 {sx - 32} 496 Z", fill=shoe,
                   stroke=OUTLINE, stroke_width=5))
        s.add(ellipse(sx - 8, 480, 10, 4, fill="#fff", fill_opacity=0.55))
    # Threaded body.
    body = rounded_poly([(114, 226), (246, 226), (236, 406), (124, 406)], 30)
    clip = s.clip(path(body))
    s.add(path(body, fill=body_fill, stroke=line, stroke_width=7))
    grooves = []
    for y in range(250, 430, 32):
        grooves.append(path(f"M100 {y + 20} L260 {y - 2}", stroke=darker(dark, 0.35),
                            stroke_opacity=0.5, stroke_width=7, stroke_linecap="round"))
        grooves.append(path(f"M100 {y + 27} L260 {y + 5}", stroke="#fff", stroke_opacity=0.4,
                            stroke_width=3))
    s.add(group(grooves, clip_path=clip))
    s.add(path(body, fill="none", stroke=line, stroke_width=7))
    # Head: a pan head with the face on its dome.
    s.add(rrect(28, 202, 304, 40, 20, fill=rim_fill, stroke=line, stroke_width=7))
    s.add(path("M38 216 C38 120 102 62 180 62 C258 62 322 120 322 216 Z", fill=head_fill,
               stroke=line, stroke_width=7, stroke_linejoin="round"))
    s.add(path("M52 208 H308", stroke="#fff", stroke_opacity=0.35, stroke_width=4,
               stroke_linecap="round"))
    if accessory not in _HATS:
        s.add(path("M166 64 V88 Q166 94 172 94 H188 Q194 94 194 88 V64", fill=darker(dark, 0.5),
                   stroke=line, stroke_width=5, stroke_linejoin="round"))
    s.add(ellipse(104, 116, 30, 13, fill="#fff", fill_opacity=0.6, transform="rotate(-34 104 116)"))
    # Face.
    for ex in (136, 224):
        s.add(ellipse(ex, 150, 26, 32, fill="#fff", stroke=OUTLINE, stroke_width=5))
        s.add(ellipse(ex + 5, 157, 14, 18, fill="#2b1a10"))
        s.add(circle(ex, 149, 6, fill="#fff"))
        s.add(circle(ex + 10, 166, 3, fill="#fff"))
    s.add(path("M110 108 Q126 96 146 104 M214 104 Q234 96 250 108", fill="none", stroke=OUTLINE,
               stroke_width=6, stroke_linecap="round"))
    s.add(ellipse(100, 188, 18, 10, fill="#ff7f96", fill_opacity=0.55))
    s.add(ellipse(260, 188, 18, 10, fill="#ff7f96", fill_opacity=0.55))
    s.add(path("M148 182 Q180 224 212 182 Q180 192 148 182 Z", fill="#7a1f1a", stroke=OUTLINE,
               stroke_width=5, stroke_linejoin="round"))
    s.add(path("M164 198 Q180 210 196 198 Q180 192 164 198 Z", fill="#ff7f8a"))
    # Arms in front: one waving beside the head, one on the hip.
    s.add(_limb("M122 300 Q64 308 36 270", metal, 14))
    s.add(_glove(30, 262, 21))
    s.add(_limb("M238 300 Q288 314 282 362", metal, 14))
    s.add(_glove(282, 368, 20))
    if accessory == "crown":
        s.add(_crown(s))
        s.add(shine(300, 80, 18))
    elif accessory in _ACCESSORIES:
        s.add(_ACCESSORIES[accessory](s))
    return s


SILHOUETTE = "#8a6f5c"


def locked(figure):
    """The figure as one warm flat shape with a padlock on its chest: what the store shows for a
    character not yet unlocked. Every colour of the drawing becomes the silhouette's; opacities
    stay, so highlights fade into it rather than cutting holes."""
    text = figure.text()
    text = re.sub(r'(fill|stroke|stop-color)="#[0-9a-fA-F]{3,6}"', rf'\1="{SILHOUETTE}"', text)
    # The padlock goes on last, in colour, above the flat figure.
    extra = Svg(figure.w, figure.h)
    extra.add(circle(180, 300, 70, fill="#5a4233", fill_opacity=0.55))
    extra.add(padlock(extra, 180, 300, 96))
    lock = extra.text()
    lock_defs = re.search(r"<defs>(.*)</defs>", lock, re.S)
    body = lock.split("</defs>\n", 1)[1].rsplit("</svg>", 1)[0]
    # Give the padlock's gradients ids of their own so they cannot clash with the figure's.
    body = body.replace('url(#', 'url(#k')
    defs = lock_defs.group(1).replace('id="', 'id="k') if lock_defs else ""
    text = text.replace("</defs>", defs + "</defs>", 1)
    return text.replace("</svg>", body + "</svg>")


class _Text:
    """An already written SVG document with its size, as make_art expects of a drawing."""

    def __init__(self, w, h, text):
        self.w, self.h, self._text = w, h, text

    def text(self):
        return self._text


# The screw characters in store order: body colour, accessory, note.
SKINS = [
    ("silver", "none", "classic silver screw buddy, waving"),
    ("gold", "crown", "golden screw buddy with a crown"),
    ("blue", "bow_tie", "blue-steel screw buddy with a red bow tie"),
    ("copper", "scarf", "copper screw buddy with a green scarf"),
    ("black", "sunglasses", "black-steel screw buddy in sunglasses"),
    ("rose", "flower", "rose screw buddy with a flower on its head"),
    ("jade", "hard_hat", "jade screw buddy in a yellow hard hat"),
    ("violet", "party_hat", "violet screw buddy in a party hat"),
    ("amber", "headphones", "amber screw buddy wearing red headphones"),
    ("cherry", "cap", "cherry-red screw buddy in a blue cap"),
    ("teal", "bandana", "teal screw buddy with an orange neckerchief"),
    ("cocoa", "top_hat", "cocoa screw buddy in a top hat"),
]


def all_sprites():
    metals = {**METALS, **CHARACTER_METALS}
    out = []
    for skin, acc, note in SKINS:
        figure = mascot(metals[skin], acc)
        out.append((f"mascot_{skin}", figure, (0.5, 1.0), None, note))
        out.append((f"mascot_{skin}_locked", _Text(W, H, locked(figure)), (0.5, 1.0), None,
                    f"{skin} screw buddy as a flat silhouette with a padlock: not yet unlocked"))
    return out
