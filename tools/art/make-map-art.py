#!/usr/bin/env python3
"""Draws the map art: the "meadow" tile theme (grass, dirt, stone floor and a grass-to-water edge, four variants
of each, 64 x 64 and seamless), the grass of the test theme that "save-empty-map" names, the stone wall piece
and the editor's picture of invisible walls, and the decorations placed on maps (trees, rocks, ruins, and the
tutorial's stone circle: a ring of standing stones round a trodden floor of curved flags).

One style for all of it: soft, top-left light; ground tiles are built from the shared periodic value noise,
sampled over exactly one period per tile so that any tile meets any other of its kind without a seam; objects
are shaded from a height field (a sphere-like bump per blob) with a soft drop shadow to the lower right.

Run from the repository root:  python3 tools/art/make-map-art.py
Only the standard library is used. Output is deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import Noise, mix, smoothstep  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TILE = 64
PERIOD = 8  # noise cells over one tile: the noise repeats every PERIOD units, so tiles wrap exactly
LIGHT = (-0.5, -0.6, 0.62)


def clamp01(v):
    return max(0.0, min(1.0, v))


def to_bytes(pixels, width, channels):
    rows = []
    for y in range(len(pixels) // width):
        row = bytearray()
        for x in range(width):
            p = pixels[y * width + x]
            row.extend(int(round(clamp01(c) * 255)) for c in p[:channels])
        rows.append(row)
    return rows


def save(path, width, height, pixels, channels):
    pngwrite.write_png(os.path.join(ROOT, path), width, height, to_bytes(pixels, width, channels), channels)


def ground(seed, base, light, dark, grain=0.35, detail=None, variant=None):
    """A seamless ground tile: periodic noise between a dark and a light tone, lit by the noise's own slope so the
    ground has relief. A variant keeps the kind's noise along the border and has its own inside, so every variant
    of a kind meets every other without a seam."""
    n = Noise(seed, PERIOD)
    nv = Noise(variant, PERIOD) if variant is not None else n
    m = Noise(seed + 101, PERIOD)

    def height(u, v):
        w = (math.sin(math.pi * u / PERIOD) * math.sin(math.pi * v / PERIOD)) ** 0.5
        return n.fbm(u, v, 3) * (1 - w) + nv.fbm(u, v, 3) * w

    px = []
    for y in range(TILE):
        for x in range(TILE):
            u, v = x * PERIOD / TILE, y * PERIOD / TILE
            h = height(u, v)
            hx = height(u + 0.125, v) - h
            hy = height(u, v + 0.125) - h
            shade = clamp01(0.5 - (hx * LIGHT[0] + hy * LIGHT[1]) * 6)
            c = mix(dark, light, smoothstep(0.25, 0.75, h))
            c = mix(c, base, 0.35)
            c = tuple(ch * (0.8 + 0.4 * shade) for ch in c)
            g = m.at(u * 4, v * 4)
            c = tuple(ch * (1 - grain * 0.25 + grain * 0.5 * g) for ch in c)
            if detail:
                c = detail(c, u, v, x, y)
            px.append(c)
    return px


def grass_detail(seed):
    blades = Noise(seed + 7, PERIOD)

    def f(c, u, v, x, y):
        b = blades.at(u * 4, v * 4)
        if b > 0.72:
            return mix(c, (0.55, 0.78, 0.30), (b - 0.72) * 2.5)
        return c

    return f


def stone_detail(seed):
    """Flagstones: a periodic grid of slabs whose joints are darker, with one slab shift per variant."""
    shift = 16

    def f(c, u, v, x, y):
        sx = (x + (shift if (y // 32) % 2 else 0)) % 32
        sy = y % 32
        d = min(sx, 31 - sx, sy, 31 - sy)
        joint = smoothstep(0.0, 2.5, d)
        bevel = 1.0 + (0.10 if sx < 3 or sy < 3 else 0.0) - (0.10 if sx > 28 or sy > 28 else 0.0)
        return tuple(ch * (0.45 + 0.55 * joint) * bevel for ch in c)

    return f


def water_edge(seed, variant):
    """Grass at the top, sand, then water at the bottom; the shore wavers with the periodic noise, so the tile
    repeats along the shore without a seam."""
    grass = ground(10, (0.30, 0.52, 0.20), (0.42, 0.66, 0.27), (0.17, 0.34, 0.12), detail=grass_detail(10),
                   variant=variant)
    shore = Noise(seed + 31, PERIOD)
    waves = Noise(seed + 57, PERIOD)
    px = []
    for y in range(TILE):
        for x in range(TILE):
            u = x * PERIOD / TILE
            line = 30 + 10 * (shore.fbm(u, 0.5, 2) - 0.5)
            c = grass[y * TILE + x]
            sand = (0.78, 0.70, 0.48)
            water = mix((0.16, 0.36, 0.55), (0.30, 0.55, 0.72), waves.at(u * 2, y * PERIOD / TILE * 2))
            foam = math.exp(-((y - line - 6) ** 2) / 4.0)
            if y > line - 3:
                c = mix(c, sand, smoothstep(line - 3, line + 1, y))
            if y > line + 4:
                c = mix(c, water, smoothstep(line + 4, line + 8, y))
            c = mix(c, (0.92, 0.95, 0.97), foam * 0.55)
            px.append(c)
    return px


def sprite(width, height, blobs, shadow=(5, 6)):
    """An object shaded from a height field: each blob is (cx, cy, rx, ry, colour, lit colour, noise seed);
    the union's silhouette casts a soft shadow offset to the lower right."""
    heights = [0.0] * (width * height)
    colours = [None] * (width * height)
    for cx, cy, rx, ry, col, lit, seed in blobs:
        n = Noise(seed, 8)
        for y in range(height):
            for x in range(width):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                r2 = dx * dx + dy * dy
                wobble = 0.12 * (n.fbm(x / 6.0, y / 6.0, 2) - 0.5)
                if r2 < 1.0 + wobble:
                    h = math.sqrt(max(0.0, 1.0 + wobble - r2))
                    i = y * width + x
                    if h >= heights[i] or colours[i] is None:
                        nx, ny = dx * 0.8, dy * 0.8
                        nz = max(h, 0.05)
                        ln = math.sqrt(nx * nx + ny * ny + nz * nz)
                        lam = clamp01((nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]) / ln)
                        g = n.at(x / 3.0, y / 3.0)
                        c = mix(col, lit, lam)
                        colours[i] = tuple(ch * (0.85 + 0.3 * g) for ch in c)
                        heights[i] = h
    px = []
    sx, sy = shadow
    for y in range(height):
        for x in range(width):
            i = y * width + x
            if colours[i] is not None:
                edge = smoothstep(0.0, 0.18, heights[i])
                px.append(colours[i] + (0.55 + 0.45 * edge,))
                continue
            ox, oy = x - sx, y - sy
            a = 0.0
            if 0 <= ox < width and 0 <= oy < height and colours[oy * width + ox] is not None:
                a = 0.35
            px.append((0.0, 0.0, 0.0, a))
    return px


def wall_piece(seed):
    """A square block of masonry: bevelled bricks, darker mortar, lit from the top left."""
    n = Noise(seed, PERIOD)
    px = []
    for y in range(TILE):
        for x in range(TILE):
            row = y // 16
            bx = (x + (8 if row % 2 else 0)) % 32
            by = y % 16
            d = min(bx, 31 - bx, by, 15 - by)
            mortar = smoothstep(0.0, 2.0, d)
            tone = n.fbm(x * PERIOD / TILE, y * PERIOD / TILE, 3)
            brick = mix((0.36, 0.34, 0.32), (0.62, 0.58, 0.52), tone)
            bevel = 1.0 + (0.18 if bx < 3 or by < 3 else 0.0) - (0.22 if bx > 28 or by > 12 else 0.0)
            c = mix((0.14, 0.13, 0.12), tuple(ch * bevel for ch in brick), mortar)
            rim = min(x, y, 63 - x, 63 - y)
            c = tuple(ch * (0.6 + 0.4 * smoothstep(0, 3, rim)) for ch in c)
            px.append(c + (1.0,))
    return px


def invisible_wall():
    """The editor's picture of invisible walls: a translucent hatched square."""
    px = []
    for y in range(TILE):
        for x in range(TILE):
            hatch = 1.0 if (x + y) % 12 < 2 else 0.0
            rim = 1.0 if min(x, y, 63 - x, 63 - y) < 2 else 0.0
            a = max(0.18, 0.6 * hatch, 0.8 * rim)
            px.append((0.55, 0.75, 1.0, a))
    return px


def tree(seed):
    leaf, lit = (0.10, 0.30, 0.10), (0.45, 0.72, 0.30)
    # Seen from above, the crown hides the trunk.
    blobs = []
    rnd = Noise(seed + 3, 8)
    for k in range(7):
        a = k * 2 * math.pi / 7 + seed
        r = 26 + 6 * rnd.at(k, 0)
        blobs.append((64 + r * math.cos(a), 60 + r * math.sin(a) * 0.8, 26, 24, leaf, lit, seed + k))
    blobs.append((60, 56, 30, 28, leaf, lit, seed + 20))
    return sprite(128, 128, blobs, shadow=(8, 10))


def rock(seed, w=64, h=64):
    grey, lit = (0.30, 0.29, 0.28), (0.78, 0.76, 0.72)
    blobs = [(w * 0.5, h * 0.55, w * 0.36, h * 0.30, grey, lit, seed),
             (w * 0.36, h * 0.48, w * 0.22, h * 0.22, grey, lit, seed + 1)]
    return sprite(w, h, blobs)


def ruin(seed):
    """A broken column lying on its side, with a fallen drum beside it."""
    stone, lit = (0.42, 0.38, 0.32), (0.86, 0.80, 0.68)
    blobs = [(44, 36, 34, 12, stone, lit, seed), (100, 40, 14, 14, stone, lit, seed + 1),
             (20, 34, 10, 16, stone, lit, seed + 2)]
    return sprite(128, 64, blobs)


def stone_circle(seed, size=192):
    """A ring of eight standing stones round a round floor of flagstones, laid in rings and worn at the rim: the
    place the tutorial's first lesson sends a newcomer to, plain to see on grass from any distance."""
    c = size / 2.0
    ring = size * 0.39
    grey, lit = (0.32, 0.31, 0.30), (0.84, 0.82, 0.76)
    blobs = []
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        blobs.append((c + ring * math.cos(a), c + ring * math.sin(a), size * 0.085, size * 0.07, grey, lit,
                      seed + k))
    stones = sprite(size, size, blobs, shadow=(6, 7))
    n = Noise(seed + 40, 8)
    floor_radius = ring - size * 0.02
    px = []
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy)
            # Flags laid in rings: the joints run round the centre and across each ring every so many degrees.
            band = r / (size * 0.1)
            ring_no = int(band)
            along = (math.atan2(dy, dx) / (2 * math.pi) + 0.5) * (6 + 6 * ring_no) + 0.5 * ring_no
            joint = min(band - ring_no, 1 - (band - ring_no), 1.0) * size * 0.1
            joint = min(joint, (0.5 - abs(along - math.floor(along) - 0.5)) * 2 * math.pi * r / (6 + 6 * ring_no))
            g = n.fbm(x / 12.0, y / 12.0, 3)
            flag = mix((0.46, 0.44, 0.40), (0.72, 0.69, 0.62), g)
            flag = tuple(ch * (0.5 + 0.5 * smoothstep(0.0, 2.5, joint)) for ch in flag)
            # The rim is worn into the grass: the floor fades out over its last few pixels.
            a = 1.0 - smoothstep(floor_radius - 8, floor_radius + 4, r)
            stone = stones[y * size + x]
            if stone[:3] != (0.0, 0.0, 0.0):
                px.append(stone)
            else:
                # Bare ground, or a stone's shadow on the floor or on the grass.
                shadow = stone[3]
                alpha = a + shadow * (1 - a)
                px.append(tuple(ch * a * (1 - shadow) / alpha if alpha > 0 else 0.0 for ch in flag) + (alpha,))
    return px


def satchel(seed):
    """An open leather satchel lying on the grass, its flap buckled down and its mouth to the east: the tutorial's
    last lesson has a draught lie just out of it, and a draught alone, a quarter of a tile, is lost in the grass."""
    leather, leather_lit = (0.30, 0.17, 0.08), (0.72, 0.48, 0.26)
    flap, flap_lit = (0.15, 0.08, 0.04), (0.44, 0.25, 0.11)
    bronze, bronze_lit = (0.42, 0.28, 0.10), (0.95, 0.80, 0.45)
    mouth, mouth_lit = (0.06, 0.03, 0.02), (0.20, 0.12, 0.06)
    blobs = [(30, 36, 23, 17, leather, leather_lit, seed), (25, 28, 18, 11, flap, flap_lit, seed + 1),
             (25, 38, 5, 4.5, bronze, bronze_lit, seed + 2), (49, 38, 5, 10, mouth, mouth_lit, seed + 3)]
    return sprite(64, 64, blobs)


def main():
    themes = "data/maps/themes/meadow"
    for k in range(4):
        s = 10 + k
        save(f"{themes}/grass{k + 1}.png", TILE, TILE,
             ground(10, (0.30, 0.52, 0.20), (0.42, 0.66, 0.27), (0.17, 0.34, 0.12), detail=grass_detail(10),
                    variant=s + 200), 3)
        save(f"{themes}/dirt{k + 1}.png", TILE, TILE,
             ground(30, (0.45, 0.33, 0.21), (0.58, 0.45, 0.30), (0.30, 0.21, 0.13), grain=0.5, variant=s + 220), 3)
        save(f"{themes}/stone{k + 1}.png", TILE, TILE,
             ground(50, (0.50, 0.49, 0.46), (0.66, 0.64, 0.60), (0.36, 0.35, 0.33), detail=stone_detail(s),
                    variant=s + 240), 3)
        save(f"{themes}/wateredge{k + 1}.png", TILE, TILE, water_edge(70, s + 260), 3)
    save("data/maps/themes/test/rgrass.png", TILE, TILE,
         ground(3, (0.30, 0.52, 0.20), (0.42, 0.66, 0.27), (0.17, 0.34, 0.12), detail=grass_detail(3)), 3)
    save("data/physicals/walls/stone-wall.png", TILE, TILE, wall_piece(5), 4)
    save("data/physicals/walls/invisible-wall.png", TILE, TILE, invisible_wall(), 4)
    doodahs = "data/maps/doodahs"
    save(f"{doodahs}/tree1.png", 128, 128, tree(1), 4)
    save(f"{doodahs}/tree2.png", 128, 128, tree(4), 4)
    save(f"{doodahs}/rock1.png", 64, 64, rock(7), 4)
    save(f"{doodahs}/rock2.png", 64, 64, rock(9), 4)
    save(f"{doodahs}/ruin1.png", 128, 64, ruin(11), 4)
    save(f"{doodahs}/ruin2.png", 128, 64, ruin(13), 4)
    save(f"{doodahs}/stone-circle.png", 192, 192, stone_circle(21), 4)
    save(f"{doodahs}/satchel.png", 64, 64, satchel(23), 4)


if __name__ == "__main__":
    main()
