"""The program's icon as SVG for the hicolor theme: a scalable one, the 256 px PNG's picture
drawn in vectors (the same tile, beads, head, face and shadow at the same places, the lit discs
as radial gradients sampled from the same lighting), and a symbolic one, the snake's
silhouette in one colour on a 16 px grid, for panels and high-contrast themes."""

import math

import icons
from sprites import LIGHT

_SIZE = 256
_GOLD, _RING, _EDGE = (232, 184, 52), (110, 104, 30), (104, 100, 28)
_RED = (214, 36, 30)
_INK = (20, 24, 96)
# The symbolic icons' ink: GTK and Plasma recolour it to the theme's text colour.
_SYMBOLIC = "#2e3436"


def _hex(colour):
    return "#%02x%02x%02x" % tuple(colour)


def _normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def _shade(base, u, v, specular, ambient=0.38, diffuse=0.72, shininess=18):
    """sprites.sphere's lighting at disc coordinates u, v."""
    light = _normalised(LIGHT)
    half = _normalised((light[0], light[1], light[2] + 1.0))
    r2 = min(1.0, u * u + v * v)
    normal = (u, v, math.sqrt(1.0 - r2))
    lambert = max(0.0, sum(a * b for a, b in zip(normal, light)))
    highlight = max(0.0, sum(a * b for a, b in zip(normal, half))) ** shininess
    return tuple(int(max(0, min(255, c * (ambient + diffuse * lambert) + 255 * specular *
                                 highlight))) for c in base)


def _brightest(specular):
    """The disc point the lighting makes brightest: the gradients' focus."""
    best, at = -1, (0.0, 0.0)
    for i in range(-40, 41):
        for j in range(-40, 41):
            u, v = i / 40, j / 40
            if u * u + v * v <= 1:
                value = sum(_shade((255, 255, 255), u, v, specular))
                if value > best:
                    best, at = value, (u, v)
    return at


def _gradient(ident, base, specular, steps=16):
    """A radial gradient over a unit disc centred on 0, 0, its colours sampled along the line
    from the brightest point through the centre to the far edge."""
    fu, fv = _brightest(specular)
    length = math.hypot(fu, fv) or 1.0
    eu, ev = -fu / length, -fv / length
    stops = []
    for k in range(steps + 1):
        t = k / steps
        colour = _shade(base, fu + (eu - fu) * t, fv + (ev - fv) * t, specular)
        stops.append(f'<stop offset="{t:.4g}" stop-color="{_hex(colour)}"/>')
    return (f'<radialGradient id="{ident}" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
            f'fx="{fu:.4f}" fy="{fv:.4f}">' + "".join(stops) + "</radialGradient>")


def _face(cx, cy, radius):
    """icons._face's detailed face: white eyes with pupils and glints, heavy brows slanting
    down towards the middle, and a mouth bent down."""
    r = radius
    # The raster draws the 256 px face at 4 x and rounds its line widths there.
    width = max(1, round(0.09 * r * 4)) / 4
    ink = _hex(_INK)
    parts = []
    for side in (-1, 1):
        ex = cx + side * 0.36 * r

        def ellipse(left, top, right, bottom, fill):
            return (f'<ellipse cx="{(left + right) / 2:.2f}" cy="{(top + bottom) / 2:.2f}" '
                    f'rx="{(right - left) / 2:.2f}" ry="{(bottom - top) / 2:.2f}" fill="{fill}"/>')

        parts.append(ellipse(ex - 0.15 * r, cy - 0.42 * r, ex + 0.15 * r, cy + 0.10 * r,
                             _hex((250, 246, 236))))
        parts.append(ellipse(ex - 0.10 * r + side * 0.03 * r, cy - 0.28 * r,
                             ex + 0.10 * r + side * 0.03 * r, cy + 0.06 * r, ink))
        parts.append(ellipse(ex - 0.05 * r, cy - 0.24 * r, ex + 0.01 * r, cy - 0.16 * r,
                             "#ffffff"))
        parts.append(f'<path d="M{ex - side * 0.20 * r:.2f} {cy - 0.62 * r:.2f}'
                     f'L{ex + side * 0.20 * r:.2f} {cy - 0.52 * r:.2f}" stroke="{ink}" '
                     f'stroke-width="{2 * width:g}"/>')
        parts.append(f'<path d="M{ex + side * 0.20 * r:.2f} {cy - 0.52 * r:.2f}'
                     f'L{ex + side * 0.02 * r:.2f} {cy - 0.46 * r:.2f}" stroke="{ink}" '
                     f'stroke-width="{width:g}"/>')
    mx, my, rx, ry = cx, cy + 0.50 * r, 0.30 * r - width, 0.22 * r - width
    start = (mx + rx * math.cos(math.radians(200)), my + ry * math.sin(math.radians(200)))
    end = (mx + rx * math.cos(math.radians(340)), my + ry * math.sin(math.radians(340)))
    parts.append(f'<path d="M{start[0]:.2f} {start[1]:.2f}A{rx:.2f} {ry:.2f} 0 0 1 '
                 f'{end[0]:.2f} {end[1]:.2f}" fill="none" stroke="{ink}" '
                 f'stroke-width="{2 * width:g}"/>')
    return "".join(parts)


def scalable():
    """The scalable icon, in the pixels of the 256 px one."""
    size, unit = _SIZE, _SIZE / 32
    place = icons.layout(size)
    bead_r, head_r = place["bead"] / 2, place["head"] / 2
    beads = [(x + bead_r, y + bead_r) for x, y in place["beads"]]
    head = (place["head_at"][0] + head_r, place["head_at"][1] + head_r)
    border = unit

    def discs(fill):
        return "".join(f'<circle cx="{x:g}" cy="{y:g}" r="{bead_r:g}" fill="{fill}"/>'
                       for x, y in beads) + \
            f'<circle cx="{head[0]:g}" cy="{head[1]:g}" r="{head_r:g}" fill="{fill}"/>'

    bead_uses = "".join(
        f'<use xlink:href="#bead" transform="translate({x:g} {y:g}) scale({bead_r:g})"/>'
        for x, y in beads)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" \
width="{size}" height="{size}" viewBox="0 0 {size} {size}">
<title>Tanglepath</title>
<defs>
<linearGradient id="edge" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{size}">\
<stop offset="0" stop-color="{_hex((70, 88, 164))}"/>\
<stop offset="1" stop-color="{_hex((30, 40, 92))}"/></linearGradient>
<linearGradient id="inner" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{size}">\
<stop offset="0" stop-color="{_hex((18, 26, 66))}"/>\
<stop offset="1" stop-color="{_hex((8, 12, 36))}"/></linearGradient>
{_gradient("gold", _GOLD, 0.45)}
{_gradient("ring", _RING, 0.45)}
{_gradient("rim", _EDGE, 0.45)}
{_gradient("red", _RED, 0.55)}
<clipPath id="tile"><rect width="{size}" height="{size}" rx="{6 * unit:g}"/></clipPath>
<filter id="blur" x="-20%" y="-20%" width="140%" height="140%">\
<feGaussianBlur stdDeviation="{0.8 * unit:g}"/></filter>
<g id="bead"><circle r="1" fill="url(#gold)"/>\
<circle r="0.6" fill="none" stroke="url(#ring)" stroke-width="0.2"/>\
<circle r="0.9" fill="none" stroke="url(#rim)" stroke-width="0.2"/></g>
</defs>
<rect width="{size}" height="{size}" rx="{6 * unit:g}" fill="url(#edge)"/>
<rect x="{border:g}" y="{border:g}" width="{size - 2 * border:g}" height="{size - 2 * border:g}" \
rx="{6 * unit - border:g}" fill="url(#inner)"/>
<g clip-path="url(#tile)" opacity="0.55"><g filter="url(#blur)" \
transform="translate({round(0.7 * unit * 4) / 4:g} {round(0.9 * unit * 4) / 4:g})">\
{discs("#000000")}</g></g>
{bead_uses}
<g transform="translate({head[0]:g} {head[1]:g}) scale({head_r:g})">\
<circle r="1" fill="url(#red)"/></g>
<g stroke-linecap="butt">{_face(head[0], head[1] + 0.05 * head_r, head_r)}</g>
</svg>
"""


def symbolic():
    """The symbolic icon on its 16 px grid: the snake's silhouette, its body one round stroke
    through the beads of the 16 px icon from the tail at the lower left, and its head where
    that icon has it, with two eyes cut out."""
    size = 16
    place = icons.layout(size)
    bead_r = place["bead"] / 2
    body = "M" + "L".join(f"{x + bead_r:g} {y + bead_r:g}" for x, y in place["beads"])
    head_r = place["head"] / 2 + 0.5
    hx = place["head_at"][0] + place["head"] / 2
    hy = place["head_at"][1] + place["head"] / 2

    def circle(x, y, r, clockwise):
        # A closed circle path; the eyes run the other way round, so that they are holes.
        sweep = 1 if clockwise else 0
        return (f"M{x - r:g} {y:g}A{r:g} {r:g} 0 1 {sweep} {x + r:g} {y:g}"
                f"A{r:g} {r:g} 0 1 {sweep} {x - r:g} {y:g}Z")

    head = circle(hx, hy, head_r, True) + "".join(
        circle(ex, hy - 0.5, 0.9, False) for ex in (hx - 1.5, hx + 1.5))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" \
viewBox="0 0 {size} {size}">
<title>Tanglepath</title>
<path fill="none" stroke="{_SYMBOLIC}" stroke-width="3.5" stroke-linecap="round" \
stroke-linejoin="round" d="{body}"/>
<path fill="{_SYMBOLIC}" fill-rule="evenodd" d="{head}"/>
</svg>
"""
