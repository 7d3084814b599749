#!/usr/bin/env python3
"""Draw the 21 horse kinds of Five Lanes as SVGs (stdlib only).

All pictures share one style: flat fills, bold dark outlines, a soft
ground shadow, 256x256 viewBox, the mount FACING RIGHT (the game mirrors
team B).  Ground line is y=236; the nose/front of each mount is near x=236.

Run:  python3 tools/art/make_horses.py   -> assets/textures/horses/*.svg
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import (INK, SW, doc, path, circle, ellipse, rect, line, limb,  # noqa: E402
                    group, scale_about, star, lin_grad, rad_grad)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "textures", "horses"))

GROUND = 236
SKIN = "#f2c29b"


def shade(hex_colour, f):
    """Darken (f<1) or lighten (f>1) a #rrggbb colour."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if f < 1:
        r, g, b = (int(c * f) for c in (r, g, b))
    else:
        t = f - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return "#%02x%02x%02x" % (max(0, min(255, r)), max(0, min(255, g)), max(0, min(255, b)))


def shadow(cx=130, rx=96):
    return ellipse(cx, GROUND + 4, rx, 9, "#000000", sw=0, extra='opacity="0.22"')


# ------------------------------------------------------------------ mounts

def horse(coat, mane, hoof="#3b2f2f", thin=False, blanket=None, emblem="",
          armour=None, tail_extra="", mane_path=None, eye="#221b2e", saddle=True):
    """Galloping horse facing right.  Returns (behind, front) svg parts:
    'behind' holds far legs + tail, 'front' the body, near legs, mane, tack."""
    far = shade(coat, 0.72)
    lw = 13 if thin else 17
    behind = []
    # far legs (darker)
    behind.append(limb([(166, 166), (182, 196), (172, 222), (180, 230)], far, lw, tip=hoof))
    behind.append(limb([(96, 166), (102, 202), (92, 222), (96, 232)], far, lw, tip=hoof))
    # tail
    behind.append(path("M 64 138 C 40 128, 24 146, 20 172 C 18 188, 24 200, 32 208 "
                       "C 34 190, 40 172, 50 164 C 44 182, 46 196, 52 204 "
                       "C 56 180, 62 164, 70 154 Z", mane))
    behind.append(tail_extra)

    front = []
    if thin:
        body = ("M 62 150 C 60 132, 82 128, 110 130 C 130 132, 146 130, 160 122 "
                "C 170 110, 178 94, 188 78 L 190 62 L 200 72 "
                "C 212 74, 226 90, 236 104 C 240 112, 236 120, 226 120 "
                "C 216 120, 208 116, 200 110 C 196 124, 194 138, 186 152 "
                "C 180 166, 170 172, 156 172 C 140 170, 128 176, 112 174 "
                "C 96 172, 80 176, 68 168 C 60 162, 60 156, 62 150 Z")
    else:
        body = ("M 58 150 C 56 128, 80 122, 110 124 C 130 126, 146 126, 160 118 "
                "C 170 108, 178 92, 188 76 L 190 62 L 200 72 "
                "C 212 74, 226 90, 236 104 C 240 112, 236 120, 226 120 "
                "C 216 120, 208 116, 200 110 C 196 124, 194 140, 188 158 "
                "C 184 172, 172 180, 156 180 L 100 180 "
                "C 80 180, 64 176, 58 168 C 54 162, 56 156, 58 150 Z")
    # near legs drawn under the body so the hip joins cleanly
    front.append(limb([(178, 160), (196, 192), (208, 218), (220, 226)], coat, lw, tip=hoof))
    front.append(limb([(78, 160), (68, 196), (52, 214), (42, 222)], coat, lw, tip=hoof))
    front.append(path(body, coat))
    if thin:
        # visible ribs on the old nag
        for x in (112, 124, 136):
            front.append(line([(x, 140), (x + 4, 160)], shade(coat, 0.7), 3))
    # mane
    front.append(path(mane_path or
                      "M 194 68 C 180 70, 170 90, 160 104 C 156 112, 150 118, 144 124 "
                      "L 150 110 L 140 116 L 150 100 L 142 102 C 154 86, 166 70, 180 64 "
                      "C 186 62, 192 64, 194 68 Z", mane))
    if armour:
        # chanfron (head armour) + crinet
        front.append(path("M 202 78 C 212 80, 224 92, 230 102 L 222 108 C 214 100, 206 92, 198 88 Z",
                          armour, sw=4))
    # eye + nostril
    front.append(circle(210, 88, 4.5, eye, sw=0))
    front.append(ellipse(229, 109, 3, 2.2, INK, sw=0))
    # bridle
    front.append(line([(200, 78), (214, 110), (228, 114)], INK, 3))
    if blanket:
        front.append(path("M 76 124 C 96 116, 130 116, 152 116 C 156 130, 158 146, 156 164 "
                          "C 130 172, 100 172, 72 164 C 68 150, 70 134, 76 124 Z", blanket))
        front.append(path("M 74 156 C 100 164, 130 164, 156 156", "none", sw=3,
                          stroke=shade(blanket, 0.6)))
    front.append(emblem)
    # saddle
    if saddle:
        front.append(path("M 106 122 C 112 110, 140 110, 148 120 L 146 126 L 108 128 Z", "#6b3e26", sw=4))
    return "".join(behind), "".join(front)


def saddle_pt():
    return 126, 116


# ------------------------------------------------------------------ riders

def rider(torso, legs, boots, arm=None, head_fn=None, skin=SKIN, far_arm="",
          hand_item="", rein=True, torso_path=None, behind=""):
    """Seated rider on a horse whose saddle is at ~ (126,116).
    Returns svg drawn in front of the horse body."""
    arm = arm or torso
    parts = [behind, far_arm]
    # near leg: thigh forward, shin down along the horse side
    parts.append(limb([(120, 116), (142, 130), (140, 156), (150, 160)], legs, 15, tip=boots, tip_len=2))
    parts.append(path(torso_path or
                      "M 110 122 C 106 102, 110 86, 120 78 L 140 78 "
                      "C 150 86, 152 104, 146 122 Z", torso))
    # head
    if head_fn:
        parts.append(head_fn())
    else:
        parts.append(circle(132, 62, 15, skin))
    # near arm reaching to the reins or holding an item
    if rein:
        parts.append(line([(170, 104), (204, 100)], INK, 3))
    parts.append(hand_item)
    return "".join(parts)


def arm_to(pts, colour, hand=SKIN, w=11):
    x, y = pts[-1]
    return limb(pts, colour, w) + circle(x, y, 6.5, hand, sw=4)


def plain_head(skin=SKIN, cx=132, cy=62, r=15):
    return circle(cx, cy, r, skin) + circle(cx + 8, cy - 2, 2.4, INK, sw=0)


def knight_helm(metal, visor=True, plume=None, plume2=None, crest=None):
    out = []
    if plume2:
        out.append(path("M 120 46 C 100 30, 84 36, 72 52 C 90 44, 102 46, 116 58 Z", plume2, sw=5))
    if plume:
        out.append(path("M 126 44 C 118 20, 100 14, 84 22 C 100 26, 108 34, 116 52 Z", plume, sw=5))
    out.append(path("M 114 78 L 114 56 C 114 40, 150 40, 150 56 L 150 78 Z", metal))
    if visor:
        out.append(path("M 132 60 L 150 60 L 150 66 L 132 66 Z", INK, sw=0))
        out.append(line([(140, 70), (140, 76)], INK, 2.5))
        out.append(line([(145, 70), (145, 76)], INK, 2.5))
    else:
        out.append(path("M 138 58 L 150 58 L 150 70 L 138 70 Z", SKIN, sw=3))
        out.append(circle(144, 62, 2.2, INK, sw=0))
    out.append(line([(118, 50), (122, 46)], "#ffffff", 3, extra='opacity="0.7"'))
    if crest:
        out.append(path("M 130 40 L 132 30 L 134 40 Z", crest, sw=3))
    return "".join(out)


def rank_emblem(n, colour):
    """n stars on the rear of the blanket: knight rank marker."""
    pos = {1: [(96, 144, 11)],
           2: [(86, 144, 9), (106, 144, 9)],
           3: [(84, 151, 8.5), (104, 151, 8.5), (94, 134, 8.5)],
           4: [(84, 134, 8), (104, 134, 8), (84, 152, 8), (104, 152, 8)]}[n]
    return "".join(path(star(x, y, r, r * 0.45), colour, sw=3) for x, y, r in pos)


def sword(hx, hy, blade="#dfe6ee", length=46, guard="#b08d3c", lean=12):
    """Sword held upright (leaning forward) in a hand at (hx, hy)."""
    tx, ty = hx + lean, hy - length
    return (limb([(hx - 1, hy + 10), (hx, hy)], "#6b3e26", 6, outline=3)
            + path("M %g %g L %g %g L %g %g L %g %g Z" % (hx - 5, hy - 5, tx - 4, ty + 8,
                                                       tx + 1, ty, hx + 5, hy - 5), blade, sw=4)
            + limb([(hx - 11, hy - 3), (hx + 11, hy - 7)], guard, 5, outline=3))


RS, RC = 1.15, (126, 124)   # riders are drawn a little larger than the mount


def rgroup(svg, s=RS):
    return group(svg, scale_about(s, *RC))


def rp(x, y, s=RS):
    """Map a rider-space point to picture space."""
    return RC[0] + (x - RC[0]) * s, RC[1] + (y - RC[1]) * s


def knight(rank):
    metals = {
        1: ("#c07a3a", "#8a5326", "#7a4b2a"),   # bronze armour, darker, horse coat
        2: ("#c5ced8", "#8893a0", "#8d8f96"),   # silver
        3: ("#f2c230", "#b98a14", "#9c5a2c"),   # gold
        4: ("#bff4ff", "#6fc7e0", "#f4f6fb"),   # diamond / shining
    }
    metal, dark, coat = metals[rank]
    blankets = {1: "#7a5a3a", 2: "#2f5fb0", 3: "#b3262e", 4: "#3d2fa8"}
    manes = {1: "#3b2a1c", 2: "#4a4d55", 3: "#2b1a12", 4: "#c9d6ea"}
    star_col = {1: "#e0a060", 2: "#e8eef4", 3: "#ffd84a", 4: "#c9fbff"}[rank]
    extra_behind = ""
    cape = ""
    if rank == 4:
        cape = path("M 118 80 C 100 90, 84 100, 60 104 C 66 112, 64 122, 58 128 "
                    "C 80 134, 100 130, 112 122 Z", "#2f63d8")
    plume = {1: None, 2: "#2f5fb0", 3: "#d8322d", 4: "#ffffff"}[rank]
    plume2 = "#ffd84a" if rank == 4 else (None if rank < 3 else None)
    b, f = horse(coat, manes[rank], blanket=blankets[rank],
                 emblem=rank_emblem(rank, star_col),
                 armour=(metal if rank >= 2 else None))
    torso = metal
    # pauldron on the shoulder for higher ranks
    pauldron = ""
    if rank >= 2:
        pauldron = path("M 120 84 C 124 74, 144 74, 146 88 C 138 92, 126 92, 120 84 Z", dark, sw=4)
    helm = (lambda: knight_helm(metal, visor=rank >= 2, plume=plume, plume2=plume2,
                                 crest=None))
    arm = arm_to([(134, 88), (150, 104), (166, 104)], dark, hand=dark)
    weapon = ""
    if rank == 1:
        weapon = sword(166, 100, length=38)
    elif rank == 2:
        weapon = sword(166, 100, length=46)
    elif rank == 3:
        weapon = sword(166, 100, length=52, blade="#fff6c8")
    else:
        weapon = sword(166, 100, length=58, blade="#e8fdff")
    shield = ""
    if rank >= 3:
        shield = path("M 100 92 L 120 88 L 122 112 C 118 124, 108 128, 100 130 C 94 122, 92 110, 100 92 Z",
                      dark, sw=5) + path(star(110, 108, 6, 3), star_col, sw=2)
    sparkles = ""
    if rank == 4:
        for (x, y, s) in ((60, 60, 10), (204, 42, 8), (92, 30, 7), (232, 150, 7)):
            sparkles += path("M %g %g L %g %g L %g %g L %g %g L %g %g L %g %g L %g %g L %g %g Z" % (
                x, y - s, x + s * 0.25, y - s * 0.25, x + s, y, x + s * 0.25, y + s * 0.25,
                x, y + s, x - s * 0.25, y + s * 0.25, x - s, y, x - s * 0.25, y - s * 0.25),
                "#fff7b0", sw=2.5)
    r = rider(torso, dark, INK, head_fn=helm, behind=cape + shield,
              hand_item=pauldron + weapon + arm)
    return doc(shadow() + b + f + rgroup(r) + sparkles)


KINDS = {}


def kind(resource, filename):
    def deco(fn):
        KINDS[resource] = (filename, fn)
        return fn
    return deco


@kind("初级骑士", "junior_knight")
def junior_knight():
    return knight(1)


@kind("中级骑士", "intermediate_knight")
def intermediate_knight():
    return knight(2)


@kind("高级骑士", "senior_knight")
def senior_knight():
    return knight(3)


@kind("超级骑士", "super_knight")
def super_knight():
    return knight(4)


# ------------------------------------------------------------------ helpers for creatures

def sparkle(x, y, s, colour="#fff7b0"):
    return path("M %g %g L %g %g L %g %g L %g %g L %g %g L %g %g L %g %g L %g %g Z" % (
        x, y - s, x + s * 0.25, y - s * 0.25, x + s, y, x + s * 0.25, y + s * 0.25,
        x, y + s, x - s * 0.25, y + s * 0.25, x - s, y, x - s * 0.25, y - s * 0.25), colour, sw=2.5)


def wind(pts_d, colour="#ffffff", w=5):
    """An outlined wind stroke along an SVG path."""
    return (path(pts_d, "none", sw=w + 8, stroke=INK) + path(pts_d, "none", sw=w, stroke=colour))


def boar(hide, bristle, snout, angry=False, tusk="#fff4d6"):
    far = shade(hide, 0.72)
    parts = []
    parts.append(limb([(176, 180), (182, 206), (179, 220), (178, 228)], far, 18, tip=INK))
    parts.append(limb([(92, 182), (96, 206), (92, 220), (90, 228)], far, 18, tip=INK))
    # curly tail
    parts.append(path("M 44 140 C 30 134, 20 142, 24 152 C 28 160, 38 156, 34 150", "none", sw=11, stroke=INK))
    parts.append(path("M 44 140 C 30 134, 20 142, 24 152 C 28 160, 38 156, 34 150", "none", sw=5, stroke=hide))
    # near legs
    if angry:
        parts.append(limb([(188, 178), (206, 200), (215, 212), (222, 220)], hide, 20, tip=INK))
        parts.append(limb([(70, 178), (56, 204), (46, 213), (38, 220)], hide, 20, tip=INK))
    else:
        parts.append(limb([(188, 180), (196, 206), (196, 220), (196, 228)], hide, 20, tip=INK))
        parts.append(limb([(70, 180), (64, 206), (63, 220), (62, 228)], hide, 20, tip=INK))
    # bristle ridge along the back (drawn under the body so only the spikes show)
    ridge = "M 52 128 "
    xs = list(range(56, 196, 14))
    for i, x in enumerate(xs):
        top = 96 - 14 * (1 - abs((x - 130) / 80.0)) if True else 96
        ridge += "L %g %g L %g %g " % (x + 7, top - (6 if i % 2 else 0), x + 14, 112 + abs(x - 130) * 0.12)
    ridge += "L 200 124 Z"
    parts.append(path(ridge, bristle))
    body = ("M 40 150 C 38 114, 86 98, 138 100 C 170 102, 192 112, 206 126 "
            "L 232 140 C 240 146, 240 162, 232 166 L 208 172 "
            "C 196 188, 170 198, 140 198 L 84 198 C 56 196, 40 178, 40 150 Z")
    parts.append(path(body, hide))
    # belly shade
    parts.append(path("M 60 184 C 90 194, 150 196, 190 182", "none", sw=4, stroke=shade(hide, 0.7)))
    # ear
    parts.append(path("M 180 112 L 186 88 L 200 114 Z", shade(hide, 0.85), sw=5))
    # snout
    parts.append(ellipse(234, 153, 7, 13, snout, sw=5))
    parts.append(circle(233, 148, 1.8, INK, sw=0) + circle(233, 158, 1.8, INK, sw=0))
    # tusk
    parts.append(path("M 214 168 C 226 172, 236 164, 238 148 C 232 158, 224 160, 214 160 Z", tusk, sw=4))
    # eye
    if angry:
        parts.append(circle(206, 134, 5.5, "#ffe14a", sw=3))
        parts.append(circle(207, 134, 2.4, INK, sw=0))
        parts.append(path("M 194 122 L 216 132 L 214 126 Z", INK, sw=3))
    else:
        parts.append(circle(206, 134, 4.5, INK, sw=0))
        parts.append(path("M 198 126 C 204 123, 210 124, 214 128", "none", sw=3, stroke=INK))
    return "".join(parts)


@kind("荒原豚", "wasteland_hog")
def wasteland_hog():
    hide, bristle = "#8a5a38", "#4a2f1e"
    dust = ""
    for x, y, r in ((34, 226, 10), (20, 218, 7), (48, 230, 6)):
        dust += circle(x, y, r, "#d8c49a", sw=4)
    scar = path("M 118 118 L 128 132 M 124 116 L 116 130", "none", sw=4, stroke=shade(hide, 0.55))
    mud = path("M 86 160 C 96 150, 110 156, 112 166 C 104 172, 92 172, 86 160 Z", "#6b4a2a", sw=3)
    return doc(shadow(134, 100) + dust + boar(hide, bristle, "#c08a6a") + scar + mud)


@kind("狂豚", "mad_hog")
def mad_hog():
    hide, bristle = "#d23a2c", "#6a1410"
    speed = ""
    for y, x0 in ((120, 8), (150, 2), (180, 12)):
        speed += wind("M %g %g L %g %g" % (x0, y, x0 + 26, y), "#ffd27a", 5)
    steam = ""
    for cx, cy, r in ((246, 128, 6), (240, 118, 5), (250, 138, 4)):
        steam += circle(cx, cy, r, "#ffffff", sw=3)
    body = boar(hide, bristle, "#f29a8a", angry=True)
    body = group(body, "rotate(-6 140 200)")
    return doc(shadow(134, 100) + speed + body + steam)


@kind("飓风", "hurricane")
def hurricane():
    coat, mane = "#8fd3ea", "#f1fdff"
    tornado = ""
    tornado += wind("M 26 60 C 70 40, 150 44, 168 60 C 150 74, 80 70, 56 84 C 90 90, 136 88, 150 100",
                    "#d6f6ff", 6)
    tornado += wind("M 10 120 C 30 100, 60 100, 62 116 C 62 128, 46 130, 42 120", "#ffffff", 5)
    b, f = horse(coat, mane, hoof="#2f5f7a", blanket=None, saddle=False,
                 mane_path=("M 194 68 C 170 60, 140 60, 110 72 C 130 74, 146 78, 150 84 "
                            "C 128 84, 110 92, 96 104 C 120 98, 140 100, 154 110 "
                            "C 160 112, 150 118, 144 124 C 160 112, 176 92, 194 68 Z"))
    swirl = wind("M 150 206 C 180 196, 220 200, 232 214 C 240 226, 220 236, 200 230", "#ffffff", 5)
    swirl += wind("M 24 230 C 40 214, 70 214, 86 222", "#d6f6ff", 5)
    swirl += wind("M 206 40 C 224 30, 244 36, 246 52 C 246 64, 232 66, 228 58", "#ffffff", 5)
    return doc(shadow() + tornado + b + f + swirl)


@kind("暴风雨", "rainstorm")
def rainstorm():
    coat, mane = "#34466a", "#141b2e"
    b, f = horse(coat, mane, hoof="#141b2e", eye="#ffe14a", saddle=False)
    rain = ""
    for x, y in ((70, 74), (96, 90), (122, 76), (150, 92), (176, 80), (58, 104), (200, 96)):
        rain += line([(x, y), (x - 8, y + 20)], INK, 8) + line([(x, y), (x - 8, y + 20)], "#7fc8ff", 3.5)
    cloud = path("M 52 62 C 36 62, 30 42, 46 36 C 46 18, 72 12, 82 24 C 90 4, 126 2, 134 22 "
                 "C 146 10, 174 14, 176 32 C 196 28, 208 44, 200 58 C 196 64, 188 66, 180 66 L 58 66 Z",
                 "#5f6d86")
    cloud += path("M 60 56 C 100 60, 150 60, 190 54", "none", sw=4, stroke="#8a97ad")
    bolt = path("M 186 50 L 168 96 L 184 96 L 170 138 L 210 82 L 192 82 L 204 50 Z", "#ffe14a", sw=5)
    blanket_bolt = path("M 116 128 L 106 146 L 116 146 L 110 162 L 128 140 L 118 140 L 124 128 Z",
                        "#ffe14a", sw=3)
    return doc(shadow() + rain + b + f + blanket_bolt + cloud + bolt)


@kind("堂吉诃德", "don_quixote")
def don_quixote():
    coat, mane = "#c2ae8e", "#7e6d57"
    b, f = horse(coat, mane, hoof="#4a3d30", thin=True, blanket="#8a6b8f")
    armour, dark = "#a3a8ad", "#6f757c"
    lance_back, lance_tip = rp(70, 124), rp(246, 66)
    lance = (limb([lance_back, lance_tip], "#c89a5a", 6, outline=4)
             + path("M %g %g l 16 -7 l -8 12 Z" % lance_tip, "#dfe6ee", sw=4))

    def head():
        return (path("M 124 64 C 124 80, 132 90, 140 94 C 142 84, 146 74, 146 64 Z", "#d8d8d8", sw=4)
                + circle(134, 52, 14, SKIN)
                + circle(141, 50, 2.2, INK, sw=0)
                + path("M 136 60 C 142 58, 148 60, 150 56", "none", sw=3, stroke=INK)
                # barber's basin helmet: shallow dome, wide brim with a notch
                + path("M 110 42 L 156 38 L 156 44 L 148 45 C 146 49, 140 49, 138 46 L 112 48 Z",
                       "#e0a93c", sw=4)
                + path("M 120 42 C 118 26, 148 24, 148 39 Z", "#e0a93c", sw=4)
                + line([(124, 34), (128, 30)], "#fff3c0", 3))
    torso = ("M 114 122 C 110 100, 114 80, 122 66 L 142 66 "
             "C 150 78, 150 102, 144 122 Z")
    arm = arm_to([(136, 78), (150, 96), (164, 100)], dark, hand=SKIN)
    buckler = circle(112, 100, 13, "#8a6b3a", sw=5) + circle(112, 100, 4, "#c9a45a", sw=3)
    r = rider(armour, "#7a6a5a", "#4a3d30", head_fn=head, torso_path=torso, behind=buckler,
              hand_item=arm)
    return doc(shadow() + b + f + rgroup(r) + lance)


@kind("刽子手", "executioner")
def executioner():
    coat, mane = "#433c4c", "#17131c"
    b, f = horse(coat, mane, hoof="#17131c", blanket="#7a1418",
                 emblem=path("M 88 136 L 110 136 L 104 146 L 110 156 L 88 156 L 94 146 Z", "#1b1b1b", sw=3))
    hood = "#1d1a22"

    def head():
        return (path("M 116 80 C 112 60, 118 40, 128 30 C 132 26, 136 28, 140 36 "
                     "C 148 50, 152 66, 150 80 Z", hood)
                + path("M 134 56 L 148 54 L 146 60 L 134 61 Z", "#f8f0e0", sw=2.5)
                + circle(142, 57.5, 2, INK, sw=0))
    handle_lo, handle_hi = (160, 118), (174, 26)
    axe = (limb([handle_lo, handle_hi], "#7a4a26", 6, outline=4)
           + path("M 170 36 C 184 26, 200 28, 210 38 C 204 50, 204 62, 208 74 "
                  "C 196 76, 184 68, 174 60 Z", "#c8d0d8", sw=5)
           + path("M 204 42 C 200 52, 200 62, 203 70", "none", sw=3, stroke="#ffffff"))
    arm = arm_to([(134, 86), (152, 96), (166, 90)], "#5a1a1a", hand=SKIN, w=13)
    r = rider("#5a1a1a", "#2a2228", INK, head_fn=head, rein=False, hand_item=axe + arm,
              torso_path="M 106 122 C 102 100, 108 84, 118 76 L 142 76 C 152 84, 154 104, 148 122 Z")
    return doc(shadow() + b + f + rgroup(r))


@kind("小孩", "child")
def child():
    coat, mane = "#e8b46c", "#fff2dc"
    b, f = horse(coat, mane, hoof="#7a4a2a", blanket="#ff8fb8",
                 emblem=path("M 96 138 C 96 130, 86 128, 84 136 C 82 128, 72 130, 72 138 "
                             "C 72 146, 84 152, 84 156 C 84 152, 96 146, 96 138 Z", "#ffffff", sw=3))

    def head():
        return (circle(134, 54, 21, SKIN)
                + circle(144, 52, 2.6, INK, sw=0)
                + circle(146, 62, 3.4, "#ff9f9f", sw=0, extra='opacity="0.8"')
                + path("M 140 66 C 144 69, 148 68, 150 65", "none", sw=2.5, stroke=INK)
                # cap with propeller
                + path("M 114 48 C 114 28, 154 28, 154 46 L 166 48 L 154 50 Z", "#3f8fe8", sw=5)
                + line([(134, 32), (134, 24)], INK, 3)
                + path("M 120 22 L 148 26 L 120 28 Z", "#ffd84a", sw=3))
    arm = arm_to([(136, 90), (152, 100), (166, 102)], "#ffd84a")
    r = rider("#ffd84a", "#4f7ad8", "#e84a4a", head_fn=head, hand_item=arm,
              torso_path="M 116 122 C 112 108, 116 94, 124 86 L 142 86 C 150 94, 150 110, 146 122 Z")
    pony = group(shadow() + b + f + rgroup(r), scale_about(0.84, 128, GROUND + 4))
    return doc(pony)


@kind("教官", "instructor")
def instructor():
    coat, mane = "#a0522d", "#4a2412"
    olive, dark = "#6b8440", "#45582a"
    stripes = (path("M 80 132 L 96 142 L 112 132 L 112 140 L 96 150 L 80 140 Z", "#ffd84a", sw=3)
               + path("M 80 146 L 96 156 L 112 146 L 112 154 L 96 164 L 80 154 Z", "#ffd84a", sw=3))
    b, f = horse(coat, mane, blanket=dark, emblem=stripes)

    def head():
        return (plain_head()
                + path("M 138 70 C 142 74, 148 74, 152 70", "none", sw=3, stroke="#5a3a2a")   # moustache
                # peaked cap
                + path("M 116 54 C 112 40, 124 36, 134 36 C 146 36, 154 42, 150 54 Z", olive, sw=5)
                + path("M 140 52 L 162 56 L 148 58 Z", INK, sw=3)
                + circle(134, 45, 3.5, "#ffd84a", sw=2)
                # whistle at the mouth
                + line([(146, 68), (156, 70)], "#dfe6ee", 6) + circle(157, 72, 4, "#dfe6ee", sw=2.5))
    lanyard = path("M 136 78 C 138 90, 144 90, 150 72", "none", sw=2.5, stroke="#d8322d")
    baton = (limb([(164, 104), (196, 76)], "#3b2a1c", 5, outline=3)
             + circle(196, 76, 4, "#ffd84a", sw=2.5))
    arm = arm_to([(134, 88), (150, 102), (164, 104)], olive)
    r = rider(olive, dark, INK, head_fn=head, rein=False, hand_item=lanyard + baton + arm)
    return doc(shadow() + b + f + rgroup(r))


@kind("救星", "savior")
def savior():
    coat, mane = "#fbf8ee", "#f0c040"
    cross = (path("M 90 128 L 100 128 L 100 138 L 110 138 L 110 148 L 100 148 L 100 164 "
                  "L 90 164 L 90 148 L 80 148 L 80 138 L 90 138 Z", "#f0c040", sw=3))
    b, f = horse(coat, mane, hoof="#c9a040", blanket="#ffffff", emblem=cross)
    glow = circle(132, 80, 70, "url(#glow)", sw=0)
    defs = rad_grad("glow", 132, 80, 70, [("0%", "#fff6b0", "0.85"), ("60%", "#ffe680", "0.35"),
                                          ("100%", "#ffe680", "0")])

    def head():
        return (path("M 118 64 C 114 44, 150 40, 150 58 L 150 64 C 146 56, 124 52, 118 64 Z", "#f0c040", sw=4)
                + plain_head()
                + path("M 118 60 C 116 72, 118 80, 124 84", "none", sw=6, stroke="#f0c040")
                + ellipse(134, 34, 18, 6, "none", sw=9, stroke=INK)
                + ellipse(134, 34, 18, 6, "none", sw=4.5, stroke="#ffe14a"))
    staff = (limb([(164, 112), (176, 28)], "#f0c040", 5, outline=3)
             + path("M 170 36 L 182 38 L 184 26 L 192 28 L 190 40 L 202 42 L 200 50 L 188 48 "
                    "L 186 60 L 178 58 L 180 46 L 168 44 Z", "#ffe14a", sw=3))
    arm = arm_to([(134, 88), (152, 100), (166, 102)], "#ffffff")
    trim = path("M 126 80 L 126 122", "none", sw=5, stroke="#f0c040")
    r = rider("#ffffff", "#f3ead0", "#c9a040", head_fn=head, rein=False, hand_item=trim + staff + arm)
    return doc(shadow() + glow + b + f + rgroup(r), defs=defs)


@kind("淑女", "lady")
def lady():
    coat, mane = "#f3eee8", "#b8926a"
    ribbon = path("M 46 150 L 34 142 L 34 160 Z M 46 150 L 58 142 L 58 160 Z", "#ff6fa8", sw=3)
    b, f = horse(coat, mane, hoof="#8a7a6a", tail_extra=ribbon)
    dress = "#e86aa6"

    def head():
        return (circle(126, 48, 10, "#6b3e26")                 # hair bun
                + plain_head(cy=60, r=14)
                + path("M 118 56 C 118 42, 146 40, 146 54 C 136 50, 126 50, 118 56 Z", "#6b3e26", sw=4)
                + path("M 138 66 C 141 68, 144 68, 146 66", "none", sw=2.5, stroke="#d8322d"))
    # side-saddle: long skirt draped down the near side
    skirt = path("M 110 112 C 104 136, 96 160, 92 178 C 116 186, 150 186, 170 176 "
                 "C 164 156, 154 132, 146 112 Z", dress)
    skirt += path("M 100 166 C 116 174, 146 174, 166 166", "none", sw=4, stroke="#ffffff")
    skirt += path("M 120 140 C 122 154, 122 166, 120 178 M 136 138 C 140 152, 142 164, 142 178", "none",
                  sw=3, stroke=shade(dress, 0.7))
    parasol = (line([(158, 96), (160, 30)], INK, 8) + line([(158, 96), (160, 30)], "#f3e0c8", 3.5)
               + path("M 118 40 C 126 8, 196 6, 204 36 C 196 30, 188 32, 182 38 C 174 30, 166 30, 160 36 "
                      "C 154 30, 144 30, 140 38 C 134 32, 124 32, 118 40 Z", "#ffd1e6", sw=5)
               + path("M 160 12 L 140 37 M 160 12 L 182 37", "none", sw=3, stroke="#e86aa6")
               + circle(160, 10, 4, "#e86aa6", sw=3))
    arm = arm_to([(134, 84), (150, 96), (158, 96)], dress)
    torso = "M 114 114 C 112 100, 116 86, 122 78 L 138 78 C 146 86, 148 100, 144 114 Z"
    r_parts = (skirt + path(torso, dress) + path("M 122 80 C 128 86, 134 86, 138 80", "#ffffff", sw=3)
               + head() + parasol + arm)
    return doc(shadow() + b + f + rgroup(r_parts))


@kind("冠军", "champion")
def champion():
    coat, mane = "#dcc9a0", "#7a5a3a"
    laurel = (path("M 80 146 C 78 132, 86 124, 96 122", "none", sw=4, stroke="#3f8f3a")
              + path("M 112 146 C 114 132, 106 124, 96 122", "none", sw=4, stroke="#3f8f3a"))
    for x, y in ((80, 138), (84, 128), (112, 138), (108, 128)):
        laurel += ellipse(x, y, 5, 3, "#5fb04a", sw=2)
    laurel += circle(96, 148, 7, "#ffd84a", sw=3)
    b, f = horse(coat, mane, blanket="#6a2fa0", emblem=laurel)
    cape = path("M 118 80 C 100 92, 82 104, 64 106 C 70 116, 66 126, 60 132 "
                "C 84 138, 104 132, 114 122 Z", "#8a3fd0")

    def head():
        crown = ""
        for i, (x, y) in enumerate(((116, 52), (120, 44), (126, 40), (142, 40), (148, 44), (152, 52))):
            crown += ellipse(x, y, 6, 3.5, "#5fb04a", sw=2.5,
                             extra='transform="rotate(%d %g %g)"' % ((-50, -30, -10, 10, 30, 50)[i], x, y))
        return plain_head() + path("M 136 70 C 140 73, 145 73, 148 70", "none", sw=2.5, stroke=INK) + crown
    trophy = (path("M 160 20 L 188 20 C 188 40, 182 48, 174 50 C 166 48, 160 40, 160 20 Z", "#ffd84a", sw=4)
              + path("M 160 24 C 150 24, 150 36, 162 38 M 188 24 C 198 24, 198 36, 186 38", "none",
                     sw=4, stroke=INK)
              + rect(170, 50, 8, 8, "#e0a92c", sw=3) + rect(164, 58, 20, 7, "#e0a92c", rx=2, sw=3)
              + line([(166, 26), (168, 38)], "#fff6c8", 3))
    arm = arm_to([(136, 84), (156, 74), (170, 62)], "#8a3fd0")
    r = rider("#b07ad8", "#4a2a6a", INK, head_fn=head, behind=cape, rein=False, hand_item=trophy + arm)
    return doc(shadow() + b + f + rgroup(r) + sparkle(222, 36, 9) + sparkle(132, 14, 7))


@kind("执旗手", "standard_bearer")
def standard_bearer():
    coat, mane = "#6b4a36", "#2b1a12"
    tab = "#2f6fd0"
    b, f = horse(coat, mane, blanket=tab,
                 emblem=path("M 84 130 L 108 130 L 108 160 L 96 152 L 84 160 Z", "#ffd84a", sw=3))
    pole_lo, pole_hi = (166, 118), (150, 0)
    flag = group(path("M 152 8 C 124 -2, 104 20, 72 10 C 60 6, 50 8, 42 12 "
                      "C 48 30, 46 48, 40 62 C 60 54, 80 60, 100 66 C 124 72, 140 58, 156 62 Z", "#e8402c")
                 + path("M 96 20 L 104 36 L 122 36 L 108 46 L 114 62 L 98 52 L 84 60 L 90 44 L 76 34 L 92 34 Z",
                        "#ffd84a", sw=3), "translate(0 6)")
    pole = limb([pole_lo, (151, 12)], "#c89a5a", 6, outline=3) + circle(151, 10, 6, "#ffd84a", sw=3)
    arm = arm_to([(134, 88), (150, 98), (162, 94)], tab)
    hat = lambda: plain_head() + path("M 116 56 C 114 40, 150 38, 150 54 Z", "#e8402c", sw=5)         + path("M 114 56 L 152 52", "none", sw=5, stroke=INK)
    r = rider(tab, "#2b2b3a", INK, head_fn=hat, rein=False, behind=flag, hand_item=pole + arm)
    return doc(shadow() + b + f + rgroup(r))


@kind("灯笼圆盾", "lantern_round_shield")
def lantern_round_shield():
    coat, mane = "#9b6b43", "#3b2418"
    teal, dark = "#2f9a92", "#1f6a64"
    b, f = horse(coat, mane, blanket="#c8322a")
    defs = rad_grad("lantern", 158, 108, 34, [("0%", "#fff3a0"), ("55%", "#ffb23a"), ("100%", "#e8602c")])

    def head():
        return (plain_head()
                + path("M 116 58 C 114 40, 150 38, 150 56 Z", teal, sw=5)
                + line([(133, 40), (136, 30)], INK, 3) + circle(137, 28, 5, "#d8322d", sw=3))
    shield = (circle(158, 108, 34, dark)
              + circle(158, 108, 27, "url(#lantern)", sw=3)
              # lantern: cap, body, ribs, tassel
              + rect(151, 86, 14, 6, INK, rx=2, sw=0)
              + ellipse(158, 108, 12, 15, "#e8322a", sw=3.5)
              + path("M 158 93 L 158 123 M 151 96 C 146 104, 146 112, 151 120 M 165 96 C 170 104, 170 112, 165 120",
                     "none", sw=2.5, stroke="#ffd84a")
              + rect(151, 122, 14, 5, INK, rx=2, sw=0)
              + line([(158, 127), (158, 134)], "#ffd84a", 3))
    for a in range(0, 360, 45):
        import math
        x = 158 + 31 * math.cos(math.radians(a))
        y = 108 + 31 * math.sin(math.radians(a))
        shield += circle(x, y, 2.5, "#ffd84a", sw=0)
    spear = limb([(110, 120), (120, 10)], "#7a4a26", 5, outline=3) +         path("M 114 18 L 121 -2 L 127 18 Z", "#dfe6ee", sw=3)
    r = rider(teal, dark, INK, head_fn=head, rein=False, behind=spear, hand_item=shield)
    return doc(shadow() + b + f + rgroup(r), defs=defs)


@kind("无面", "faceless")
def faceless():
    coat, mane = "#8a8494", "#1b1822"
    cloak = "#3c3748"
    b, f = horse(coat, mane, hoof="#1b1822", blanket="#1f1c26", eye="#dcd6ff",
                 emblem=ellipse(96, 144, 10, 13, "#f4f1ea", sw=3))

    def head():
        return (path("M 112 84 C 106 60, 114 36, 132 32 C 150 34, 158 56, 154 84 Z", cloak)
                + ellipse(138, 60, 12, 17, "#f4f1ea", sw=4))
    tatter = path("M 110 84 C 96 104, 88 120, 72 132 L 84 130 L 80 142 L 94 132 L 100 142 L 108 122 Z", cloak)
    arm = arm_to([(134, 88), (150, 100), (166, 104)], cloak, hand="#d8d4e4")
    r = rider(cloak, "#25212e", INK, head_fn=head, behind=tatter, hand_item=arm,
              torso_path="M 104 124 C 100 104, 108 86, 118 78 L 142 78 C 152 86, 156 106, 150 124 Z")
    wisps = (path("M 40 70 C 50 60, 44 50, 54 40", "none", sw=4, stroke="#9f97b8", extra='opacity="0.8"')
             + path("M 212 30 C 220 22, 214 14, 222 6", "none", sw=4, stroke="#9f97b8", extra='opacity="0.8"'))
    return doc(shadow() + wisps + b + f + rgroup(r))


@kind("蛇牙", "snake_fang")
def snake_fang():
    coat, mane = "#3a4a2e", "#17210f"
    green, dark = "#4fae3a", "#2a6a22"
    s_emblem = path("M 104 132 C 90 124, 78 134, 90 142 C 102 148, 100 160, 84 156", "none", sw=9, stroke=INK) +         path("M 104 132 C 90 124, 78 134, 90 142 C 102 148, 100 160, 84 156", "none", sw=4.5, stroke="#c8f04a")
    b, f = horse(coat, mane, hoof="#17210f", blanket=dark, emblem=s_emblem, eye="#c8f04a")

    def head():
        return (plain_head()
                # serpent-head helmet: upper jaw over the brow, fangs hanging down
                + path("M 112 62 C 110 40, 132 34, 150 42 C 160 46, 166 52, 166 58 "
                       "L 146 58 C 136 56, 124 60, 118 66 Z", green, sw=5)
                + path("M 148 58 L 151 70 L 154 58 Z M 158 58 L 160 67 L 163 58 Z", "#ffffff", sw=2.5)
                + circle(146, 48, 3.2, "#ffe14a", sw=2)
                + path("M 122 44 L 128 40 M 130 42 L 136 38", "none", sw=3, stroke=dark))
    spear = (limb([(160, 112), (186, 28)], "#3b2a1c", 5, outline=3)
             + path("M 182 36 C 176 26, 190 22, 184 12 C 196 18, 196 30, 190 40 Z", "#c8f04a", sw=3.5))
    scales = ""
    for x, y in ((120, 96), (132, 96), (126, 106), (138, 106), (120, 116), (132, 116)):
        scales += path("M %g %g C %g %g, %g %g, %g %g" % (x - 5, y, x - 4, y + 5, x + 4, y + 5, x + 5, y),
                       "none", sw=2.5, stroke=dark)
    arm = arm_to([(134, 88), (150, 102), (162, 106)], green)
    r = rider(green, dark, INK, head_fn=head, rein=False, hand_item=scales + spear + arm)
    tongue = path("M 236 112 L 250 112 L 254 108 M 250 112 L 254 116", "none", sw=2.5, stroke="#d8322d")
    return doc(shadow() + b + f + tongue + rgroup(r))


@kind("魔山", "demon_mountain")
def demon_mountain():
    coat, mane = "#2c2834", "#0f0d14"
    plate, dark, red = "#57505f", "#34303c", "#e8322a"
    spikes = path("M 76 124 L 84 108 L 92 122 L 100 104 L 108 120 L 116 102 L 124 120 Z", dark, sw=4)
    b, f = horse(coat, mane, hoof="#0f0d14", blanket=plate, armour=plate, eye=red,
                 emblem=path("M 82 134 L 110 134 L 106 156 L 96 162 L 86 156 Z", red, sw=3))
    mount = group(b + spikes + f, scale_about(1.08, 128, GROUND))

    def head():
        return (path("M 120 48 C 112 36, 104 30, 94 30 C 104 38, 108 48, 112 58 Z", "#e8e0d0", sw=4)
                + path("M 144 48 C 150 34, 160 28, 170 28 C 160 38, 156 48, 152 58 Z", "#e8e0d0", sw=4)
                + path("M 112 80 L 112 54 C 112 36, 152 36, 152 54 L 152 80 Z", plate)
                + path("M 130 60 L 152 58 L 152 64 L 130 66 Z", red, sw=0)
                + path("M 130 70 L 152 70", "none", sw=3, stroke=INK))
    pauldrons = (path("M 110 86 C 110 72, 130 70, 136 80 C 130 90, 118 92, 110 86 Z", dark, sw=5)
                 + path("M 114 76 L 110 64 L 122 72 Z M 124 72 L 126 60 L 132 74 Z", "#e8e0d0", sw=3))
    mace = (limb([(164, 108), (190, 56)], "#3b2a1c", 7, outline=4)
            + path("M 193 30 L 197 38 L 189 38 Z M 211 50 L 205 54 L 205 46 Z M 179 40 L 186 41 L 183 47 Z "
                   "M 205 36 L 205 43 L 199 40 Z", "#e8e0d0", sw=3)
            + circle(193, 50, 14, dark))
    arm = arm_to([(134, 88), (152, 102), (164, 108)], plate, hand=dark, w=14)
    torso = "M 100 124 C 94 100, 102 82, 114 74 L 146 74 C 158 82, 162 104, 154 124 Z"
    r = rider(plate, dark, INK, head_fn=head, rein=False, torso_path=torso,
              hand_item=pauldrons + mace + arm)
    return doc(shadow(128, 106) + mount + group(rgroup(r, 1.24), "translate(0 6)"))


@kind("影子凤凰", "shadow_phoenix")
def shadow_phoenix():
    body, wing, fire, hot = "#3a1f5c", "#5b2a8c", "#d03cff", "#ff8a2f"
    defs = lin_grad("flame", 0, 0, 0, 256, [("0%", "#ffd24a"), ("50%", hot), ("100%", fire)])
    parts = [ellipse(128, 240, 60, 7, "#000000", sw=0, extra='opacity="0.2"')]
    # far wing (darker), raised
    parts.append(path("M 132 112 C 120 70, 130 30, 160 12 C 158 34, 170 40, 168 54 "
                      "C 180 50, 188 56, 190 66 C 176 72, 170 88, 152 112 Z", shade(wing, 0.7)))
    # flaming tail sweeping back
    for d, c in (("M 96 140 C 70 130, 40 150, 12 136 C 30 152, 40 168, 20 186 C 52 182, 72 168, 100 156 Z",
                  "url(#flame)"),
                 ("M 96 148 C 74 160, 52 190, 26 206 C 58 208, 84 190, 104 164 Z", fire),
                 ("M 100 136 C 80 116, 56 112, 30 100 C 46 122, 70 136, 98 146 Z", hot)):
        parts.append(path(d, c))
    # body
    parts.append(path("M 96 150 C 96 124, 130 110, 158 112 C 176 112, 190 104, 196 92 "
                      "C 204 80, 222 80, 228 92 L 250 100 L 228 108 C 222 124, 204 132, 196 140 "
                      "C 180 166, 150 176, 126 172 C 106 168, 96 162, 96 150 Z", body))
    # belly flame markings
    parts.append(path("M 112 160 C 130 168, 160 162, 178 148 C 160 156, 134 158, 112 160 Z", fire, sw=3))
    # crest flames
    parts.append(path("M 206 84 C 196 66, 204 52, 196 38 C 212 48, 214 62, 214 70 "
                      "C 218 60, 228 56, 228 46 C 236 62, 228 76, 220 84 Z", "url(#flame)", sw=5))
    # beak + eye
    parts.append(path("M 226 92 L 252 100 L 226 108 Z", "#ffd24a", sw=4))
    parts.append(ellipse(214, 94, 6, 4.5, "#ffe14a", sw=3))
    parts.append(circle(216, 94, 2, INK, sw=0))
    # near wing raised high, feathers edged with fire
    parts.append(path("M 120 132 C 100 100, 92 56, 108 14 C 116 30, 126 34, 126 44 "
                      "C 134 36, 146 40, 146 50 C 156 46, 166 54, 164 64 C 174 64, 180 74, 176 84 "
                      "C 164 100, 150 118, 140 132 Z", wing))
    parts.append(path("M 112 30 C 116 60, 124 90, 132 120 M 128 50 C 132 76, 136 100, 138 122 "
                      "M 148 62 C 148 84, 146 104, 142 124", "none", sw=3.5, stroke=fire))
    # talons
    parts.append(limb([(140, 170), (146, 196), (140, 206)], "#ffd24a", 5, outline=3))
    parts.append(limb([(124, 170), (126, 194), (118, 204)], "#e0a92c", 5, outline=3))
    # embers
    for x, y, r in ((46, 60, 5), (70, 40, 4), (232, 140, 4), (30, 226, 5), (200, 200, 4)):
        parts.append(circle(x, y, r, hot, sw=2.5))
    return doc("".join(parts), defs=defs)


def main(only=None):
    os.makedirs(OUT, exist_ok=True)
    for res, (fname, fn) in KINDS.items():
        if only and fname not in only:
            continue
        with open(os.path.join(OUT, fname + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(fn())
        print("wrote", fname + ".svg", res)


if __name__ == "__main__":
    main(sys.argv[1:])
