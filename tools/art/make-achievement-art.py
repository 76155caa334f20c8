#!/usr/bin/env python3
"""Draws the achievement medallions: a round bronze medal with a bevelled rim, lit from the top left, and an
emblem embossed in gold at its centre, one emblem per achievement (a mask for the cheater, a fang, drops, a web,
a wolf's head, a key, a crown). 64 x 64 pixels, anti-aliased from signed distances, with the grain of the
interface's panels.

Run from the repository root:  python3 tools/art/make-achievement-art.py
Only the standard library is used. Output is deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, WOOD_DARK, Noise, mix, scale, shade_rows, smoothstep  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT_DIR = "data/GUI/achievements"
SIZE = 64
GRAIN = Noise(31)


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def box(x, y, cx, cy, hw, hh):
    qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0)


def triangle(x, y, ax, ay, bx, by, cx, cy):
    """Negative inside the triangle: the largest signed distance to its three edges (counter-clockwise)."""
    def edge(px, py, qx, qy):
        ex, ey = qx - px, qy - py
        length = math.hypot(ex, ey)
        return ((x - px) * ey - (y - py) * ex) / length
    d = max(edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay))
    return d


def mask(x, y):
    face = circle(x, y, 32, 32, 14)
    eyes = min(circle(x, y, 26, 29, 3.2), circle(x, y, 38, 29, 3.2))
    mouth = box(x, y, 32, 38, 6, 1.4)
    return max(face, -eyes, -mouth)


def fang(x, y):
    """A wolf's fang, root up, curving to its point; the corners go round counter-clockwise, as triangle wants."""
    root = circle(x, y, 32, 20, 7.5)
    # The blade bends toward its tip: each row is moved right by a little more than the one above it.
    bend = 0.012 * max(y - 22.0, 0.0) ** 2
    blade = triangle(x - bend + 3.0, y, 39.5, 20, 31, 46, 24.5, 20)
    return min(root, blade)


def drops(x, y):
    return min(circle(x, y, 26, 36, 6), triangle(x, y, 21, 34, 26, 22, 31, 34),
               circle(x, y, 39, 30, 5), triangle(x, y, 35, 28, 39, 18, 43, 28))


def web(x, y):
    r = math.hypot(x - 32, y - 32)
    a = math.atan2(y - 32, x - 32)
    spoke = abs(math.sin(a * 4)) * r - 1.2
    ring = min(abs(r - 7), abs(r - 13), abs(r - 18)) - 1.0
    return max(min(spoke, ring), r - 19)


def wolf(x, y):
    head = circle(x, y, 32, 35, 10)
    ears = min(triangle(x, y, 22, 30, 24, 16, 30, 27), triangle(x, y, 34, 27, 40, 16, 42, 30))
    snout = box(x, y, 32, 43, 4, 5)
    return min(head, ears, snout)


def key(x, y):
    ring = max(circle(x, y, 24, 32, 8), -circle(x, y, 24, 32, 4))
    shaft = box(x, y, 37, 32, 11, 2)
    teeth = min(box(x, y, 44, 36, 1.6, 3), box(x, y, 39, 36, 1.6, 2.5))
    return min(ring, shaft, teeth)


def crown(x, y):
    base = box(x, y, 32, 40, 12, 3.5)
    points = min(triangle(x, y, 20, 37, 22, 22, 27, 37), triangle(x, y, 27, 37, 32, 19, 37, 37),
                 triangle(x, y, 37, 37, 42, 22, 44, 37))
    return min(base, points)


def club(x, y):
    """The troll's knobbed club, lying from the lower left to the upper right."""
    handle = min(circle(x, y, 22 + 2.2 * k, 42 - 2.2 * k, 2.6) for k in range(7))
    head = min(circle(x, y, 39, 25, 7.5), circle(x, y, 44, 21, 3), circle(x, y, 34, 20, 2.8),
               circle(x, y, 43, 30, 2.8))
    return min(handle, head)


EMBLEMS = {"cheater": mask, "first-wolf": fang, "slime-tide": drops, "spider-nest": web, "greyfang": wolf,
           "hermit-key": key, "goblin-chief": crown, "troll-mossjaw": club}


def medal(emblem):
    def shader(x, y):
        d = circle(x, y, 32, 32, 29)
        alpha = smoothstep(0.8, -0.8, d)
        if alpha <= 0:
            return (0, 0, 0, 0)
        r = math.hypot(x - 32, y - 32)
        light = 0.5 - ((x - 32) + (y - 32)) / 120.0
        grain = 0.92 + 0.16 * GRAIN.at(x / 6.0, y / 6.0)
        rim = smoothstep(22.5, 24.5, r)
        face = mix(WOOD_DARK, BRONZE_DARK, 0.55 + 0.3 * light)
        edge = mix(BRONZE_DARK, BRONZE_LIGHT, 0.35 + 0.6 * light)
        c = scale(mix(face, edge, rim), grain)
        e = emblem(x, y)
        inside = smoothstep(0.7, -0.7, e)
        # The emblem stands out of the face: gold lit from the top left, with a dark rim below it.
        shade = smoothstep(0.7, -0.7, emblem(x + 1.2, y + 1.2))
        gold = mix(scale(GOLD, 0.7), GOLD, 0.5 + light)
        c = mix(c, scale(INK, 1.0), 0.5 * shade * (1 - inside))
        c = mix(c, gold, inside)
        return c + (alpha,)
    return shade_rows(SIZE, SIZE, shader)


def main():
    os.chdir(ROOT)
    for name, emblem in EMBLEMS.items():
        pngwrite.write_png(os.path.join(OUT_DIR, name + ".png"), SIZE, SIZE, medal(emblem))


if __name__ == "__main__":
    main()
