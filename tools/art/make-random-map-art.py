#!/usr/bin/env python3
"""Draws the decorations of the random map part sets that fill one tile each: data/maps/doodahs/bush1.png and
bush2.png (meadow, rounded leafy crowns), thicket1.png and thicket2.png (forest, darker crowns of needles), and
boulder1.png and boulder2.png (cave, heaps of rock).

The random map generator puts one decoration on every blocked tile, a little larger than the tile, so the blocked
ground reads as a solid mass of growth; the campaign's trees (two tiles across) would reach over the paths and
hide the players walking them. These are drawn with the same shaded blobs as the campaign's trees, at one tile.

Run from the repository root: python3 tools/art/make-random-map-art.py
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from shading import Noise  # noqa: E402

_spec = importlib.util.spec_from_file_location("map_art", os.path.join(HERE, "make-map-art.py"))
map_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(map_art)

SIZE = 64


def crown(seed, leaf, lit, lobes, spread):
    """A crown seen from above: lobes round a middle blob, all inside one tile."""
    rnd = Noise(seed + 3, 8)
    blobs = []
    for k in range(lobes):
        a = k * 2 * math.pi / lobes + seed
        r = spread + 3 * rnd.at(k, 0)
        blobs.append((32 + r * math.cos(a), 30 + r * math.sin(a) * 0.85, 13, 12, leaf, lit, seed + k))
    blobs.append((30, 28, 15, 14, leaf, lit, seed + 20))
    return map_art.sprite(SIZE, SIZE, blobs, shadow=(4, 5))


def boulder(seed):
    """A heap of rock seen from above that fills its tile: a large block with two smaller ones leaning on it."""
    grey, lit = (0.27, 0.25, 0.24), (0.70, 0.67, 0.62)
    blobs = [(32, 33, 27, 24, grey, lit, seed), (20, 24, 15, 14, grey, lit, seed + 1),
             (45, 42, 14, 13, grey, lit, seed + 2)]
    return map_art.sprite(SIZE, SIZE, blobs, shadow=(4, 5))


def main():
    doodahs = "data/maps/doodahs"
    bush = ((0.12, 0.33, 0.11), (0.50, 0.76, 0.32))
    thicket = ((0.05, 0.20, 0.12), (0.28, 0.52, 0.30))
    map_art.save(f"{doodahs}/bush1.png", SIZE, SIZE, crown(1, *bush, 6, 13), 4)
    map_art.save(f"{doodahs}/bush2.png", SIZE, SIZE, crown(6, *bush, 5, 12), 4)
    map_art.save(f"{doodahs}/thicket1.png", SIZE, SIZE, crown(3, *thicket, 8, 14), 4)
    map_art.save(f"{doodahs}/thicket2.png", SIZE, SIZE, crown(9, *thicket, 7, 13), 4)
    map_art.save(f"{doodahs}/boulder1.png", SIZE, SIZE, boulder(31), 4)
    map_art.save(f"{doodahs}/boulder2.png", SIZE, SIZE, boulder(37), 4)


if __name__ == "__main__":
    main()
