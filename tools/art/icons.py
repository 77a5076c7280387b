"""Icons, 128 x 128 each. Object icons (power-ups, currencies, star, timer) are drawn in colour
with the shared dark outline; interface glyphs (pause, home, close...) are white with a soft
shadow so that they read on any coloured button."""

import math

from art_lib import Svg, arc_path, circle, darker, ellipse, group, path, poly, rrect
from art_lib import rounded_poly, star_points
from palette import METALS, OUTLINE
from shapes import bolt_points, glyph, outlined_stroke, screw_head, shine
from shapes import stroke_glyph, ticket

S = 128
C = S / 2

SILVER_TICKET = ("#ffffff", "#d3dae2", "#8e9aa8")
BLUE_TICKET = ("#b9e4ff", "#4aa3f5", "#1f5fc2")


def _icon():
    return Svg(S, S)


def icon_hammer():
    """A chunkier hammer than the prop, so its outline matches the other icons."""
    s = _icon()
    wood = s.lin([(0, "#b8652a"), (0.35, "#f5b56e"), (1, "#c46f30")], 0, 0, 1, 0)
    grip = s.lin([(0, "#b52a1d"), (0.35, "#ff7a62"), (1, "#c23424")], 0, 0, 1, 0)
    steel = s.lin([(0, "#f7f9fb"), (0.45, "#c3ccd6"), (1, "#76828f")])
    face = s.lin([(0, "#dfe5eb"), (1, "#66717d")])
    s.add(group(
        [
            rrect(-9, -14, 18, 76, 9, fill=wood, stroke=OUTLINE, stroke_width=6),
            rrect(-12, 28, 24, 36, 9, fill=grip, stroke=OUTLINE, stroke_width=6),
            path("M-8 40 L8 34 M-8 52 L8 46", stroke="#7d1810", stroke_opacity=0.55,
                 stroke_width=3.5, stroke_linecap="round"),
            rrect(-36, -46, 72, 34, 9, fill=steel, stroke=OUTLINE, stroke_width=6),
            rrect(-48, -52, 20, 46, 7, fill=face, stroke=OUTLINE, stroke_width=6),
            rrect(28, -52, 20, 46, 7, fill=face, stroke=OUTLINE, stroke_width=6),
            rrect(-26, -40, 52, 8, 4, fill="#fff", fill_opacity=0.65),
            rrect(-44, -46, 5, 22, 2.5, fill="#fff", fill_opacity=0.6),
        ],
        transform="translate(56 70) rotate(38) scale(0.84)",
    ))
    return s


def icon_screw_remove():
    """Screwdriver driving into a screw head: the screw-removal power-up."""
    s = _icon()
    # The driver is drawn tip-up and turned to point down-left, so its light side is on the right
    # of the upright drawing.
    handle = s.lin([(0, "#b32a1d"), (0.35, "#ff8068"), (1, "#c8321f")], 1, 0, 0, 0)
    steel = s.lin([(0, "#7d8895"), (0.4, "#f4f6f8"), (1, "#8b96a3")], 1, 0, 0, 0)
    driver = group(
        [
            rrect(-9, -60, 18, 64, 5, fill=steel, stroke=OUTLINE, stroke_width=5.5),
            path("M-9 -60 L-5 -70 H5 L9 -60 Z", fill="#c3ccd6", stroke=OUTLINE, stroke_width=5.5,
                 stroke_linejoin="round"),
            rrect(-15, -2, 30, 14, 4, fill="#c3ccd6", stroke=OUTLINE, stroke_width=5.5),
            rrect(-23, 10, 46, 54, 17, fill=handle, stroke=OUTLINE, stroke_width=6),
            path("M-10 22 V52 M0 20 V54 M10 22 V52", stroke="#7d1810", stroke_opacity=0.5,
                 stroke_width=4, stroke_linecap="round"),
            rrect(10, 16, 7, 26, 3.5, fill="#fff", fill_opacity=0.5),
        ],
        transform="translate(75 54) rotate(220) scale(0.84)",
    )
    s.add(screw_head(s, 37, 91, 30, METALS["silver"], slot_angle=40))
    s.add(driver)
    return s


def icon_electric():
    s = _icon()
    pts = bolt_points(28, 12, 74, 104)
    s.add(path(poly(pts), fill="#fff6c0", fill_opacity=0.5, stroke="#fff6c0", stroke_opacity=0.5,
               stroke_width=16, stroke_linejoin="round"))
    fill = s.lin([(0, "#fff7a8"), (0.5, "#ffd23a"), (1, "#ff9a14")])
    s.add(path(poly(pts), fill=fill, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"))
    s.add(path(poly([(72, 19), (46, 62), (55, 62), (79, 21)]), fill="#fff", fill_opacity=0.7))
    return s


def _arrow_icon(arc, head, colour):
    s = _icon()
    head_d = rounded_poly(head, 3)
    s.add(path(head_d, fill=OUTLINE, stroke=OUTLINE, stroke_width=12, stroke_linejoin="round"))
    s.add(outlined_stroke(arc, 20, colour, 6))
    s.add(path(head_d, fill=colour, stroke=colour, stroke_width=1, stroke_linejoin="round"))
    return s


def icon_undo():
    s = _arrow_icon("M100 98 C108 58 82 34 56 38 C46 40 40 44 35 49", [(8, 30), (46, 24), (38, 66)],
                    "#5ec2ff")
    s.add(path("M92 74 C90 56 76 46 60 46", fill="none", stroke="#fff", stroke_opacity=0.6,
               stroke_width=5, stroke_linecap="round"))
    return s


def icon_restart():
    arc = arc_path(64, 66, 38, -60, 215)
    a = math.radians(-60)
    ex, ey = 64 + 38 * math.cos(a), 66 + 38 * math.sin(a)
    head = [(ex - 20, ey - 16), (ex + 22, ey - 6), (ex - 6, ey + 26)]
    s = _arrow_icon(arc, head, "#7ad14a")
    s.add(path(arc_path(64, 66, 38, 150, 205), fill="none", stroke="#fff", stroke_opacity=0.6,
               stroke_width=5, stroke_linecap="round"))
    return s


def icon_add_hole():
    s = _icon()
    wood = s.lin([(0, "#f3c98a"), (1, "#d49a52")])
    s.add(circle(58, 60, 50, fill=wood, stroke=OUTLINE, stroke_width=6))
    s.add(circle(58, 60, 30, fill=s.lin([(0, "#000", 0.4), (1, "#fff", 0.4)])))
    s.add(circle(58, 61, 21, fill=s.lin([(0, "#050302"), (1, "#4e3320")]), stroke="#1c0f06",
                 stroke_width=2))
    s.add(circle(96, 96, 24, fill=s.lin([(0, "#a9ee74"), (1, "#3a8c22")]), stroke=OUTLINE,
                 stroke_width=5))
    s.add(path("M96 84 V108 M84 96 H108", stroke="#fff", stroke_width=8, stroke_linecap="round"))
    return s


def icon_golden_screw():
    s = _icon()
    s.add(screw_head(s, 62, 66, 52, METALS["gold"], slot_angle=12))
    s.add(shine(104, 22, 18))
    s.add(shine(22, 108, 9, 0.85))
    return s


def icon_ticket(colours, star):
    s = _icon()
    s.add(ticket(s, C, C, 102, 64, colours, angle=-14, star=star))
    return s


def icon_ticket_double(colours, star):
    s = _icon()
    s.add(ticket(s, 58, 52, 88, 54, colours, angle=-24, star=star))
    s.add(ticket(s, 68, 78, 88, 54, colours, angle=-6, star=star))
    return s


def icon_star():
    s = _icon()
    pts = star_points(C, 68, 58, 27)
    fill = s.lin([(0, "#fff38a"), (0.5, "#ffc928"), (1, "#f08c0a")])
    s.add(path(rounded_poly(pts, 7), fill=fill, stroke=OUTLINE, stroke_width=6,
               stroke_linejoin="round"))
    s.add(path(rounded_poly(star_points(C, 66, 40, 18), 4), fill="#fff", fill_opacity=0.25))
    s.add(ellipse(48, 50, 9, 5, fill="#fff", fill_opacity=0.75, transform="rotate(-35 48 50)"))
    return s


def icon_timer():
    s = _icon()
    rim = s.lin([(0, "#ffc06a"), (1, "#e0621c")])
    s.add(rrect(54, 6, 20, 18, 5, fill=rim, stroke=OUTLINE, stroke_width=5))
    s.add(rrect(92, 22, 16, 12, 4, fill=rim, stroke=OUTLINE, stroke_width=5,
                transform="rotate(40 100 28)"))
    s.add(circle(64, 72, 50, fill=rim, stroke=OUTLINE, stroke_width=6))
    s.add(circle(64, 72, 38, fill=s.lin([(0, "#ffffff"), (1, "#f2e6d2")]),
                 stroke=darker("#e0621c", 0.3), stroke_width=3))
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 30 if k % 3 else 26
        s.add(path(f"M{64 + r0 * math.cos(a)} {72 + r0 * math.sin(a)} L{64 + 34 * math.cos(a)} "
                   f"{72 + 34 * math.sin(a)}", stroke=OUTLINE, stroke_width=3 if k % 3 else 4,
                   stroke_linecap="round"))
    s.add(path("M64 72 V48", stroke=OUTLINE, stroke_width=6, stroke_linecap="round"))
    s.add(path("M64 72 L80 82", stroke="#e0462a", stroke_width=5, stroke_linecap="round"))
    s.add(circle(64, 72, 5, fill=OUTLINE))
    s.add(path(arc_path(64, 72, 44, 200, 250), fill="none", stroke="#fff", stroke_opacity=0.7,
               stroke_width=5, stroke_linecap="round"))
    return s


def icon_gift():
    s = _icon()
    red = s.lin([(0, "#ff8a72"), (1, "#c8321f")])
    ribbon = s.lin([(0, "#fff3a0"), (1, "#f0b020")])
    s.add(path("M64 38 C34 -4 4 24 36 40 Z M64 38 C94 -4 124 24 92 40 Z", fill=ribbon,
               stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
    s.add(rrect(20, 56, 88, 62, 8, fill=red, stroke=OUTLINE, stroke_width=6))
    s.add(rrect(12, 36, 104, 26, 8, fill=red, stroke=OUTLINE, stroke_width=6))
    s.add(rrect(55, 36, 18, 82, 2, fill=ribbon, stroke=OUTLINE, stroke_width=4))
    s.add(rrect(18, 40, 92, 6, 3, fill="#fff", fill_opacity=0.45))
    return s


def icon_trophy():
    s = _icon()
    gold = s.lin([(0, "#fff3a0"), (0.5, "#f7c23c"), (1, "#c07d0c")], 0, 0, 1, 0.6)
    s.add(path("M30 26 C6 26 8 62 40 64 M98 26 C122 26 120 62 88 64", fill="none", stroke=OUTLINE,
               stroke_width=16, stroke_linecap="round"))
    s.add(path("M30 26 C6 26 8 62 40 64 M98 26 C122 26 120 62 88 64", fill="none", stroke=gold,
               stroke_width=7, stroke_linecap="round"))
    s.add(path("M28 14 H100 V40 C100 66 82 80 64 80 C46 80 28 66 28 40 Z", fill=gold,
               stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"))
    s.add(rrect(56, 78, 16, 18, 3, fill=gold, stroke=OUTLINE, stroke_width=5))
    s.add(rrect(34, 94, 60, 22, 6, fill=s.lin([(0, "#b06a3a"), (1, "#6d3a1a")]), stroke=OUTLINE,
                stroke_width=6))
    s.add(path(rounded_poly(star_points(64, 44, 16, 7), 2), fill="#fff", fill_opacity=0.85))
    s.add(rrect(38, 20, 8, 34, 4, fill="#fff", fill_opacity=0.5))
    return s


# ---- interface glyphs ------------------------------------------------------------------------


def _glyph_icon(d, fill_rule=None):
    s = _icon()
    s.add(glyph(d, fill_rule=fill_rule))
    return s


def icon_pause():
    return _glyph_icon(rounded_poly([(34, 26), (56, 26), (56, 100), (34, 100)], 9)
                       + rounded_poly([(72, 26), (94, 26), (94, 100), (72, 100)], 9))


def icon_play():
    return _glyph_icon(rounded_poly([(38, 22), (104, 62), (38, 102)], 12))


def icon_home():
    house = rounded_poly([(64, 14), (118, 62), (102, 62), (102, 110), (26, 110), (26, 62),
                          (10, 62)], 7)
    door = rounded_poly([(52, 110), (52, 80), (76, 80), (76, 110)], 5)
    return _glyph_icon(house + door, fill_rule="evenodd")


def icon_settings():
    pts = []
    teeth = 8
    for k in range(teeth):
        base = k * 360 / teeth
        for da, r in [(-15, 40), (-9, 54), (9, 54), (15, 40)]:
            a = math.radians(base + da)
            pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    d = rounded_poly(pts, 4) + " M80 64 A16 16 0 1 0 48 64 A16 16 0 1 0 80 64 Z"
    return _glyph_icon(d, fill_rule="evenodd")


def icon_close():
    s = _icon()
    s.add(stroke_glyph("M34 34 L94 94 M94 34 L34 94", 24))
    return s


def icon_plus():
    s = _icon()
    s.add(stroke_glyph("M64 26 V102 M26 64 H102", 26))
    return s


def icon_check():
    s = _icon()
    s.add(stroke_glyph("M28 66 L54 92 L102 38", 24))
    return s


def icon_video_ad():
    body = rounded_poly([(10, 36), (84, 36), (84, 96), (10, 96)], 14)
    lens = rounded_poly([(90, 56), (118, 38), (118, 94), (90, 76)], 6)
    play = rounded_poly([(36, 50), (62, 66), (36, 82)], 4)
    return _glyph_icon(body + lens + play, fill_rule="evenodd")


def icon_sound():
    speaker = rounded_poly([(14, 48), (38, 48), (66, 22), (66, 106), (38, 80), (14, 80)], 6)
    s = _icon()
    s.add(glyph(speaker))
    s.add(stroke_glyph("M82 46 Q94 64 82 82 M96 32 Q118 64 96 96", 10))
    return s


def icon_music():
    s = _icon()
    s.add(glyph("M44 32 L104 18 V88 A16 13 0 1 1 90 76 V42 L58 50 V98 A16 13 0 1 1 44 86 Z"))
    return s


def icon_vibrate():
    s = _icon()
    phone = rounded_poly([(40, 14), (88, 14), (88, 114), (40, 114)], 12)
    screen = rounded_poly([(48, 28), (80, 28), (80, 96), (48, 96)], 4)
    s.add(glyph(phone + screen, fill_rule="evenodd"))
    s.add(stroke_glyph("M24 44 L16 54 L24 64 L16 74 L24 84 M104 44 L112 54 L104 64 L112 74 L104 84",
                       7))
    return s


def all_sprites():
    items = [
        ("icon_hammer", icon_hammer(), "hammer power-up"),
        ("icon_screw_remove", icon_screw_remove(), "screw-removal power-up: screwdriver and screw"),
        ("icon_electric", icon_electric(), "electric strike power-up: lightning bolt"),
        ("icon_undo", icon_undo(), "undo power-up: blue curved arrow"),
        ("icon_restart", icon_restart(), "restart power-up: green circular arrow"),
        ("icon_add_hole", icon_add_hole(), "add-hole power-up: a hole with a plus badge"),
        ("icon_golden_screw", icon_golden_screw(), "golden screw currency"),
        ("ticket_silver", icon_ticket(SILVER_TICKET, ("#ffffff", "#9aa6b4")), "one silver ticket"),
        ("ticket_silver_double", icon_ticket_double(SILVER_TICKET, ("#ffffff", "#9aa6b4")),
         "two silver tickets"),
        ("ticket_blue", icon_ticket(BLUE_TICKET, ("#fff3a0", "#c07d0c")), "one blue ticket"),
        ("ticket_blue_double", icon_ticket_double(BLUE_TICKET, ("#fff3a0", "#c07d0c")),
         "two blue tickets"),
        ("icon_star", icon_star(), "gold star"),
        ("icon_timer", icon_timer(), "stopwatch for the level timer and extra time"),
        ("icon_gift", icon_gift(), "gift box reward"),
        ("icon_trophy", icon_trophy(), "trophy for the league"),
        ("icon_pause", icon_pause(), "white pause glyph"),
        ("icon_play", icon_play(), "white play glyph"),
        ("icon_home", icon_home(), "white home glyph"),
        ("icon_settings", icon_settings(), "white gear glyph"),
        ("icon_close", icon_close(), "white close (X) glyph"),
        ("icon_plus", icon_plus(), "white plus glyph"),
        ("icon_check", icon_check(), "white tick glyph"),
        ("icon_video_ad", icon_video_ad(), "white video camera glyph with a play mark (watch ad)"),
        ("icon_sound", icon_sound(), "white speaker glyph"),
        ("icon_music", icon_music(), "white music note glyph"),
        ("icon_vibrate", icon_vibrate(), "white vibrating phone glyph"),
    ]
    return [(n, svg, (0.5, 0.5), None, note) for n, svg, note in items]
