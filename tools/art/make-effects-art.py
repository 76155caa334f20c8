#!/usr/bin/env python3
"""Generates the art of the graphical effects and particles: the particle sheet with its renderer file, the
effect images (blood splats, magic circles, item circle, entangle, shock waves, lightning textures).

Everything is drawn procedurally, white or lightly coloured on transparent, so that the game's tints colour it.
Run from the repository root: python3 tools/art/make-effects-art.py. Output is deterministic (fixed seeds)."""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def write_png(path, width, height, pixels):
    """pixels: list of (r, g, b, a) floats 0..1, row by row."""
    def row(y):
        out = bytearray()
        for r, g, b, a in pixels[y * width:(y + 1) * width]:
            out.extend(int(max(0.0, min(1.0, c)) * 255 + 0.5) for c in (r, g, b, a))
        return out

    pngwrite.write_png(os.path.join(ROOT, path), width, height, (row(y) for y in range(height)))


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


class Noise:
    """Smooth value noise on a periodic grid, for organic edges."""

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
        a = g[y0 % s][x0 % s]
        b = g[y0 % s][(x0 + 1) % s]
        c = g[(y0 + 1) % s][x0 % s]
        d = g[(y0 + 1) % s][(x0 + 1) % s]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy

    def fbm(self, x, y, octaves=3):
        v, amp, total = 0.0, 1.0, 0.0
        for _ in range(octaves):
            v += self.at(x, y) * amp
            total += amp
            x, y, amp = x * 2, y * 2, amp * 0.5
        return v / total


def image(size_x, size_y, fn):
    return [fn(x, y) for y in range(size_y) for x in range(size_x)]


# ---------------------------------------------------------------- particle sheet: 8 x 2 cells of 32 x 32 pixels
CELL = 32


def particle_cell(index):
    n = Noise(100 + index, 8)

    def fn(x, y):
        u = (x + 0.5) / CELL * 2 - 1
        v = (y + 0.5) / CELL * 2 - 1
        r = math.hypot(u, v)
        ang = math.atan2(v, u)
        a = 0.0
        if index == 0:  # soft glow
            a = max(0.0, 1 - r) ** 2
        elif index == 1:  # small hard dot with a soft rim
            a = 1 - smoothstep(0.35, 0.55, r)
        elif index == 2:  # four-point spark
            arms = max(0.0, 1 - abs(u) * 8) * max(0.0, 1 - abs(v)) + max(0.0, 1 - abs(v) * 8) * max(0.0, 1 - abs(u))
            a = min(1.0, arms + max(0.0, 1 - r * 2.5) ** 2)
        elif index in (3, 12, 13, 14, 15):  # smoke puffs
            edge = 0.55 + 0.35 * n.fbm(u * 2 + 4, v * 2 + 4)
            a = (1 - smoothstep(edge - 0.35, edge, r)) * (0.55 + 0.45 * n.fbm(u * 3 + 9, v * 3 + 9))
        elif index == 4:  # flame tongue: round below, pointed above
            w = 0.55 * max(0.0, (v + 1) / 2) ** 0.7
            a = (1 - smoothstep(w * 0.5, w, abs(u))) * (1 - smoothstep(0.55, 0.95, v)) * smoothstep(-1.0, -0.6, v)
        elif index == 5:  # ring
            a = max(0.0, 1 - abs(r - 0.7) * 7)
        elif index == 6:  # six-armed ice crystal
            k = abs(math.cos(3 * ang))
            a = (1 - smoothstep(0.0, 0.12, (1 - k) * r * 3)) * (1 - smoothstep(0.75, 0.95, r))
            a = max(a, max(0.0, 1 - r * 3))
        elif index == 7:  # droplet
            a = (1 - smoothstep(0.45, 0.6, math.hypot(u, v * 0.8 + 0.15))) * (0.7 + 0.3 * (1 - r))
        elif index == 8:  # plus
            a = 1.0 if (abs(u) < 0.2 and abs(v) < 0.7) or (abs(v) < 0.2 and abs(u) < 0.7) else 0.0
            a *= 1 - smoothstep(0.75, 0.95, r)
        elif index == 9:  # soft square
            m = max(abs(u), abs(v))
            a = (1 - smoothstep(0.55, 0.8, m)) * 0.9
        elif index == 10:  # large blob for clouds
            edge = 0.7 + 0.25 * n.fbm(u * 1.5 + 2, v * 1.5 + 2)
            a = (1 - smoothstep(edge - 0.5, edge, r)) * 0.8
        elif index == 11:  # five-point star
            k = 0.5 + 0.5 * math.cos(5 * (ang + math.pi / 2))
            a = 1 - smoothstep(0.3 + 0.45 * k, 0.4 + 0.5 * k, r)
        return (1.0, 1.0, 1.0, max(0.0, min(1.0, a)))

    return fn


def make_particle_sheet():
    cols, rows = 8, 2
    w, h = cols * CELL, rows * CELL
    pixels = [(1.0, 1.0, 1.0, 0.0)] * (w * h)
    for index in range(cols * rows):
        fn = particle_cell(index)
        ox, oy = (index % cols) * CELL, (index // cols) * CELL
        for y in range(CELL):
            for x in range(CELL):
                pixels[(oy + y) * w + ox + x] = fn(x, y)
    write_png("data/effects/particles/particles.png", w, h, pixels)
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Generated by tools/art/make-effects-art.py: the sub-rectangles of the particle sheet. -->",
             '<root type="particle-renderer">',
             '  <spriterenderer images="data/effects/particles/particles.png">']
    names = ["glow", "dot", "spark", "smoke", "flame", "ring", "crystal", "droplet", "plus", "square", "cloud",
             "star", "smoke-2", "smoke-3", "smoke-4", "smoke-5"]
    for index in range(cols * rows):
        lines.append('    <img x-offset="%d" y-offset="%d" w="%d" h="%d"/> <!-- %d %s -->'
                     % ((index % cols) * CELL, (index // cols) * CELL, CELL, CELL, index, names[index]))
    lines += ["  </spriterenderer>", "</root>", ""]
    with open(os.path.join(ROOT, "data/effects/particles/renderer.xml"), "w") as f:
        f.write("\n".join(lines))


# ---------------------------------------------------------------- effect images


def make_blood(variant):
    size = 128
    rnd = random.Random(200 + variant)
    blobs = [(0.0, 0.0, 0.42)]
    for _ in range(7 + variant * 2):
        ang = rnd.random() * 2 * math.pi
        dist = 0.25 + rnd.random() * 0.55
        blobs.append((math.cos(ang) * dist, math.sin(ang) * dist, 0.04 + rnd.random() * 0.1))
    n = Noise(300 + variant)

    def fn(x, y):
        u = (x + 0.5) / size * 2 - 1
        v = (y + 0.5) / size * 2 - 1
        field = 0.0
        for bx, by, br in blobs:
            d = math.hypot(u - bx, v - by)
            field = max(field, 1 - d / (br + 0.12 * n.fbm(u * 3 + 5, v * 3 + 5)))
        a = smoothstep(0.0, 0.15, field) * 0.9
        shade = 0.45 + 0.25 * n.fbm(u * 6, v * 6)
        return (shade, 0.02, 0.03, a)

    write_png("data/effects/blood/blood%d.png" % variant, size, size, image(size, size, fn))


def make_magic_circle(variant):
    size = 256
    spokes = [5, 6, 7, 8, 12][variant - 1]
    tint = [(0.7, 0.85, 1.0), (0.85, 0.7, 1.0), (0.7, 1.0, 0.85), (1.0, 0.9, 0.6), (1.0, 0.75, 0.75)][variant - 1]

    def line(d, width):
        return max(0.0, 1 - abs(d) / width)

    def fn(x, y):
        u = (x + 0.5) / size * 2 - 1
        v = (y + 0.5) / size * 2 - 1
        r = math.hypot(u, v)
        ang = math.atan2(v, u)
        a = line(r - 0.92, 0.02) + line(r - 0.84, 0.012) + line(r - 0.45, 0.012)
        # A ring of glyph-like ticks between the outer rings.
        sector = (ang / (2 * math.pi) * spokes * 4) % 1.0
        if 0.86 < r < 0.9 and 0.2 < sector < 0.6:
            a += 0.8
        # A star polygon joining the spokes.
        for k in range(spokes):
            t0 = 2 * math.pi * k / spokes
            t1 = 2 * math.pi * ((k + 2) % spokes) / spokes
            x0, y0 = math.cos(t0) * 0.84, math.sin(t0) * 0.84
            x1, y1 = math.cos(t1) * 0.84, math.sin(t1) * 0.84
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
            a += line(math.hypot(u - x0 - t * dx, v - y0 - t * dy), 0.012)
        a += max(0.0, 1 - r / 0.12) ** 2 * 0.6
        a *= 1 - smoothstep(0.94, 0.97, r)
        return (tint[0], tint[1], tint[2], min(1.0, a))

    write_png("data/effects/magic/magiccircle%d.png" % variant, size, size, image(size, size, fn))


def make_item_circle():
    size = 128

    def fn(x, y):
        u = (x + 0.5) / size * 2 - 1
        v = (y + 0.5) / size * 2 - 1
        r = math.hypot(u, v)
        ang = math.atan2(v, u)
        a = max(0.0, 1 - abs(r - 0.75) / 0.06) + 0.5 * max(0.0, 1 - abs(r - 0.62) / 0.02)
        sparkle = max(0.0, math.cos(8 * ang)) ** 12 * max(0.0, 1 - abs(r - 0.75) / 0.2)
        a = min(1.0, a + sparkle)
        return (1.0, 0.85, 0.35, a * (1 - smoothstep(0.9, 0.98, r)))

    write_png("data/effects/item-circle.png", size, size, image(size, size, fn))


def make_entangle():
    size = 256
    rnd = random.Random(400)
    vines = [(rnd.random() * 2 * math.pi, 0.6 + rnd.random() * 0.8, rnd.random() * 2 * math.pi) for _ in range(9)]
    n = Noise(401)

    def fn(x, y):
        u = (x + 0.5) / size * 2 - 1
        v = (y + 0.5) / size * 2 - 1
        r = math.hypot(u, v)
        ang = math.atan2(v, u)
        a = 0.0
        for start, twist, phase in vines:
            # Each vine spirals out from the centre.
            target = start + twist * r * 3 + 0.25 * math.sin(r * 9 + phase)
            d = abs(math.atan2(math.sin(ang - target), math.cos(ang - target))) * r
            a = max(a, max(0.0, 1 - d / (0.035 * (1.2 - r))))
        a *= smoothstep(0.05, 0.15, r) * (1 - smoothstep(0.85, 0.97, r))
        shade = 0.6 + 0.4 * n.fbm(u * 5, v * 5)
        return (0.25 * shade, 0.75 * shade, 0.2 * shade, min(1.0, a))

    write_png("data/effects/entangle.png", size, size, image(size, size, fn))


def make_wave(path, colour, jagged):
    size = 256
    n = Noise(500 + len(path))

    def fn(x, y):
        u = (x + 0.5) / size * 2 - 1
        v = (y + 0.5) / size * 2 - 1
        r = math.hypot(u, v)
        ang = math.atan2(v, u)
        edge = 0.85
        if jagged:
            edge += 0.08 * n.fbm(math.cos(ang) * 3 + 3, math.sin(ang) * 3 + 3, 2) - 0.04
        inner = smoothstep(edge - 0.35, edge, r)
        outer = 1 - smoothstep(edge, edge + 0.06, r)
        a = inner * outer
        if jagged:
            flicker = max(0.0, math.sin(ang * 24 + 6 * n.at(r * 4, ang)))
            a *= 0.7 + 0.3 * flicker
        return (colour[0], colour[1], colour[2], a)

    write_png(path, size, size, image(size, size, fn))


def make_lightning():
    # The band's texture: v runs across the band, u along it; a glow with a bright core.
    w, h = 64, 32

    def fn(x, y):
        v = (y + 0.5) / h * 2 - 1
        core = max(0.0, 1 - abs(v) * 5)
        glow = max(0.0, 1 - abs(v)) ** 2
        a = min(1.0, core + glow * 0.6)
        return (0.85 + 0.15 * core, 0.9 + 0.1 * core, 1.0, a)

    write_png("data/effects/lightning.png", w, h, image(w, h, fn))


def make_straight_lightning():
    # A beam: u along it (0 at the source), v across; a wavering core in a soft glow.
    w, h = 256, 32
    n = Noise(600, 32)

    def fn(x, y):
        u = (x + 0.5) / w
        v = (y + 0.5) / h * 2 - 1
        offset = 0.35 * (n.fbm(u * 12, 0.5, 2) - 0.5)
        core = max(0.0, 1 - abs(v - offset) * 3)
        glow = max(0.0, 1 - abs(v)) ** 1.5
        ends = smoothstep(0.0, 0.04, u) * smoothstep(0.0, 0.04, 1 - u)
        a = min(1.0, core + glow * 0.8) * ends
        return (0.85 + 0.15 * core, 0.9 + 0.1 * core, 1.0, a)

    write_png("data/effects/straight-lightning.png", w, h, image(w, h, fn))


def main():
    make_particle_sheet()
    for variant in range(1, 5):
        make_blood(variant)
    for variant in range(1, 6):
        make_magic_circle(variant)
    make_item_circle()
    make_entangle()
    make_wave("data/effects/frost-wave.png", (1.0, 1.0, 1.0), True)
    make_wave("data/effects/wave.png", (1.0, 1.0, 1.0), False)
    make_wave("data/effects/firecircle.png", (1.0, 0.55, 0.15), True)
    make_lightning()
    make_straight_lightning()


if __name__ == "__main__":
    main()
