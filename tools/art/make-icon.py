#!/usr/bin/env python3
"""Draws the game's desktop icon, dist/org.brannoc.Brannoc.png (256 x 256, RGBA): a bronze-rimmed walnut shield
with an upright sword before a fire, the first ability tree's flame, in the interface's palette and light from the
top left. Edges are smoothed by four samples a pixel.

Run from the repository root:  python3 tools/art/make-icon.py
Only the standard library is used. Output is deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, WOOD_DARK, WOOD_LIGHT, Noise, mix, scale, smoothstep  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "dist", "org.brannoc.Brannoc.png")
SIZE = 256
C = SIZE / 2

GRAIN = Noise(5)
FLAME = Noise(17)
STEEL_DARK = (0.34, 0.37, 0.42)
STEEL_LIGHT = (0.90, 0.93, 0.97)
FIRE_DEEP = (0.70, 0.12, 0.04)
FIRE_HOT = (1.00, 0.80, 0.30)


def over(base, colour, alpha):
    """colour laid over the RGBA base with the given coverage."""
    r, g, b, a = base
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mixed = tuple((c * alpha + bc * a * (1 - alpha)) / out_a for c, bc in zip(colour, (r, g, b)))
    return mixed + (out_a,)


def shield_distance(x, y):
    """Signed distance (pixels) to a heater shield: straight top, round sides running to a point below."""
    dx, dy = abs(x - C), y - 22
    if dy < 0:
        return -dy if dx < 100 else math.hypot(dx - 100, dy)
    # The side curve narrows from 100 px at the top edge to the point at 234.
    t = dy / 212.0
    half = 100 * math.sqrt(max(0.0, 1 - t * t)) if t < 1 else 0.0
    return max(dx - half, dy - 212) * 0.9


def sword(x, y):
    """(coverage-distance, colour) of the sword, or None away from it; the blade is lit on its left bevel."""
    dx = x - C
    # Blade: 22 px wide from y 30 down to the guard at 152, narrowing to a point at the top.
    if 26 <= y <= 154:
        half = 11 * min(1.0, (y - 26) / 26.0)
        if abs(dx) <= half:
            edge = half - abs(dx)
            light = STEEL_LIGHT if dx < 0 else STEEL_DARK
            ridge = smoothstep(0, 2.5, abs(dx))
            colour = mix(mix(STEEL_LIGHT, STEEL_DARK, 0.5), light, ridge)
            return edge, scale(colour, 1.0 - 0.15 * (y - 26) / 128)
    # Guard: a bronze bar with rounded ends.
    if 152 <= y <= 166 and abs(dx) <= 46:
        edge = min(46 - abs(dx), y - 152, 166 - y)
        return edge, mix(BRONZE_LIGHT, BRONZE_DARK, (y - 152) / 14.0)
    # Grip, wound leather, and a gold pommel.
    if 166 <= y <= 194 and abs(dx) <= 7:
        wrap = 0.75 + 0.25 * math.sin(y * 1.3)
        return 7 - abs(dx), scale(WOOD_LIGHT, 1.3 * wrap)
    pommel = math.hypot(dx, y - 201)
    if pommel <= 11:
        lit = max(0.0, 1 - math.hypot(dx + 4, y - 197) / 14)
        return 11 - pommel, mix(BRONZE_DARK, GOLD, 0.3 + 0.7 * lit)
    return None


def flame(x, y):
    """The fire behind the sword: a tall flame whose sides noise licks into tongues; (coverage, colour)."""
    t = (y - 34) / 176.0
    if t <= 0 or t >= 1:
        return 0.0, FIRE_DEEP
    half = 150 * (t ** 1.3) * math.sqrt(1 - t) + 38 * (FLAME.fbm(x / 18.0, y / 30.0) - 0.5)
    d = abs(x - C) - half
    heat = (1 - abs(x - C) / max(half, 1.0)) * smoothstep(0.1, 0.8, t)
    return smoothstep(1.5, -1.5, d) * 0.95, mix(FIRE_DEEP, FIRE_HOT, heat)


def sample(x, y):
    pixel = (0.0, 0.0, 0.0, 0.0)
    d = shield_distance(x, y)
    if d > 2:
        return pixel
    # The rim: bevelled bronze, bright where it faces the light.
    coverage = smoothstep(1.0, -1.0, d)
    grain = GRAIN.fbm(x / 9.0, y / 40.0)
    walnut = mix(WOOD_DARK, WOOD_LIGHT, 0.25 + 0.5 * grain)
    walnut = scale(walnut, 1.15 - 0.4 * (y / SIZE))
    pixel = over(pixel, walnut, coverage)
    heat, fire = flame(x, y)
    if heat > 0:
        pixel = over(pixel, fire, heat * coverage)
    rim = smoothstep(-14, -11, d)
    if rim > 0:
        facing = ((C - x) + (C - y)) / SIZE
        metal = mix(BRONZE_DARK, BRONZE_LIGHT, 0.45 + facing * 0.9 + 0.3 * smoothstep(-8, -12, d))
        pixel = over(pixel, metal, rim * coverage)
        pixel = over(pixel, INK, smoothstep(-12, -14, d) * 0.6 * rim * coverage)
    blade = sword(x, y)
    if blade:
        edge, colour = blade
        # A thin dark outline keeps the sword readable over the fire at small sizes.
        pixel = over(pixel, INK, smoothstep(-1.0, 1.0, edge) * coverage)
        pixel = over(pixel, colour, smoothstep(1.0, 2.5, edge) * coverage)
    return pixel


def main():
    rows = []
    offsets = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for ox, oy in offsets:
                r, g, b, a = sample(px + ox, py + oy)
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
            alpha = acc[3] / 4
            colour = [c / acc[3] if acc[3] > 0 else 0.0 for c in acc[:3]]
            row.extend(int(max(0.0, min(1.0, c)) * 255 + 0.5) for c in colour + [alpha])
        rows.append(row)
    pngwrite.write_png(OUT, SIZE, SIZE, rows)


if __name__ == "__main__":
    main()
