#!/usr/bin/env python3
"""Draws the tile masks of the random map generator: data/maps/masks/edge1.png to edge4.png, 64 x 64 RGBA.

A mask tells the generator how much of each of the four corner tiles shows at every pixel of a blended tile
(top left, top right, bottom left, bottom right). The weights are packed as the generator reads them back:
the bottom-right share w_BR is 1 - alpha, and red, green and blue carry the top-left, top-right and bottom-left
shares plus w_BR (each read as channel / 255 - w_BR).

The shares follow a ragged line rather than a straight fade: the crossing point between the two sides wanders
with fractal noise, warped by a second noise so that it curls back on itself, and a finer noise frays it into
tufts; the fade across it is short, so one kind of ground meets the next the way it does outdoors, in tongues,
bays and small islands. The wander dies out towards the borders of the tile, so that the left column
shows only the left tiles and the right column only the right ones: blended tiles meet their neighbours without
a seam, and the line returns to the middle of each border, so that it runs on into the next blended tile.
Each mask has its own noise, so neighbouring edges do not repeat.

Run from the repository root: python3 tools/art/make-tile-masks.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import Noise, smoothstep  # noqa: E402

SIZE = 64
OUT = "data/maps/masks"
SEEDS = (4711, 1337, 2024, 777)
# How far the crossing wanders, in tile widths, how far its tufts reach and how wide the fade across it is.
WANDER = 0.36
FRAY = 0.07
FADE = 0.09


def share(t, wander, fray):
    """The far side's share at position t (0..1) across the tile, with the crossing moved by wander and frayed."""
    # The envelope keeps the borders clean: no wander at t = 0 and t = 1.
    envelope = math.sin(math.pi * t)
    crossing = 0.5 + (wander + fray) * envelope
    return smoothstep(crossing - FADE, crossing + FADE, t)


def mask(seed):
    nx, ny = Noise(seed), Noise(seed + 101)
    warp = Noise(seed + 202)
    fine = Noise(seed + 303)
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            u, v = x / SIZE, y / SIZE
            # The noise is sampled along the edge (the other axis), so the line is ragged along its length; it
            # returns to the middle where the edge leaves the tile, so that it goes on in the next tile. The warp
            # moves where along the edge the noise is read, so the line curls instead of waving evenly.
            wx = (warp.fbm(u * 3.0, v * 3.0, 3) - 0.5) * 1.6
            wy = (warp.fbm(u * 3.0 + 5.3, v * 3.0 + 1.7, 3) - 0.5) * 1.6
            ev, eu = math.sqrt(math.sin(math.pi * v)), math.sqrt(math.sin(math.pi * u))
            wu = WANDER * ev * (nx.fbm(v * 4.0 + 3.1 + wy, u * 2.0 + wx, 4) * 2.0 - 1.0)
            wv = WANDER * eu * (ny.fbm(u * 4.0 + 7.7 + wx, v * 2.0 + wy, 4) * 2.0 - 1.0)
            fu = FRAY * ev * (fine.fbm(x / 3.0, y / 3.0, 2) * 2.0 - 1.0)
            fv = FRAY * eu * (fine.fbm(x / 3.0 + 11.0, y / 3.0 + 4.0, 2) * 2.0 - 1.0)
            su, sv = share(u, wu, fu), share(v, wv, fv)
            tl, tr = (1 - su) * (1 - sv), su * (1 - sv)
            bl, br = (1 - su) * sv, su * sv

            def byte(f):
                return max(0, min(255, int(f * 255 + 0.5)))

            row += bytes((byte(tl + br), byte(tr + br), byte(bl + br), byte(1 - br)))
        rows.append(row)
    return rows


def main():
    for i, seed in enumerate(SEEDS, 1):
        pngwrite.write_png(os.path.join(OUT, "edge%d.png" % i), SIZE, SIZE, mask(seed))


if __name__ == "__main__":
    main()
