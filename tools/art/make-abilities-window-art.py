#!/usr/bin/env python3
"""Draws the veil of the abilities windows: a see-through dark layer stretched over the whole screen behind the
ability trees, darker towards the edges so that the trees and the ability bar stand out from the world that keeps
moving behind them. Square-edged, unlike the rounded tooltip background, so its corners do not show.

Run from the repository root:  python3 tools/art/make-abilities-window-art.py
Only the standard library is used. Output is deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import shade_rows, smoothstep  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SIZE = 64


def veil(x, y):
    """Warm near-black, a little lighter in the middle; the alpha rises smoothly from the middle to the edges.
    No grain: stretched over the screen, any would show as blotches."""
    u, v = (x + 0.5) / SIZE - 0.5, (y + 0.5) / SIZE - 0.5
    edge = smoothstep(0.25, 0.75, math.hypot(u, v) * 1.4)
    alpha = 0.58 + 0.25 * edge
    return (0.04 - 0.02 * edge, 0.03 - 0.015 * edge, 0.02 - 0.01 * edge, alpha)


def main():
    path = os.path.join(ROOT, "data/GUI/abilities-veil.png")
    pngwrite.write_png(path, SIZE, SIZE, shade_rows(SIZE, SIZE, veil))


if __name__ == "__main__":
    main()
