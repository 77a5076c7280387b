"""Drawings that several sprites share: screw heads, padlocks, hammers, tickets, lightning."""

import math

from art_lib import circle, darker, ellipse, group, lighter, mix, path, poly, rrect
from art_lib import rounded_poly, star_points
from palette import OUTLINE


def screw_head(svg, cx, cy, r, metal, slot_angle=0):
    """Top-down pan head of radius r: bevelled rim, domed face, cross slot and a shine."""
    light, mid, dark, line = metal
    sw = max(2.0, r * 0.09)
    rim = svg.lin([(0, light), (0.45, mid), (1, dark)], 0.15, 0.05, 0.85, 0.95)
    face = svg.lin([(0, lighter(mid, 0.55)), (0.6, mid), (1, mix(mid, dark, 0.45))],
                   0.2, 0.1, 0.8, 0.9)
    slot_fill = svg.lin([(0, darker(dark, 0.55)), (1, darker(dark, 0.2))], 0, 0, 1, 1)
    arm_l, arm_w = r * 1.12, r * 0.27

    def cross(dx, dy, fill):
        bars = [
            rrect(cx - arm_l / 2 + dx, cy - arm_w / 2 + dy, arm_l, arm_w, arm_w / 2, fill=fill),
            rrect(cx - arm_w / 2 + dx, cy - arm_l / 2 + dy, arm_w, arm_l, arm_w / 2, fill=fill),
        ]
        return group(bars, transform=f"rotate({slot_angle} {cx} {cy})" if slot_angle else None)

    return group(
        [
            circle(cx, cy + r * 0.06, r - sw / 2, fill=line),
            circle(cx, cy, r - sw / 2, fill=rim, stroke=line, stroke_width=sw),
            circle(cx, cy, r * 0.74, fill=face, stroke=darker(mid, 0.25), stroke_opacity=0.35,
                   stroke_width=sw * 0.5),
            cross(r * 0.045, r * 0.05, lighter(light, 0.3)),
            cross(0, 0, slot_fill),
            circle(cx, cy, arm_w * 0.42, fill=darker(dark, 0.65)),
            ellipse(cx - r * 0.36, cy - r * 0.46, r * 0.3, r * 0.14, fill="#fff", fill_opacity=0.7,
                    transform=f"rotate(-32 {cx - r * 0.36} {cy - r * 0.46})"),
            circle(cx - r * 0.62, cy - r * 0.12, r * 0.06, fill="#fff", fill_opacity=0.8),
        ]
    )


def padlock(svg, cx, cy, s, body=("#ffe07a", "#f5b92e", "#b8760c"), line=OUTLINE):
    """Padlock centred on (cx, cy) whose body is s wide; shackle on top."""
    light, mid, dark = body
    sw = s * 0.11
    bw, bh = s, s * 0.78
    bx, by = cx - bw / 2, cy - bh * 0.25
    sr = s * 0.3
    top = by - sr * 0.5
    shackle = f"M{cx - sr} {by + 1} V{top} A{sr} {sr} 0 0 1 {cx + sr} {top} V{by + 1}"
    steel = svg.lin([(0, "#f4f6f8"), (1, "#8f9aa6")], 0, 0, 1, 0)
    fill = svg.lin([(0, light), (0.5, mid), (1, dark)], 0, 0, 0, 1)
    kh = s * 0.11
    return group(
        [
            path(shackle, fill="none", stroke=line, stroke_width=s * 0.26, stroke_linecap="round"),
            path(shackle, fill="none", stroke=steel, stroke_width=s * 0.13, stroke_linecap="round"),
            rrect(bx, by, bw, bh, s * 0.16, fill=fill, stroke=line, stroke_width=sw),
            rrect(bx + sw, by + sw * 0.9, bw - 2 * sw, bh * 0.2, bh * 0.1, fill="#fff",
                  fill_opacity=0.45),
            circle(cx, by + bh * 0.46, kh, fill=darker(dark, 0.6)),
            path(poly([(cx - kh * 0.5, by + bh * 0.5), (cx + kh * 0.5, by + bh * 0.5),
                       (cx + kh * 0.8, by + bh * 0.8), (cx - kh * 0.8, by + bh * 0.8)]),
                 fill=darker(dark, 0.6)),
        ]
    )


def hammer(svg, cx, top, s=1.0):
    """Upright cartoon hammer: steel head on top, wooden handle with a red grip. The drawing is
    200 x 290 units at s = 1 with its head's top at `top`."""

    def X(v):
        return cx + (v - 100) * s

    def Y(v):
        return top + v * s

    wood = svg.lin([(0, "#b8652a"), (0.35, "#f5b56e"), (1, "#c46f30")], 0, 0, 1, 0)
    grip = svg.lin([(0, "#b52a1d"), (0.35, "#ff7a62"), (1, "#c23424")], 0, 0, 1, 0)
    steel = svg.lin([(0, "#f7f9fb"), (0.45, "#c3ccd6"), (1, "#76828f")], 0, 0, 0, 1)
    face = svg.lin([(0, "#dfe5eb"), (1, "#66717d")], 0, 0, 0, 1)
    sw = 7 * s
    parts = [
        rrect(X(84), Y(70), 32 * s, 210 * s, 16 * s, fill=wood, stroke=OUTLINE, stroke_width=sw),
        path(f"M{X(92)} {Y(110)} Q{X(96)} {Y(150)} {X(93)} {Y(190)}", fill="none",
             stroke="#8a4a1c", stroke_opacity=0.45, stroke_width=3 * s, stroke_linecap="round"),
        rrect(X(80), Y(196), 40 * s, 86 * s, 14 * s, fill=grip, stroke=OUTLINE, stroke_width=sw),
    ]
    for gy in (218, 240, 262):
        parts.append(path(f"M{X(84)} {Y(gy)} L{X(116)} {Y(gy - 8)}", stroke="#7d1810",
                          stroke_opacity=0.55, stroke_width=4 * s, stroke_linecap="round"))
    parts += [
        rrect(X(22), Y(20), 156 * s, 76 * s, 18 * s, fill=steel, stroke=OUTLINE, stroke_width=sw),
        rrect(X(12), Y(12), 30 * s, 92 * s, 11 * s, fill=face, stroke=OUTLINE, stroke_width=sw),
        rrect(X(158), Y(12), 30 * s, 92 * s, 11 * s, fill=face, stroke=OUTLINE, stroke_width=sw),
        rrect(X(78), Y(16), 44 * s, 84 * s, 9 * s, fill=face, fill_opacity=0.55, stroke=OUTLINE,
              stroke_width=sw * 0.7),
        rrect(X(44), Y(30), 112 * s, 14 * s, 7 * s, fill="#fff", fill_opacity=0.6),
        rrect(X(18), Y(22), 8 * s, 40 * s, 4 * s, fill="#fff", fill_opacity=0.55),
    ]
    return group(parts)


def ticket(svg, cx, cy, w, h, colours, angle=0, star=("#ffffff", "#cfd6de")):
    """A ticket with round notches on both sides, a perforation and a star emblem."""
    light, mid, dark = colours
    x0, y0, x1, y1 = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    r = h * 0.14
    n = h * 0.17
    d = (
        f"M{x0 + r} {y0} H{x1 - r} A{r} {r} 0 0 1 {x1} {y0 + r} V{cy - n}"
        f" A{n} {n} 0 0 0 {x1} {cy + n}"
        f" V{y1 - r} A{r} {r} 0 0 1 {x1 - r} {y1} H{x0 + r} A{r} {r} 0 0 1 {x0} {y1 - r} V{cy + n}"
        f" A{n} {n} 0 0 0 {x0} {cy - n} V{y0 + r} A{r} {r} 0 0 1 {x0 + r} {y0} Z"
    )
    fill = svg.lin([(0, light), (0.55, mid), (1, dark)], 0, 0, 0.3, 1)
    px = x0 + w * 0.34
    sp = star_points(cx + w * 0.16, cy, h * 0.3, h * 0.13)
    return group(
        [
            path(d, fill=fill, stroke=OUTLINE, stroke_width=h * 0.085, stroke_linejoin="round"),
            path(f"M{x0 + w * 0.08} {y0 + h * 0.18} H{x1 - w * 0.08}", stroke="#fff",
                 stroke_opacity=0.55, stroke_width=h * 0.08, stroke_linecap="round"),
            path(f"M{px} {y0 + h * 0.12} V{y1 - h * 0.12}", stroke=darker(dark, 0.2),
                 stroke_opacity=0.6, stroke_width=h * 0.05,
                 stroke_dasharray=f"{h * 0.09} {h * 0.08}", stroke_linecap="round"),
            path(rounded_poly(sp, h * 0.04), fill=star[0], stroke=star[1], stroke_width=h * 0.05,
                 stroke_linejoin="round"),
        ],
        transform=f"rotate({angle} {cx} {cy})" if angle else None,
    )


def bolt_points(x, y, w, h):
    """Chunky lightning bolt inside the box (x, y, w, h)."""
    rel = [(0.62, 0), (0.1, 0.55), (0.45, 0.55), (0.3, 1), (0.92, 0.4), (0.55, 0.4), (0.88, 0)]
    return [(x + px * w, y + py * h) for px, py in rel]


def shine(cx, cy, s, opacity=1.0):
    """Four-pointed sparkle."""
    pts = []
    for i in range(8):
        rr = s if i % 2 == 0 else s * 0.22
        a = math.radians(-90 + i * 45)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return path(rounded_poly(pts, s * 0.05), fill="#fff", fill_opacity=opacity)


def glyph(shape_d, dy=5, fill_rule=None):
    """White interface glyph with a soft drop shadow, to sit on a coloured button."""
    return group(
        [
            path(shape_d, fill="#000", fill_opacity=0.22, transform=f"translate(0 {dy})",
                 fill_rule=fill_rule),
            path(shape_d, fill="#fff", fill_rule=fill_rule),
        ]
    )


def stroke_glyph(shape_d, width, dy=5):
    """Like glyph(), for shapes drawn as a thick round stroke."""
    common = dict(fill="none", stroke_width=width, stroke_linecap="round", stroke_linejoin="round")
    return group(
        [
            path(shape_d, stroke="#000", stroke_opacity=0.22, transform=f"translate(0 {dy})",
                 **common),
            path(shape_d, stroke="#fff", **common),
        ]
    )


def outlined_stroke(shape_d, width, colour, outline_w, extra=None):
    """A thick coloured stroke with a dark outline around it (arrows of undo and restart)."""
    common = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    items = [path(shape_d, stroke=OUTLINE, stroke_width=width + 2 * outline_w, **common)]
    if extra:
        items.append(extra[0])
    items.append(path(shape_d, stroke=colour, stroke_width=width, **common))
    if extra:
        items.append(extra[1])
    return group(items)

