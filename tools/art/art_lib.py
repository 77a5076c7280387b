"""Small helpers for writing the game's SVG art by code: one document builder, colour maths and
number formatting. Standard library only."""

import math
import re


def num(v):
    """Short text for a coordinate: at most two decimals, no trailing zeros."""
    if isinstance(v, str):
        return v
    t = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if t in ("-0", "") else t


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append(f'{name}="{num(v)}"')
    return " ".join(out)


def el(tag, children=None, **kw):
    a = attrs(**kw)
    head = f"<{tag} {a}" if a else f"<{tag}"
    if children is None:
        return head + "/>"
    if isinstance(children, (list, tuple)):
        children = "".join(children)
    return f"{head}>{children}</{tag}>"


def group(children, **kw):
    return el("g", list(children), **kw)


# ---- colours ---------------------------------------------------------------------------------


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(v))):02x}" for v in rgb)


def mix(a, b, t):
    """Colour a moved the fraction t towards colour b."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def darker(c, t):
    return mix(c, "#1a0d05", t)


def lighter(c, t):
    return mix(c, "#ffffff", t)


# ---- document --------------------------------------------------------------------------------


class Svg:
    """One SVG document whose user units are reference pixels (viewBox 0 0 w h)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def new_id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            out.append(el("stop", offset=off, stop_color=col, stop_opacity=op))
        return out

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """Linear gradient; coordinates are fractions of the shape's box unless user is set."""
        gid = self.new_id("l")
        self.defs.append(
            el(
                "linearGradient",
                self._stops(stops),
                id=gid,
                x1=x1,
                y1=y1,
                x2=x2,
                y2=y2,
                gradientUnits="userSpaceOnUse" if user else None,
            )
        )
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self.new_id("r")
        self.defs.append(
            el(
                "radialGradient",
                self._stops(stops),
                id=gid,
                cx=cx,
                cy=cy,
                r=r,
                fx=fx,
                fy=fy,
                gradientUnits="userSpaceOnUse" if user else None,
            )
        )
        return f"url(#{gid})"

    def clip(self, shape):
        cid = self.new_id("c")
        self.defs.append(el("clipPath", shape, id=cid))
        return f"url(#{cid})"

    def add(self, *items):
        self.body.extend(items)

    def text(self):
        head = (
            f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {num(self.w)} {num(self.h)}" '
            f'width="{num(self.w)}" height="{num(self.h)}">'
        )
        parts = [head]
        if self.defs:
            parts.append("<defs>" + "\n".join(self.defs) + "</defs>")
        parts.extend(self.body)
        parts.append("</svg>")
        text = "\n".join(parts) + "\n"
        # Numbers computed inside attribute strings (transforms) get the same short form.
        return re.sub(r"-?\d+\.\d{3,}", lambda m: num(float(m.group(0))), text)


# ---- geometry --------------------------------------------------------------------------------


def rrect(x, y, w, h, r, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=r, ry=r, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def poly(points, closed=True):
    """Path data through the given points."""
    d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in points)
    return d + (" Z" if closed else "")


def rounded_poly(points, r):
    """Closed path through points with every corner rounded by about r (quadratic corners)."""
    n = len(points)
    segs = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        d1 = math.dist(p0, p1)
        d2 = math.dist(p1, p2)
        r1 = min(r, d1 / 2)
        r2 = min(r, d2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) * r1 / d1, p1[1] + (p0[1] - p1[1]) * r1 / d1)
        b = (p1[0] + (p2[0] - p1[0]) * r2 / d2, p1[1] + (p2[1] - p1[1]) * r2 / d2)
        segs.append((a, p1, b))
    d = f"M{num(segs[0][2][0])} {num(segs[0][2][1])}"
    for a, p1, b in segs[1:] + segs[:1]:
        d += f" L{num(a[0])} {num(a[1])} Q{num(p1[0])} {num(p1[1])} {num(b[0])} {num(b[1])}"
    return d + " Z"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_path(cx, cy, r, a0, a1):
    """Open arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if abs(a1 - a0) % 360 > 180 else 0
    sweep = 1 if a1 > a0 else 0
    return f"M{num(x0)} {num(y0)} A{num(r)} {num(r)} 0 {large} {sweep} {num(x1)} {num(y1)}"


def smooth_path(points, closed=False):
    """Smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    pts = list(points)
    n = len(pts)
    d = f"M{num(pts[0][0])} {num(pts[0][1])}"
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += (
            f" C{num(c1[0])} {num(c1[1])} {num(c2[0])} {num(c2[1])} {num(p2[0])} {num(p2[1])}"
        )
    return d + (" Z" if closed else "")


def wavy_line(rng, x0, x1, y, amp, steps):
    """A gently wandering horizontal line, used for wood grain."""
    pts = [(x0 + (x1 - x0) * i / steps, y + rng.uniform(-amp, amp)) for i in range(steps + 1)]
    return smooth_path(pts)
