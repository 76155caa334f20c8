"""Shading helpers shared by the art scripts: a smooth step and a fixed-seed periodic value noise, so that every
generated picture blends and grains the same way."""

import math
import random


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
