"""Shading helpers shared by the art scripts: colour mixing, a smooth step, rounded boxes, a fixed-seed periodic
value noise, the walnut-and-bronze palette of the interface and pixel rows from a shader, so that every generated
picture blends and grains the same way."""

import math
import random


# The interface's palette, as (r, g, b) floats 0..1: dark walnut panels with bronze rims.
WOOD_DARK = (0.16, 0.11, 0.08)
WOOD_LIGHT = (0.30, 0.21, 0.14)
BRONZE_DARK = (0.38, 0.25, 0.12)
BRONZE_LIGHT = (0.93, 0.74, 0.40)
GOLD = (1.00, 0.86, 0.48)
INK = (0.05, 0.04, 0.03)


def mix(a, b, t):
    """a to b by t, with t held to 0..1."""
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def scale(c, k):
    return tuple(max(0.0, min(1.0, x * k)) for x in c)


def rounded_box(px, py, w, h, r):
    """Signed distance from a pixel centre to a rounded rectangle filling (0, 0, w, h): negative inside."""
    qx = abs(px - w / 2) - (w / 2 - r)
    qy = abs(py - h / 2) - (h / 2 - r)
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def shade_rows(w, h, shader):
    """The rows of bytes of a w x h picture: shader(x, y) at each pixel centre gives float channels 0..1."""
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            row.extend(int(max(0.0, min(1.0, c)) * 255 + 0.5) for c in shader(x + 0.5, y + 0.5))
        rows.append(row)
    return rows


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


class Noise:
    """Smooth value noise on a periodic grid: the grain of panels and the organic edges of effects."""

    def __init__(self, seed, size=16):
        rnd = random.Random(seed)
        self.size = size
        self.grid = [[rnd.random() for _ in range(size)] for _ in range(size)]

    def at(self, x, y):
        s = self.size
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        g = self.grid
        a, b = g[y0 % s][x0 % s], g[y0 % s][(x0 + 1) % s]
        c, d = g[(y0 + 1) % s][x0 % s], g[(y0 + 1) % s][(x0 + 1) % s]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy

    def fbm(self, x, y, octaves=3):
        v, amp, total = 0.0, 1.0, 0.0
        for _ in range(octaves):
            v += self.at(x, y) * amp
            total += amp
            x, y, amp = x * 2, y * 2, amp * 0.5
        return v / total
