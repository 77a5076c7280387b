"""Pieces of the skin store: the card behind each entry, the badge of a new entry and the mark
of the entry in use."""

from art_lib import Svg, circle, group, path, poly, rrect, star_points
from palette import OUTLINE
from shapes import shine, stroke_glyph


def skin_tile():
    """Cream card with a warm rim; 9-slice."""
    s = Svg(160, 160)
    s.add(rrect(4, 10, 152, 146, 30, fill="#000", fill_opacity=0.18))
    s.add(rrect(4, 4, 152, 146, 30, fill=s.lin([(0, "#fff8ea"), (1, "#f3dcb6")]),
                stroke="#b9824a", stroke_width=5))
    s.add(rrect(12, 11, 136, 14, 7, fill="#fff", fill_opacity=0.6))
    return s


def skin_tile_in_use():
    """A green rim laid over the card of the entry in use, open in the middle so the entry's
    picture shows through; 9-slice."""
    s = Svg(160, 160)
    s.add(rrect(4, 4, 152, 146, 30, fill="none", stroke="#3a8c22", stroke_width=9))
    s.add(rrect(9, 9, 142, 136, 25, fill="none", stroke="#b6f27e", stroke_width=2.5))
    return s


def badge_new():
    """A red burst with a white star: the badge of an entry unlocked and not yet chosen."""
    s = Svg(96, 96)
    burst = star_points(48, 50, 44, 34, n=12)
    s.add(path(poly([(x, y + 3) for x, y in burst]), fill="#000", fill_opacity=0.22))
    s.add(path(poly(burst), fill=s.lin([(0, "#ff9a7a"), (0.5, "#f0503c"), (1, "#b32a1d")]),
               stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
    s.add(path(poly(star_points(48, 50, 22, 10)), fill="#fff", stroke="#ffe9a8",
               stroke_width=2, stroke_linejoin="round"))
    s.add(shine(26, 26, 9, 0.8))
    return s


def skin_in_use_mark():
    """Green round tick on an entry's corner."""
    s = Svg(84, 84)
    s.add(circle(42, 46, 36, fill="#000", fill_opacity=0.22))
    s.add(circle(42, 42, 36, fill=s.lin([(0, "#b6f27e"), (0.5, "#5cc136"), (1, "#2f7a1a")]),
                 stroke="#1f4f12", stroke_width=5))
    s.add(group([stroke_glyph("M30 66 L54 92 L102 38", 22, dy=5)],
                transform="translate(42 44) scale(0.5) translate(-66 -66)"))
    return s


def all_sprites():
    return [
        ("skin_tile", skin_tile(), (0.5, 0.5), [44, 44, 44, 44],
         "skin store entry card, cream with a warm rim; 9-slice"),
        ("skin_tile_in_use", skin_tile_in_use(), (0.5, 0.5), [44, 44, 44, 44],
         "green rim over the card of the look in use, open in the middle; 9-slice"),
        ("badge_new", badge_new(), (0.5, 0.5), None,
         "red burst with a white star: a newly unlocked look"),
        ("skin_in_use_mark", skin_in_use_mark(), (0.5, 0.5), None,
         "green round tick: the look in use"),
    ]
