#!/usr/bin/env python3
"""Draws the pieces of the ability-tree screen into data/GUI:
- abilities_scroll_empty.png, abilities_scroll_potential.png, abilities_scroll_bought.png: the holder behind an
  ability's icon, a small parchment scroll between two wooden rollers with bronze caps. An ability not owned sits
  on a faded, dusky sheet; one that can be bought now on a fresh sheet with a soft green-gold glow round its
  edge; one that is owned on a warm sheet in a gold rim;
- abilities-dependency-line.png: the cord drawn from a prerequisite to the ability that needs it, a twisted
  bronze thread, stretched along its length;
- abilities-hover-border.png: the frame round the holder under the pointer, twice the holder's size with the
  holder in its middle half: a bright gold rim with a glow fading outwards.

The walnut-and-bronze style of the other screens (tools/art/shading.py); edges come from signed distances and
are anti-aliased. Run from anywhere:  python3 tools/art/make-abilities-gui-art.py
Only the standard library is used; the output is deterministic and committed with this script.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import (  # noqa: E402
    BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, WOOD_DARK, WOOD_LIGHT, Noise, mix, rounded_box, scale, shade_rows, smoothstep)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GUI_DIR = os.path.join(ROOT, "data", "GUI")

HOLDER = 96
LINE_W, LINE_H = 64, 8
BORDER = 128

PARCHMENT = (0.90, 0.83, 0.66)
PARCHMENT_DARK = (0.62, 0.51, 0.35)
GRAIN = Noise(31)
STAINS = Noise(47)

# Per state: how bright and how saturated the sheet is, and the colour and width of the glow at its edge.
STATES = {
    "empty": {"light": 0.62, "fade": 0.55, "glow": None, "rim": 0.0},
    "potential": {"light": 0.95, "fade": 0.0, "glow": (0.62, 0.95, 0.45), "rim": 0.0},
    "bought": {"light": 1.05, "fade": 0.0, "glow": GOLD, "rim": 1.0},
}


def write(name, w, h, shader):
    pngwrite.write_png(os.path.join(GUI_DIR, name), w, h, shade_rows(w, h, shader))


def grey(c, t):
    g = 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]
    return mix(c, (g, g, g), t)


def roller(x, y, cy, w):
    """A wooden roller across the sheet at height cy, with bronze caps at both ends; None outside it."""
    half = 6.0
    inset = 6.0
    dy = (y - cy) / half
    if abs(dy) > 1.0 or x < inset or x > w - inset:
        return None
    cover = smoothstep(1.0, 0.85, abs(dy)) * smoothstep(inset, inset + 1.0, x) * smoothstep(w - inset, w - inset - 1.0, x)
    # A cylinder lit from above: bright just above the middle, dark at the lower edge.
    light = 0.55 + 0.6 * math.cos((dy + 0.35) * math.pi / 2.4)
    cap = x < inset + 7 or x > w - inset - 7
    if cap:
        c = scale(mix(BRONZE_DARK, BRONZE_LIGHT, light - 0.2), 1.0)
    else:
        c = scale(mix(WOOD_DARK, WOOD_LIGHT, 0.4 + 0.6 * GRAIN.at(x * 0.08, y * 0.9)), light)
    return c, cover


def scroll(state):
    s = STATES[state]

    def shade(x, y):
        w = h = HOLDER
        for cy in (11.0, h - 11.0):
            r = roller(x, y, cy, w)
            if r and r[1] > 0.5:
                return (*r[0], r[1])
        # The sheet between the rollers, a little narrower, with a softly wavy side edge.
        sheet_w = w - 20.0
        wave = 1.5 * math.sin(y * 0.25)
        d = rounded_box(x - 10.0 - wave, y - 10.0, sheet_w, h - 20.0, 3.0)
        glow = s["glow"]
        if d > 0:
            if glow is None:
                return (0, 0, 0, 0)
            a = smoothstep(8.0, 0.0, d) * 0.85
            return (*glow, a)
        depth = -d
        paper = mix(PARCHMENT, PARCHMENT_DARK, 0.6 * STAINS.fbm(x * 0.05, y * 0.05) + 0.25 * smoothstep(6.0, 0.0, depth))
        paper = scale(paper, (0.85 + 0.2 * GRAIN.at(x * 0.3, y * 0.05)) * s["light"])
        # Faint lines of writing.
        if 24 < y < h - 24 and int(y) % 8 == 0 and 18 < x < w - 18:
            paper = mix(paper, INK, 0.12 * (0.5 + GRAIN.at(x * 0.4, y)))
        paper = grey(paper, s["fade"])
        if glow is not None:
            paper = mix(paper, glow, 0.45 * smoothstep(5.0, 0.0, depth))
        if s["rim"] > 0 and depth < 2.5:
            paper = mix(BRONZE_LIGHT, GOLD, 0.5 + 0.5 * math.sin(x * 0.3 + y * 0.3))
        return (*paper, smoothstep(-0.5, 0.5, -d))
    return shade


def cord(x, y):
    """A twisted bronze thread along x, filling the height with soft edges."""
    v = (y - LINE_H / 2) / (LINE_H / 2)
    cover = smoothstep(1.0, 0.7, abs(v))
    twist = 0.5 + 0.5 * math.sin(x * 0.9 - v * 2.2)
    light = 0.6 + 0.4 * math.cos(v * math.pi / 2) - 0.25 * max(v, 0)
    c = scale(mix(BRONZE_DARK, BRONZE_LIGHT, 0.35 + 0.5 * twist), light)
    return (*c, cover)


def hover_border(x, y):
    # The holder fills the middle half; the rim runs just outside it and glows outwards.
    inner = BORDER / 4.0
    d = rounded_box(x - inner + 5, y - inner + 5, BORDER / 2.0 + 10, BORDER / 2.0 + 10, 8.0)
    rim = smoothstep(2.5, 1.0, abs(d))
    glow = smoothstep(18.0, 0.0, d) * (d > 0) * 0.55
    if rim <= 0 and glow <= 0:
        return (0, 0, 0, 0)
    lit = 0.5 + 0.5 * (1 - (x + y) / (2 * BORDER))
    c = mix(mix(BRONZE_LIGHT, GOLD, lit), (1, 1, 0.9), 0.3 * rim)
    return (*c, max(rim, glow))


def main():
    for state in STATES:
        write("abilities_scroll_%s.png" % state, HOLDER, HOLDER, scroll(state))
    write("abilities-dependency-line.png", LINE_W, LINE_H, cord)
    write("abilities-hover-border.png", BORDER, BORDER, hover_border)


if __name__ == "__main__":
    main()
