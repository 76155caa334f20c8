#!/usr/bin/env python3
"""Draws the backgrounds of the ability-tree screen into data/GUI:
- skills-bkg.jpg: the common one, an old parchment chart with faint row bands, in a walnut-and-bronze rim;
- skills-bkg-fire.jpg, skills-bkg-electricity.jpg, skills-bkg-support.jpg, skills-bkg-special.jpg: the same chart
  washed in the colour of the school, with its emblem (a flame, a lightning fork, a leaf, a rune ring) pressed
  faintly into the middle of the sheet.
Run from anywhere; the pictures are committed with this script."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jpegwrite  # noqa: E402
from shading import (  # noqa: E402
    BRONZE_DARK, BRONZE_LIGHT, INK, WOOD_DARK, WOOD_LIGHT, Noise, mix, rounded_box, scale, shade_rows, smoothstep)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GUI_DIR = os.path.join(ROOT, "data", "GUI")

W, H = 640, 480
RIM = 14.0
ROWS = 5

PARCHMENT = (0.90, 0.83, 0.66)
PARCHMENT_DARK = (0.66, 0.55, 0.38)

GRAIN = Noise(5)
STAINS = Noise(17)


def seg_distance(ax, ay, bx, by, x, y):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def flame(x, y):
    """Signed distance-like value of a flame: negative inside."""
    cx, cy = W / 2, H / 2 + 40
    u, v = (x - cx) / 90.0, (y - cy) / 150.0
    if v > 0.3:
        return math.hypot(u, (v - 0.3) * 1.6) - 0.55
    width = 0.55 * (1.0 - smoothstep(0.3, -1.0, v)) + 0.04 * math.sin(v * 9)
    return abs(u) - width


def fork(x, y):
    pts = [(360, 60), (280, 220), (350, 230), (260, 420)]
    d = min(seg_distance(*pts[i], *pts[i + 1], x, y) for i in range(len(pts) - 1))
    return (d - 14.0) / 90.0


def leaf(x, y):
    cx, cy = W / 2, H / 2
    u, v = (x - cx) / 110.0, (y - cy) / 170.0
    body = math.hypot(u * 1.0, v) - 0.95 + 0.35 * abs(v)
    vein = seg_distance(cx, cy - 160, cx, cy + 170, x, y) / 90.0 - 0.03
    return max(body, -vein) if body < 0 else body


def runes(x, y):
    cx, cy = W / 2, H / 2
    r = math.hypot(x - cx, y - cy)
    ring = abs(r - 150.0) - 10.0
    a = math.atan2(y - cy, x - cx)
    marks = abs(r - 150.0) - 26.0 if abs(math.sin(a * 6)) > 0.97 else 1e9
    return min(ring, marks) / 90.0


SCHOOLS = {
    None: (None, None),
    "fire": ((0.95, 0.45, 0.15), flame),
    "electricity": ((0.35, 0.55, 0.95), fork),
    "support": ((0.35, 0.75, 0.35), leaf),
    "special": ((0.60, 0.35, 0.80), runes),
}


def chart(tint, emblem):
    def shader(x, y):
        d = -rounded_box(x, y, W, H, 8.0)
        facing = ((W - x) / W + (H - y) / H) - 1.0
        if d < RIM * 0.4:
            t = max(0.0, d) / (RIM * 0.4)
            base = mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 + 0.5 * facing * (1.0 - t))
            return mix(base, INK, smoothstep(0.3, 0.0, t) * 0.6)
        if d < RIM:
            grain = GRAIN.at(x * 0.04, y * 0.35)
            return scale(mix(WOOD_LIGHT, WOOD_DARK, 0.5), 0.8 + 0.35 * grain)
        # The sheet: parchment with stains, darker towards the rim, faint bands for the rows of abilities.
        stain = STAINS.fbm(x / 90.0, y / 90.0)
        paper = mix(PARCHMENT, PARCHMENT_DARK, 0.25 + 0.5 * stain * stain)
        edge = smoothstep(RIM + 60.0, RIM, d)
        paper = mix(paper, PARCHMENT_DARK, 0.6 * edge)
        band = (y - RIM) / (H - 2 * RIM) * ROWS
        paper = scale(paper, 0.96 + 0.04 * math.cos(band * 2 * math.pi))
        if tint:
            paper = mix(paper, tint, 0.18)
            inside = emblem(x, y)
            press = smoothstep(0.05, -0.05, inside)
            paper = mix(paper, scale(tint, 0.75), 0.22 * press)
            # A lit edge on the upper left of the pressed shape and a shade on the lower right.
            rim_light = smoothstep(0.06, 0.0, abs(inside)) * 0.12
            paper = scale(paper, 1.0 + rim_light * (facing - 0.1))
        return paper

    return shader


def main():
    for school, (tint, emblem) in SCHOOLS.items():
        name = "skills-bkg.jpg" if school is None else "skills-bkg-%s.jpg" % school
        jpegwrite.write_jpeg(os.path.join(GUI_DIR, name), W, H, shade_rows(W, H, chart(tint, emblem)))
        print("wrote", name)


if __name__ == "__main__":
    main()
