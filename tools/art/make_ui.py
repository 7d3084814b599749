#!/usr/bin/env python3
"""Draw the Five Lanes interface pictures as SVGs (stdlib only).

Same flat, bold-outline style as the horses.  No text is drawn: the game
renders all labels itself.

Run:  python3 tools/art/make_ui.py   -> assets/textures/ui/*.svg
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import (INK, doc, path, circle, ellipse, rect, line, limb,  # noqa: E402
                    group, star, lin_grad, rad_grad)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "textures", "ui"))

GOLD, GOLD_D, GOLD_L = "#f2c230", "#b98a14", "#ffe98a"
WOOD, WOOD_D = "#a8683a", "#6b3e26"

# lane layout of the board (logical 1920x1080 screen)
LANE_TOP, LANE_BOTTOM, LANES = 200, 880, 5
LANE_H = (LANE_BOTTOM - LANE_TOP) // LANES

UI = {}   # name -> (w, h, fn)


def ui(name, w, h):
    def deco(fn):
        UI[name] = (w, h, fn)
        return fn
    return deco


# ------------------------------------------------------------------ icon buttons (shop / cancel / deck)

def square_button(w, face_top, face_bottom, gid, icon):
    defs = lin_grad(gid, 0, 0, 0, w, [("0%", face_top), ("100%", face_bottom)])
    m = 8
    body = (rect(m, m + 6, w - 2 * m, w - 2 * m - 6, shade_hex(face_bottom, 0.6), rx=28, sw=6)
            + rect(m, m, w - 2 * m, w - 2 * m - 8, "url(#%s)" % gid, rx=28, sw=6)
            + path("M %g %g C %g %g, %g %g, %g %g" % (m + 22, m + 12, m + 40, m + 8, w - m - 40, m + 8,
                                                     w - m - 22, m + 12),
                   "none", sw=5, stroke="#ffffff", extra='opacity="0.55"')
            + icon)
    return doc(body, w, w, defs)


def shade_hex(h, f):
    h = h.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(c * f))) for c in (r, g, b))


@ui("shop", 160, 160)
def shop():
    icon = (path("M 30 46 L 48 46 L 62 104 L 124 104", "none", sw=14, stroke=INK)
            + path("M 30 46 L 48 46 L 62 104 L 124 104", "none", sw=6, stroke="#ffffff")
            + path("M 52 56 L 134 56 L 124 92 L 60 92 Z", "#ffffff", sw=6)
            + path("M 70 62 L 74 88 M 92 62 L 92 88 M 114 62 L 110 88", "none", sw=4, stroke="#e0a020")
            + circle(70, 120, 10, "#ffffff", sw=6) + circle(116, 120, 10, "#ffffff", sw=6))
    return square_button(160, "#ffcf4a", "#e8961c", "g", icon)


@ui("cancel", 160, 160)
def cancel():
    d = "M 50 46 L 110 106 M 110 46 L 50 106"
    icon = path(d, "none", sw=30, stroke=INK) + path(d, "none", sw=16, stroke="#ffffff")
    return square_button(160, "#ff6a5a", "#c8262a", "g", icon)


@ui("deck", 160, 160)
def deck():
    icon = ""
    for i, (dx, rot, col) in enumerate(((-14, -14, "#c9d6ea"), (0, 0, "#e8eef8"), (14, 12, "#ffffff"))):
        cx, cy = 80 + dx, 80
        icon += group(rect(cx - 26, cy - 36, 52, 72, col, rx=8, sw=6)
                      + (path(star(cx, cy, 14, 6), GOLD, sw=4) if i == 2 else ""),
                      "rotate(%d %g %g)" % (rot, cx, cy + 30))
    return square_button(160, "#7a8cff", "#3f48c8", "g", icon)


# ------------------------------------------------------------------ board

@ui("Board", 1920, 1080)
def board():
    rnd = random.Random(7)
    W, H = 1920, 1080
    defs = (lin_grad("top", 0, 0, 0, LANE_TOP, [("0%", "#2f4f2a"), ("100%", "#3f6a34")])
            + lin_grad("bot", 0, LANE_BOTTOM, 0, H, [("0%", "#3f6a34"), ("100%", "#2a4526")])
            + lin_grad("endA", 0, 0, 160, 0, [("0%", "#4f8cff", "0.35"), ("100%", "#4f8cff", "0")])
            + lin_grad("endB", W - 160, 0, W, 0, [("0%", "#ff5a4f", "0"), ("100%", "#ff5a4f", "0.35")]))
    parts = [rect(0, 0, W, H, "#3f6a34", sw=0),
             rect(0, 0, W, LANE_TOP, "url(#top)", sw=0),
             rect(0, LANE_BOTTOM, W, H - LANE_BOTTOM, "url(#bot)", sw=0)]
    # mowing stripes in the margins
    for x in range(0, W, 160):
        parts.append(rect(x, 0, 80, LANE_TOP - 16, "#ffffff", sw=0, extra='opacity="0.03"'))
        parts.append(rect(x, LANE_BOTTOM + 16, 80, H - LANE_BOTTOM - 16, "#ffffff", sw=0, extra='opacity="0.03"'))
    grass = ("#6fae4a", "#64a344")
    for i in range(LANES):
        y0 = LANE_TOP + i * LANE_H
        parts.append(rect(0, y0, W, LANE_H, grass[i % 2], sw=0))
        # sandy running track in the middle of the lane
        ty, th = y0 + 22, LANE_H - 44
        parts.append(rect(0, ty, W, th, "#d9b77a", sw=0))
        parts.append(rect(0, ty, W, 6, "#b8955a", sw=0))
        parts.append(rect(0, ty + th - 6, W, 6, "#e8cc96", sw=0))
        # pebbles and hoof marks on the sand
        for _ in range(40):
            x = rnd.uniform(20, W - 20)
            y = rnd.uniform(ty + 14, ty + th - 14)
            parts.append(ellipse(x, y, rnd.uniform(3, 7), rnd.uniform(2, 4), "#c29f62", sw=0,
                                 extra='opacity="0.8"'))
        for _ in range(18):
            x = rnd.uniform(40, W - 40)
            y = rnd.uniform(ty + 20, ty + th - 20)
            parts.append(path("M %g %g c -6 -8, 6 -8, 0 0" % (x, y), "none", sw=3, stroke="#b8955a",
                              extra='opacity="0.7"'))
        # grass tufts on the verges
        for _ in range(36):
            x = rnd.uniform(10, W - 10)
            y = rnd.choice((y0 + 12, y0 + LANE_H - 10)) + rnd.uniform(-4, 4)
            parts.append(path("M %g %g l -5 -12 l 6 7 l 2 -12 l 3 12 l 6 -8 l -4 13 Z" % (x, y),
                              "#4f8a36", sw=0))
    # lane separators: white rails with posts
    for i in range(LANES + 1):
        y = LANE_TOP + i * LANE_H
        parts.append(rect(0, y - 5, W, 10, INK, sw=0, extra='opacity="0.55"'))
        parts.append(rect(0, y - 3, W, 6, "#f4f1e6", sw=0))
        for x in range(60, W, 240):
            parts.append(rect(x - 6, y - 10, 12, 20, "#f4f1e6", rx=3, sw=3))
    # team ends: tinted start strips
    parts.append(rect(0, LANE_TOP, 160, LANE_BOTTOM - LANE_TOP, "url(#endA)", sw=0))
    parts.append(rect(W - 160, LANE_TOP, 160, LANE_BOTTOM - LANE_TOP, "url(#endB)", sw=0))
    # finish lines: checkered strips at both ends
    for x0 in (0, W - 24):
        for i in range(LANES):
            y0 = LANE_TOP + i * LANE_H + 22
            for k in range((LANE_H - 44) // 12):
                for c in range(2):
                    if (k + c) % 2 == 0:
                        parts.append(rect(x0 + c * 12, y0 + k * 12, 12, 12, "#ffffff", sw=0,
                                          extra='opacity="0.8"'))
    # frame of the playing field
    parts.append(rect(4, LANE_TOP - 8, W - 8, LANE_BOTTOM - LANE_TOP + 16, "none", rx=12, sw=8, stroke=INK,
                      extra='opacity="0.6"'))
    return doc("".join(parts), W, H, defs)


# ------------------------------------------------------------------ start marker / halo / badges

@ui("LaneStart", 128, 128)
def lane_start():
    defs = rad_grad("pad", 56, 52, 64, [("0%", "#f4f1e6"), ("70%", "#c9c2b0"), ("100%", "#9a927e")])
    body = (ellipse(64, 70, 56, 54, "#000000", sw=0, extra='opacity="0.25"')
            + circle(64, 64, 56, "url(#pad)", sw=6)
            + circle(64, 64, 40, "none", sw=5, stroke="#8a826e")
            + circle(64, 64, 40, "none", sw=2, stroke="#ffffff", extra='opacity="0.6"')
            + path("M 50 44 L 84 64 L 50 84 Z", "#ffffff", sw=5)
            + path("M 30 40 C 40 26, 60 20, 76 22", "none", sw=5, stroke="#ffffff", extra='opacity="0.6"'))
    return doc(body, 128, 128, defs)


@ui("Halo", 160, 160)
def halo():
    defs = rad_grad("ring", 80, 80, 78, [("0%", "#ffe14a", "0"), ("62%", "#ffe14a", "0"),
                                         ("76%", "#ffe14a", "0.85"), ("86%", "#fff6b0", "0.6"),
                                         ("100%", "#ffe14a", "0")])
    body = (circle(80, 80, 78, "url(#ring)", sw=0)
            + circle(80, 80, 60, "none", sw=4, stroke="#fff6b0", extra='opacity="0.9"'))
    for a in range(0, 360, 30):
        x = 80 + 70 * math.cos(math.radians(a))
        y = 80 + 70 * math.sin(math.radians(a))
        body += circle(x, y, 3, "#fffbe0", sw=0, extra='opacity="0.8"')
    return doc(body, 160, 160, defs)


@ui("CardBack", 128, 128)
def card_back():
    # a face-down card standing on a lane end: the lane is taken, the kind is not shown
    defs = lin_grad("cb", 0, 0, 0, 128, [("0%", "#4a3f9a"), ("100%", "#2a2160")])
    body = (rect(20, 12, 92, 112, "#000000", rx=14, sw=0, extra='opacity="0.3"')
            + rect(16, 6, 92, 112, "url(#cb)", rx=14, sw=6)
            + rect(28, 18, 68, 88, "none", rx=8, sw=4, stroke=GOLD)
            + path("M 62 30 L 84 62 L 62 94 L 40 62 Z", GOLD, sw=4)
            + path("M 62 46 L 73 62 L 62 78 L 51 62 Z", "#2a2160", sw=0))
    return doc(body, 128, 128, defs)


def badge(fill, dark, motif):
    body = (circle(32, 34, 28, dark, sw=0)
            + circle(32, 32, 27, fill, sw=4)
            + motif
            + path("M 12 24 C 16 14, 24 9, 32 8", "none", sw=3, stroke="#ffffff", extra='opacity="0.35"'))
    return doc(body, 64, 64)


@ui("Damage", 64, 64)
def damage():
    # crossed swords, faint, so the number drawn on top stays readable
    motif = ""
    for rot in (45, -45):
        motif += group(path("M 30 8 L 34 8 L 34 40 L 30 40 Z", "#ffd0c8", sw=0)
                       + rect(24, 40, 16, 4, "#ffd0c8", sw=0) + rect(30, 44, 4, 10, "#ffd0c8", sw=0),
                       "rotate(%d 32 32)" % rot, extra='opacity="0.12"')
    return badge("#a81f24", "#5a0c10", motif)


@ui("Speed", 64, 64)
def speed():
    # winged boot, faint
    motif = group(path("M 22 14 L 36 14 L 36 38 C 44 40, 50 42, 50 48 L 22 48 Z", "#cfe6ff", sw=0)
                  + path("M 36 20 C 46 12, 54 14, 58 18 C 50 20, 46 24, 40 26 C 48 26, 52 28, 54 32 "
                         "C 46 32, 40 32, 36 30 Z", "#ffffff", sw=0)
                  + path("M 10 24 L 18 24 M 6 32 L 18 32 M 10 40 L 18 40", "none", sw=3, stroke="#cfe6ff"),
                  extra='opacity="0.12"')
    return badge("#1a4fa8", "#0c2a60", motif)


# ------------------------------------------------------------------ buttons / panels / cards

def long_button(top, bottom, lip, gid, pressed=False, disabled=False):
    w, h = 320, 120
    defs = lin_grad(gid, 0, 0, 0, h, [("0%", top), ("100%", bottom)])
    dy = 8 if pressed else 0
    body = ""
    if not pressed:
        body += rect(6, 14, w - 12, h - 20, lip, rx=36, sw=6)
    body += rect(6, 6 + dy, w - 12, h - 20, "url(#%s)" % gid, rx=36, sw=6)
    if not disabled:
        body += path("M 40 %g C 90 %g, 230 %g, 280 %g" % (20 + dy, 14 + dy, 14 + dy, 20 + dy), "none", sw=6,
                     stroke="#ffffff", extra='opacity="%s"' % ("0.35" if pressed else "0.55"))
    return doc(body, w, h, defs)


@ui("Button", 320, 120)
def button():
    return long_button("#ffd65a", "#f0a020", "#b06a10", "g")


@ui("ButtonPressed", 320, 120)
def button_pressed():
    return long_button("#e8a828", "#d08818", "#8a5210", "g", pressed=True)


@ui("ButtonDisabled", 320, 120)
def button_disabled():
    return long_button("#b8b4bc", "#908c96", "#5e5a66", "g", disabled=True)


@ui("Panel", 1600, 400)
def panel():
    # plain rounded box with a uniform 40px border so it can be 9-sliced; opaque, so nothing
    # under a panel shows through it
    w, h = 1600, 400
    body = (rect(4, 4, w - 8, h - 8, "#1c1826", rx=36, sw=0)
            + rect(10, 10, w - 20, h - 20, "none", rx=30, sw=6, stroke="#f2c230", extra='opacity="0.9"')
            + rect(20, 20, w - 40, h - 40, "none", rx=22, sw=2, stroke="#ffffff", extra='opacity="0.25"'))
    return doc(body, w, h)


@ui("Card", 240, 320)
def card():
    w, h = 240, 320
    defs = (lin_grad("face", 0, 0, 0, h, [("0%", "#fff8e6"), ("100%", "#e8d7b0")])
            + lin_grad("art", 0, 30, 0, 200, [("0%", "#bfe3ff"), ("100%", "#8fc46a")]))
    body = (rect(8, 12, w - 16, h - 16, "#6b3e26", rx=22, sw=6)
            + rect(8, 6, w - 16, h - 16, "url(#face)", rx=22, sw=6)
            + rect(22, 20, w - 44, 180, "url(#art)", rx=14, sw=5)          # picture window
            + rect(22, 212, w - 44, 40, "#ffffff", rx=10, sw=4)            # name strip
            + rect(22, 262, w - 44, 38, "#f2e2bc", rx=10, sw=4)            # price strip
            + path(star(w / 2, 12, 10, 4.5), GOLD, sw=3))
    return doc(body, w, h, defs)


@ui("Coin", 64, 64)
def coin():
    defs = rad_grad("c", 24, 20, 44, [("0%", "#fff3a0"), ("60%", GOLD), ("100%", "#d8960c")])
    body = (circle(32, 35, 26, GOLD_D, sw=5)
            + circle(32, 31, 26, "url(#c)", sw=5)
            + circle(32, 31, 18, "none", sw=3, stroke=GOLD_D)
            + path(star(32, 31, 11, 5), GOLD_L, sw=2.5, stroke=GOLD_D)
            + path("M 16 22 C 20 14, 28 10, 36 10", "none", sw=3.5, stroke="#ffffff", extra='opacity="0.75"'))
    return doc(body, 64, 64, defs)


def round_button(fill, dark, icon):
    body = (circle(48, 52, 42, dark, sw=6)
            + circle(48, 47, 42, fill, sw=6)
            + path("M 22 30 C 30 18, 44 12, 58 14", "none", sw=4, stroke="#ffffff", extra='opacity="0.5"')
            + icon)
    return doc(body, 96, 96)


def tri(x, y, w, h, fill="#ffffff", sw=5):
    return path("M %g %g L %g %g L %g %g Z" % (x, y - h / 2, x + w, y, x, y + h / 2), fill, sw=sw)


@ui("Pause", 96, 96)
def pause():
    return round_button("#f0a020", "#a06010", rect(30, 28, 12, 38, "#ffffff", rx=3, sw=5)
                        + rect(54, 28, 12, 38, "#ffffff", rx=3, sw=5))


@ui("Play", 96, 96)
def play():
    return round_button("#3fbf5a", "#1f7a34", tri(36, 47, 32, 40))


@ui("SpeedHalf", 96, 96)
def speed_half():
    # one arrow, only its back half solid, plus a short trail: slow
    icon = (path("M 36 29 L 52 37 L 52 57 L 36 65 Z", "#ffffff", sw=0)
            + path("M 52 37 L 70 47 L 52 57 Z", "#ffffff", sw=0, extra='opacity="0.35"')
            + tri(36, 47, 34, 36, "none", 5)
            + line([(52, 38), (52, 56)], "#221b2e", 3)
            + line([(16, 47), (26, 47)], "#ffffff", 5))
    return round_button("#4f8ce0", "#24508a", icon)


@ui("SpeedNormal", 96, 96)
def speed_normal():
    return round_button("#4f8ce0", "#24508a", tri(34, 47, 32, 36))


@ui("SpeedDouble", 96, 96)
def speed_double():
    return round_button("#4f8ce0", "#24508a", tri(22, 47, 26, 32) + tri(48, 47, 26, 32))


@ui("TooltipBox", 480, 240)
def tooltip_box():
    w, h = 480, 240
    body = (rect(10, 14, w - 20, h - 20, "#000000", rx=26, sw=0, extra='opacity="0.3"')
            + rect(6, 6, w - 12, h - 16, "#fff8e6", rx=26, sw=6)
            + rect(18, 18, w - 36, h - 40, "none", rx=18, sw=2.5, stroke="#d8c49a"))
    return doc(body, w, h)


# ------------------------------------------------------------------ team bases and board marks

@ui("TeamBaseA", 256, 96)
def team_base_a():
    # team A: a blue ROUND base (a disc seen from the side), so the team reads by shape too
    body = (ellipse(128, 58, 118, 30, "#0c2a60", sw=6)
            + ellipse(128, 46, 118, 30, "#3f7ff0", sw=6)
            + ellipse(128, 44, 86, 18, "none", sw=4, stroke="#bcd6ff", extra='opacity="0.7"'))
    return doc(body, 256, 96)


@ui("TeamBaseB", 256, 96)
def team_base_b():
    # team B: a red SQUARE base (a slab with straight edges and corners)
    body = (path("M 10 30 L 246 30 L 246 74 L 10 74 Z", "#5a0c10", sw=6)
            + path("M 34 14 L 246 14 L 222 52 L 10 52 Z", "#e0403a", sw=6)
            + path("M 52 24 L 222 24 L 208 44 L 38 44 Z", "none", sw=4, stroke="#ffc8c0",
                   extra='opacity="0.7"'))
    return doc(body, 256, 96)


def mark_disc(fill, dark, icon):
    body = (circle(40, 43, 34, dark, sw=0)
            + circle(40, 40, 34, fill, sw=5)
            + icon)
    return doc(body, 80, 80)


@ui("MarkFrozen", 80, 80)
def mark_frozen():
    # a snowflake on ice
    icon = ""
    for a in range(0, 180, 60):
        icon += group(line([(40, 16), (40, 64)], INK, 11) + line([(40, 16), (40, 64)], "#ffffff", 5)
                      + line([(32, 22), (40, 30), (48, 22)], "#ffffff", 4)
                      + line([(32, 58), (40, 50), (48, 58)], "#ffffff", 4),
                      "rotate(%d 40 40)" % a)
    return mark_disc("#5ab8f0", "#1a5a8a", icon)


@ui("MarkSilenced", 80, 80)
def mark_silenced():
    # a speech bubble struck through
    icon = (path("M 20 24 L 60 24 L 60 50 L 38 50 L 28 60 L 28 50 L 20 50 Z", "#ffffff", sw=5)
            + line([(18, 62), (62, 18)], INK, 13) + line([(18, 62), (62, 18)], "#ff5a4f", 6))
    return mark_disc("#6a5a8a", "#2e2444", icon)


@ui("MarkBuffed", 80, 80)
def mark_buffed():
    # a thick arrow pointing up
    icon = path("M 40 14 L 62 40 L 50 40 L 50 64 L 30 64 L 30 40 L 18 40 Z", "#fff3a0", sw=5)
    return mark_disc("#e8961c", "#8a5210", icon)


@ui("MarkRushing", 80, 80)
def mark_rushing():
    # two chevrons and speed lines
    icon = (path("M 30 22 L 48 40 L 30 58", "none", sw=13, stroke=INK)
            + path("M 30 22 L 48 40 L 30 58", "none", sw=6, stroke="#ffffff")
            + path("M 46 22 L 64 40 L 46 58", "none", sw=13, stroke=INK)
            + path("M 46 22 L 64 40 L 46 58", "none", sw=6, stroke="#ffffff")
            + line([(12, 32), (22, 32)], "#ffffff", 4) + line([(10, 48), (22, 48)], "#ffffff", 4))
    return mark_disc("#3fbf5a", "#1f7a34", icon)


@ui("MarkLock", 96, 96)
def mark_lock():
    # a padlock: the two horses are locked in a tie
    body = (circle(48, 51, 44, "#221b2e", sw=0, extra='opacity="0.45"')
            + path("M 32 44 L 32 32 C 32 14, 64 14, 64 32 L 64 44", "none", sw=16, stroke=INK)
            + path("M 32 44 L 32 32 C 32 14, 64 14, 64 32 L 64 44", "none", sw=8, stroke="#c8d0d8")
            + rect(20, 42, 56, 42, GOLD, rx=8, sw=6)
            + circle(48, 58, 6, INK, sw=0) + rect(45, 60, 6, 14, INK, rx=2, sw=0))
    return doc(body, 96, 96)


@ui("HitFlash", 160, 160)
def hit_flash():
    # a bright burst where a horse was struck down
    body = (path(star(80, 80, 76, 34, n=8, rot=-90), "#fff3a0", sw=6)
            + path(star(80, 80, 46, 22, n=8, rot=-68), "#ffffff", sw=0))
    return doc(body, 160, 160)


# ------------------------------------------------------------------ title / backgrounds

@ui("Title", 1200, 300)
def title():
    w, h = 1200, 300
    defs = lin_grad("rib", 0, 60, 0, 240, [("0%", "#c83024"), ("100%", "#9a1a1e")])
    tails = (path("M 160 110 L 20 110 L 80 170 L 20 230 L 200 230 Z", "#9a1c20")
             + path("M 1040 110 L 1180 110 L 1120 170 L 1180 230 L 1000 230 Z", "#9a1c20")
             + path("M 160 200 L 200 230 L 200 200 Z M 1040 200 L 1000 230 L 1000 200 Z", "#5a0e12", sw=4))
    ribbon = path("M 140 60 C 400 30, 800 30, 1060 60 L 1060 200 C 800 170, 400 170, 140 200 Z", "url(#rib)")
    trim = (path("M 160 80 C 400 52, 800 52, 1040 80", "none", sw=6, stroke=GOLD)
            + path("M 160 182 C 400 154, 800 154, 1040 182", "none", sw=6, stroke=GOLD))
    stars = path(star(600, 30, 26, 11), GOLD, sw=5) + path(star(540, 44, 14, 6), GOLD, sw=4) + \
        path(star(660, 44, 14, 6), GOLD, sw=4)
    # horseshoes at the ends of the ribbon
    shoes = ""
    for cx in (200, 1000):
        d = "M %g 110 C %g 160, %g 160, %g 110" % (cx - 26, cx - 26, cx + 26, cx + 26)
        shoes += path(d, "none", sw=22, stroke=INK) + path(d, "none", sw=12, stroke="#c8d0d8")
    return doc(tails + ribbon + trim + stars + shoes, w, h, defs)


def hills_scene(rnd, sky_top, sky_bot, sun, gid):
    W, H = 1920, 1080
    defs = lin_grad(gid, 0, 0, 0, 700, [("0%", sky_top), ("100%", sky_bot)])
    parts = [rect(0, 0, W, H, "url(#%s)" % gid, sw=0)]
    parts.append(circle(1460, 300, 120, sun, sw=0, extra='opacity="0.9"'))
    parts.append(circle(1460, 300, 170, sun, sw=0, extra='opacity="0.2"'))
    for cx, cy, s in ((300, 180, 1.0), (820, 120, 0.7), (1680, 160, 0.8)):
        parts.append(group(path("M -90 30 C -100 0, -60 -20, -40 -6 C -30 -40, 30 -44, 44 -10 "
                                "C 70 -24, 100 0, 90 30 Z", "#ffffff", sw=0, extra='opacity="0.85"'),
                           "translate(%g %g) scale(%g)" % (cx, cy, s)))
    parts.append(path("M 0 620 C 300 520, 600 540, 900 600 C 1200 660, 1500 520, 1920 560 L 1920 1080 L 0 1080 Z",
                      "#5f9a44", sw=0))
    parts.append(path("M 0 720 C 400 640, 800 700, 1100 690 C 1400 680, 1700 640, 1920 680 L 1920 1080 L 0 1080 Z",
                      "#6fae4a", sw=0))
    # fence on the far hill
    for x in range(0, W + 60, 60):
        y = 690 + 14 * math.sin(x / 260.0)
        parts.append(rect(x - 5, y - 40, 10, 44, "#f4f1e6", rx=2, sw=3))
    parts.append(path(" ".join(("M" if i == 0 else "L") + " %g %g" % (x, 668 + 14 * math.sin(x / 260.0))
                               for i, x in enumerate(range(0, W + 60, 30))), "none", sw=6, stroke="#f4f1e6"))
    # the field with five lanes running into the distance
    parts.append(path("M 0 780 L 1920 780 L 1920 1080 L 0 1080 Z", "#79b852", sw=0))
    for i in range(5):
        y0 = 800 + i * 56
        parts.append(rect(0, y0, W, 36, "#d9b77a", sw=0, extra='opacity="0.9"'))
        parts.append(rect(0, y0 + 40, W, 6, "#f4f1e6", sw=0, extra='opacity="0.7"'))
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(700, 790)
        parts.append(path("M %g %g l -5 -12 l 6 7 l 2 -12 l 3 12 l 6 -8 l -4 13 Z" % (x, y), "#4f8a36", sw=0))
    return parts, defs


def pennant(x, y, colour):
    return (line([(x, y), (x, y - 120)], INK, 10) + line([(x, y), (x, y - 120)], "#c89a5a", 5)
            + path("M %g %g L %g %g L %g %g Z" % (x, y - 120, x + 70, y - 100, x, y - 80), colour, sw=5))


@ui("MenuBackground", 1920, 1080)
def menu_background():
    rnd = random.Random(11)
    parts, defs = hills_scene(rnd, "#5fb4f0", "#cfeeff", "#fff3a0", "sky")
    for x, c in ((120, "#4f8cff"), (1800, "#ff5a4f")):
        parts.append(pennant(x, 800, c))
    # a soft dark vignette at the bottom so buttons on top stay readable
    defs += lin_grad("vig", 0, 600, 0, 1080, [("0%", "#000000", "0"), ("100%", "#000000", "0.35")])
    parts.append(rect(0, 600, 1920, 480, "url(#vig)", sw=0))
    return doc("".join(parts), 1920, 1080, defs)


# The end scene: the team plates stand left and right of the emblem at (960, 370), the lane
# summary box fills the band from y 570 to 870 and the buttons the bottom row, so the pictures
# keep their features in the emblem, the corners and the ground.
END_EMBLEM = (960, 370)


def end_ground(top, bottom):
    return (path("M 0 860 C 500 820, 1400 820, 1920 860 L 1920 1080 L 0 1080 Z", top, sw=0)
            + path("M 0 900 C 500 870, 1400 870, 1920 900 L 1920 1080 L 0 1080 Z", bottom, sw=0))


def rays(cx, cy, opacity, count=18):
    out = ""
    for k in range(count):
        a0 = math.radians(k * 360.0 / count)
        a1 = math.radians(k * 360.0 / count + 180.0 / count)
        out += path("M %g %g L %g %g L %g %g Z" % (cx, cy, cx + 1800 * math.cos(a0), cy + 1800 * math.sin(a0),
                                                  cx + 1800 * math.cos(a1), cy + 1800 * math.sin(a1)),
                    "#ffffff", sw=0, extra='opacity="%g"' % opacity)
    return out


def laurel(cx, cy, r):
    out = ""
    for side in (-1, 1):
        d = "M %g %g A %g %g 0 0 %d %g %g" % (cx, cy + r, r, r, 1 if side > 0 else 0,
                                              cx + side * r * 0.78, cy - r * 0.62)
        out += path(d, "none", sw=10, stroke="#2f6a22")
        for t in range(8):
            a = math.radians(90 - side * (14 + t * 17))
            x, y = cx + r * math.cos(a), cy + r * math.sin(a)
            rot = math.degrees(a) + (90 if side > 0 else -90) + side * 30
            out += ellipse(x, y, 30, 13, "#5fb04a", sw=4,
                           extra='transform="rotate(%.0f %.1f %.1f)"' % (rot, x, y))
    return out


def trophy(cx, cy):
    defs = lin_grad("cup", cx - 80, 0, cx + 80, 0, [("0%", GOLD_D), ("45%", GOLD_L), ("100%", GOLD)])
    cup = path("M %g %g L %g %g C %g %g, %g %g, %g %g C %g %g, %g %g, %g %g Z" % (
        cx - 78, cy - 96, cx + 78, cy - 96, cx + 78, cy - 10, cx + 40, cy + 24, cx, cy + 26,
        cx - 40, cy + 24, cx - 78, cy - 10, cx - 78, cy - 96), "url(#cup)", sw=8)
    handles = ""
    for side in (-1, 1):
        d = "M %g %g C %g %g, %g %g, %g %g" % (cx + side * 76, cy - 80, cx + side * 130, cy - 84,
                                              cx + side * 126, cy - 10, cx + side * 50, cy + 6)
        handles += path(d, "none", sw=22, stroke=INK) + path(d, "none", sw=10, stroke=GOLD)
    stem = rect(cx - 16, cy + 22, 32, 44, GOLD_D, sw=8)
    base = rect(cx - 66, cy + 62, 132, 34, WOOD, rx=8, sw=8) + rect(cx - 44, cy + 70, 88, 10, GOLD_L, rx=4, sw=0)
    shine = path("M %g %g C %g %g, %g %g, %g %g" % (cx - 50, cy - 80, cx - 52, cy - 40, cx - 40, cy - 20,
                                                   cx - 24, cy - 8), "none", sw=8, stroke="#ffffff",
                 extra='opacity="0.6"')
    starpath = path(star(cx, cy - 52, 26, 11), "#fff3a0", sw=5)
    return handles + cup + stem + base + shine + starpath, defs


@ui("EndBackground", 1920, 1080)
def end_background():
    """After a win: a sunburst behind the scores, a trophy in a laurel wreath, confetti."""
    rnd = random.Random(13)
    W, H = 1920, 1080
    cx, cy = END_EMBLEM
    defs = rad_grad("glow", cx, cy, 1000, [("0%", "#fff3b0"), ("40%", "#ffb84a"), ("100%", "#c8462a")])
    parts = [rect(0, 0, W, H, "url(#glow)", sw=0), rays(cx, cy, 0.12), end_ground("#5f9a44", "#6fae4a")]
    parts.append(laurel(cx, cy + 10, 150))
    cup, cup_defs = trophy(cx, cy)
    defs += cup_defs
    parts.append(cup)
    cols = ("#ff5a4f", "#4f8cff", "#ffd84a", "#5fd06a", "#d05aff", "#ffffff")
    for _ in range(140):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 840)
        c = rnd.choice(cols)
        rot = rnd.uniform(0, 180)
        parts.append(rect(x - 8, y - 4, 16, 8, c, rx=2, sw=0,
                          extra='transform="rotate(%.0f %.0f %.0f)"' % (rot, x, y)))
    for x in (180, 420, 1500, 1740):
        d = "M %g -10 C %g 120, %g 200, %g 320" % (x, x + 60, x - 60, x + 20)
        parts.append(path(d, "none", sw=12, stroke=INK) + path(d, "none", sw=6, stroke=rnd.choice(cols)))
    return doc("".join(parts), W, H, defs)


def clouds(rnd, colour, opacity, count, y_range):
    out = ""
    for _ in range(count):
        x, y = rnd.uniform(-60, 1980), rnd.uniform(*y_range)
        s = rnd.uniform(1.4, 2.6)
        out += group(path("M -90 30 C -100 0, -60 -20, -40 -6 C -30 -40, 30 -44, 44 -10 "
                          "C 70 -24, 100 0, 90 30 Z", colour, sw=0, extra='opacity="%g"' % opacity),
                     "translate(%.0f %.0f) scale(%.2f)" % (x, y, s))
    return out


@ui("EndBackgroundLoss", 1920, 1080)
def end_background_loss():
    """After a loss: an overcast dusk, drizzle, a rain cloud between the plates; nothing to celebrate."""
    rnd = random.Random(17)
    W, H = 1920, 1080
    cx, cy = END_EMBLEM
    defs = lin_grad("dusk", 0, 0, 0, 880, [("0%", "#252c3d"), ("100%", "#56627a")])
    parts = [rect(0, 0, W, H, "url(#dusk)", sw=0), clouds(rnd, "#8893a8", 0.35, 9, (40, 520))]
    for _ in range(90):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 820)
        parts.append(line([(x, y), (x - 10, y + 34)], "#b8c2d6", 3, extra='opacity="0.35"'))
    parts.append(end_ground("#3d5444", "#46604d"))
    # a heavy rain cloud in the emblem's place
    cloud = path("M -90 30 C -100 0, -60 -20, -40 -6 C -30 -40, 30 -44, 44 -10 "
                 "C 70 -24, 100 0, 90 30 Z", "#6d7891", sw=3)
    drops = "".join(line([(x, 44 + (i % 2) * 14), (x - 8, 72 + (i % 2) * 14)], "#b8c2d6", 6)
                    for i, x in enumerate(range(-60, 80, 24)))
    parts.append(group(drops + cloud, "translate(%g %g) scale(1.7)" % (cx, cy - 40)))
    return doc("".join(parts), W, H, defs)


@ui("EndBackgroundDraw", 1920, 1080)
def end_background_draw():
    """After a draw: a calm, even sky and the two teams' pennants crossed, neither above."""
    rnd = random.Random(19)
    W, H = 1920, 1080
    cx, cy = END_EMBLEM
    defs = lin_grad("even", 0, 0, 0, 880, [("0%", "#7f8799"), ("100%", "#c3c8d2")])
    parts = [rect(0, 0, W, H, "url(#even)", sw=0), rays(cx, cy, 0.05, 12),
             clouds(rnd, "#e8ebf0", 0.4, 6, (60, 480)), end_ground("#5d7a55", "#68875e")]
    for side, colour in ((-1, "#4f8cff"), (1, "#ff5a4f")):
        bx, by, tx, ty = cx - side * 90, cy + 110, cx + side * 70, cy - 120
        pole = line([(bx, by), (tx, ty)], INK, 12) + line([(bx, by), (tx, ty)], "#c89a5a", 6)
        flag = path("M %g %g L %g %g L %g %g Z" % (tx, ty, tx + side * 90, ty + 30, tx - side * 8, ty + 62),
                    colour, sw=6)
        parts.append(pole + flag)
    return doc("".join(parts), W, H, defs)


def main(only=None):
    os.makedirs(OUT, exist_ok=True)
    for name, (w, h, fn) in UI.items():
        if only and name not in only:
            continue
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(fn())
        print("wrote %s.svg %dx%d" % (name, w, h))


if __name__ == "__main__":
    main(sys.argv[1:])
