"""Tiny helpers for writing flat, bold-outlined SVG art (stdlib only).

Everything here sticks to what the in-game SVG reader handles well:
paths, circles, ellipses, rects, polylines, groups with transforms,
opacity, and gradients in userSpaceOnUse units.  No text, <use>,
clip paths or filters.
"""

INK = "#221b2e"      # outline colour used everywhere
SW = 6               # standard outline width (viewBox units)


def doc(body, w=256, h=256, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">%s\n%s\n</svg>\n' % (w, h, w, h, d, body))


def _style(fill, stroke, sw, extra):
    s = 'fill="%s"' % fill
    if stroke and sw:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, sw)
    if extra:
        s += " " + extra
    return s


def path(d, fill, sw=SW, stroke=INK, extra=""):
    return '<path d="%s" %s/>' % (d, _style(fill, stroke, sw, extra))


def circle(cx, cy, r, fill, sw=SW, stroke=INK, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, _style(fill, stroke, sw, extra))


def ellipse(cx, cy, rx, ry, fill, sw=SW, stroke=INK, extra=""):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s/>' % (cx, cy, rx, ry, _style(fill, stroke, sw, extra))


def rect(x, y, w, h, fill, rx=0, sw=SW, stroke=INK, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' % (
        x, y, w, h, rx, _style(fill, stroke, sw, extra))


def line(pts, color, width, extra=""):
    p = " ".join("%g,%g" % xy for xy in pts)
    return ('<polyline points="%s" fill="none" stroke="%s" stroke-width="%g" '
            'stroke-linejoin="round" stroke-linecap="round" %s/>' % (p, color, width, extra))


def limb(pts, color, width, tip=None, tip_len=1, outline=SW):
    """A thick rounded limb with an outline: dark wide stroke under a coloured one.
    If tip is given, the last tip_len segments are drawn in that colour (hoof, boot...)."""
    out = [line(pts, INK, width + 2 * outline), line(pts, color, width)]
    if tip:
        out.append(line(pts[len(pts) - tip_len - 1:], tip, width))
    return "".join(out)


def group(body, transform=None, extra=""):
    t = ' transform="%s"' % transform if transform else ""
    e = " " + extra if extra else ""
    return "<g%s%s>%s</g>" % (t, e, body)


def scale_about(s, cx, cy):
    return "translate(%g %g) scale(%g) translate(%g %g)" % (cx, cy, s, -cx, -cy)


def star(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%.1f %.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M " + " L ".join(pts) + " Z"


def lin_grad(gid, x1, y1, x2, y2, stops):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        o, c, (' stop-opacity="%s"' % a) if a is not None else "") for o, c, a in
        [(st + (None,))[:3] for st in stops])
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%g" y1="%g" x2="%g" y2="%g">%s'
            '</linearGradient>' % (gid, x1, y1, x2, y2, s))


def rad_grad(gid, cx, cy, r, stops):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        o, c, (' stop-opacity="%s"' % a) if a is not None else "") for o, c, a in
        [(st + (None,))[:3] for st in stops])
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%g" cy="%g" r="%g">%s'
            '</radialGradient>' % (gid, cx, cy, r, s))
