#!/usr/bin/env python3
"""Draws the map editor's side-window art in the interface's walnut-and-bronze look: the side window's
background (parchment under the palette pages and the hint), the three page switchers (a strip of three tabs,
tiles, decorations and objects, each with a small picture of what its page holds, one strip for each open page)
and the gold frame around the chosen palette entry.

Run from the repository root:  python3 tools/art/make-editor-art.py
Only the standard library is used (PNG is written with zlib). Output is deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import (  # noqa: E402
    BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, WOOD_DARK, WOOD_LIGHT, Noise, mix, rounded_box, scale, shade_rows, smoothstep)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GUI_DIR = "data/GUI"
GRAIN = Noise(23)
GRASS = (0.30, 0.55, 0.22)
EARTH = (0.45, 0.32, 0.18)
LEAVES = (0.22, 0.48, 0.20)
CRATE = (0.62, 0.44, 0.22)
PARCHMENT = (0.95, 0.90, 0.77)
PARCHMENT_DARK = (0.84, 0.77, 0.60)


def write(name, w, h, shader):
    pngwrite.write_png(os.path.join(ROOT, GUI_DIR, name), w, h, shade_rows(w, h, shader))


def wood(x, y, w, h, depth, rim, light):
    """Grainy walnut inside a bevelled bronze rim, lit from the top left."""
    facing = ((w - x) / w + (h - y) / h) - 1.0
    if depth < rim:
        t = depth / rim
        base = mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 + 0.5 * facing * (1.0 - t))
        return scale(mix(base, INK, smoothstep(0.35, 0.0, t) * 0.6), light)
    grain = GRAIN.at(x * 0.03, y * 0.25)
    base = mix(WOOD_LIGHT, WOOD_DARK, 0.3 + 0.5 * (y / h))
    base = scale(base, 0.85 + 0.3 * grain)
    return scale(base, light * (0.7 + 0.3 * smoothstep(rim, rim + 5.0, depth)))


def side_window():
    w, h = 256, 1024

    def shade(x, y):
        d = rounded_box(x, y, w, h, 6.0)
        base = wood(x, y, w, h, -d, 5.0, 1.0)
        # Parchment where the palette pages lie (6 % to 86 % of the height) and a plate under the hint (90 % to the
        # foot): the captions and the hint are written on them in black.
        pages = rounded_box(x - 7.0, y - 62.0, w - 14.0, 0.86 * h - 62.0, 6.0)
        plate = rounded_box(x - 0.09 * w, y - 0.898 * h, 0.82 * w, 0.098 * h, 5.0)
        paper = min(pages, plate)
        if paper < 1.5:
            ink = mix(PARCHMENT, PARCHMENT_DARK, 0.25 + 0.5 * GRAIN.at(x * 0.05, y * 0.05))
            rim = smoothstep(-3.0, 0.5, paper)
            base = mix(ink, mix(base, INK, 0.5), rim)
        return (*base, 1.0)

    return w, h, shade


def icon_tiles(x, y):
    """A 2 x 2 patch of grass and earth tiles."""
    if not (-14 <= x <= 14 and -14 <= y <= 14):
        return None
    cell = (x >= 0) != (y >= 0)
    colour = GRASS if cell else EARTH
    if abs(x) < 1.0 or abs(y) < 1.0 or abs(x) > 13.0 or abs(y) > 13.0:
        return INK
    return scale(colour, 0.9 + 0.2 * GRAIN.at(x * 0.4, y * 0.4))


def icon_tree(x, y):
    """A round tree on a short trunk."""
    if abs(x) < 2.5 and 2.0 < y < 14.0:
        return EARTH
    d = math.hypot(x, y + 3.0)
    if d < 11.0:
        return scale(LEAVES, 0.75 + 0.5 * smoothstep(11.0, 0.0, math.hypot(x + 4.0, y + 7.0)))
    if d < 12.5:
        return INK
    return None


def icon_crate(x, y):
    """A crate seen from the front, with its boards."""
    if not (-12 <= x <= 12 and -12 <= y <= 12):
        return None
    if abs(x) > 10.5 or abs(y) > 10.5 or abs(x - y) < 1.2:
        return INK
    return scale(CRATE, 0.85 + 0.25 * smoothstep(12.0, -12.0, y))


ICONS = None  # filled below, once the icon functions exist


def switcher(active):
    """The whole strip of three tabs (tiles, decorations, objects), the active one raised and lit; the multipanel
    shows the strip of the page that is open."""
    w, h = 256, 40
    tab_w = w / 3.0

    def shade(x, y):
        index = min(2, int(x // tab_w))
        tx = x - index * tab_w
        on = index == active
        d = rounded_box(tx, y, tab_w, h, 7.0)
        alpha = smoothstep(0.5, -0.5, d)
        if alpha <= 0.0:
            return (0, 0, 0, 0)
        base = wood(tx, y, tab_w, h, -d, 3.0 if on else 2.0, 1.35 if on else 0.75)
        if on and -d < 2.0:
            base = mix(base, GOLD, 0.6)
        colour = ICONS[index](tx - tab_w / 2, y - h / 2)
        if colour is not None:
            base = colour if on else scale(colour, 0.6)
        return (*base, alpha)

    return w, h, shade


def highlight():
    w, h = 64, 64

    def shade(x, y):
        d = rounded_box(x, y, w, h, 8.0)
        ring = smoothstep(0.5, -0.5, d) * smoothstep(-5.5, -4.5, d)
        glow = 0.45 * smoothstep(-12.0, -5.0, d) * smoothstep(0.5, -0.5, d)
        alpha = max(ring, glow)
        if alpha <= 0.0:
            return (0, 0, 0, 0)
        colour = mix(BRONZE_LIGHT, GOLD, 0.5 + 0.5 * ((w - x) / w))
        return (*colour, alpha)

    return w, h, shade


ICONS = [icon_tiles, icon_tree, icon_crate]

IMAGES = [
    ("editor-bckg.png", side_window()),
    ("editor-switcher-1.png", switcher(0)),
    ("editor-switcher-2.png", switcher(1)),
    ("editor-switcher-3.png", switcher(2)),
    ("editor-resource-highlight.png", highlight()),
]


def main():
    for name, (w, h, shader) in IMAGES:
        write(name, w, h, shader)


if __name__ == "__main__":
    main()
