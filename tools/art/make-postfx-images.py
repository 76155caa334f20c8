#!/usr/bin/env python3
"""Writes the images of the full-screen post effects into data/effects/postfx/.

darken.png: the software light mask, multiplied over the picture: white in the middle, darkening toward the
edges with the same curve as the light shader. hole.png: black with a soft round opening in the middle, the
view through a keyhole. Both are stretched over the screen, so they are drawn small and smooth.

Run from the repository root: tools/art/make-postfx-images.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402

SIZE = 256
OUT = os.path.join("data", "effects", "postfx")


def smoothstep(edge0, edge1, x):
    t = min(max((x - edge0) / (edge1 - edge0), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def centre_distance(x, y):
    u = (x + 0.5) / SIZE - 0.5
    v = (y + 0.5) / SIZE - 0.5
    return math.hypot(u, v)


def darken_rows():
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            light = 1.0 - 0.8 * smoothstep(0.2, 0.72, centre_distance(x, y))
            # A faint warm cast, as of lamplight.
            row += bytes((round(255 * light), round(250 * light), round(235 * light)))
        rows.append(bytes(row))
    return rows


def hole_rows():
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            cover = smoothstep(0.30, 0.36, centre_distance(x, y))
            row += bytes((0, 0, 0, round(255 * cover)))
        rows.append(bytes(row))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    pngwrite.write_png(os.path.join(OUT, "darken.png"), SIZE, SIZE, darken_rows(), 3)
    pngwrite.write_png(os.path.join(OUT, "hole.png"), SIZE, SIZE, hole_rows(), 4)


if __name__ == "__main__":
    main()
