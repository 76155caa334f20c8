#!/usr/bin/env python3
"""Draws the art of the campaign's maps beyond the meadows, in the meadow art's style (make-map-art.py): the
"forest" tile theme (moss, a trodden path, fallen leaves and roots), the "cave" theme (rock floor, gravel, damp
mud and a glowing crystal vein), four seamless 64 x 64 variants of each; the thicket and cave-rock wall pieces;
the decorations of both maps (pines, a stump, toadstools, stalagmites, a crystal cluster, a bone heap); and the
troll's thrown boulder.

Everything is shaded from the same top-left light as the meadow, ground from the shared periodic noise and objects
from height fields with a soft drop shadow, so the four maps of the campaign read as one world.

Run from the repository root:  python3 tools/art/make-campaign-art.py
Only the standard library is used. Output is deterministic.
"""

import importlib
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shading import Noise, mix, smoothstep  # noqa: E402

mapart = importlib.import_module("make-map-art")
TILE, PERIOD, save, ground, sprite = mapart.TILE, mapart.PERIOD, mapart.save, mapart.ground, mapart.sprite


def speckle(seed, colour, threshold, strength=2.5, scale=4):
    """Small bright or dark flecks over a ground: blades of moss, pebbles, leaves."""
    n = Noise(seed, PERIOD)

    def f(c, u, v, x, y):
        b = n.at(u * scale, v * scale)
        if b > threshold:
            return mix(c, colour, min(1.0, (b - threshold) * strength))
        return c

    return f


def both(first, second):
    return lambda c, u, v, x, y: second(first(c, u, v, x, y), u, v, x, y)


def roots(seed):
    """Dark roots winding over the moss; their paths follow the periodic noise, so the tile stays seamless."""
    n = Noise(seed, PERIOD)

    def f(c, u, v, x, y):
        ridge = abs(n.fbm(u * 0.8, v * 0.8, 2) - 0.5)
        if ridge < 0.035:
            k = 1 - ridge / 0.035
            return mix(c, (0.24, 0.16, 0.09), 0.75 * k)
        return c

    return f


def crystal_vein(seed):
    """A cold blue seam of crystal through the rock, brightest at its middle."""
    n = Noise(seed, PERIOD)

    def f(c, u, v, x, y):
        ridge = abs(n.fbm(u * 0.5, v * 0.5, 1) - 0.5)
        if ridge < 0.025:
            k = 1 - ridge / 0.025
            return mix(c, (0.45, 0.75, 0.95), 0.8 * k * k)
        return c

    return f


def rock_wall(seed):
    """A block of cave rock: lumpy stone with dark cracks, lit from the top left, darkening at the rim."""
    n = Noise(seed, PERIOD)
    cracks = Noise(seed + 9, PERIOD)
    px = []
    for y in range(TILE):
        for x in range(TILE):
            u, v = x * PERIOD / TILE, y * PERIOD / TILE
            h = n.fbm(u, v, 3)
            hx = n.fbm(u + 0.125, v, 3) - h
            hy = n.fbm(u, v + 0.125, 3) - h
            shade = max(0.0, min(1.0, 0.5 - (hx * -0.5 + hy * -0.6) * 8))
            c = mix((0.07, 0.06, 0.06), (0.30, 0.25, 0.22), h)
            c = tuple(ch * (0.7 + 0.6 * shade) for ch in c)
            crack = abs(cracks.fbm(u * 1.5, v * 1.5, 2) - 0.5)
            if crack < 0.025:
                c = mix(c, (0.06, 0.05, 0.05), 0.8)
            # A bevel lit from the top left, so the rock stands up out of the floor.
            lit = 1.0 + 0.45 * (1 - smoothstep(0, 5, min(x, y))) - 0.35 * (1 - smoothstep(0, 5, min(63 - x, 63 - y)))
            c = tuple(min(1.0, ch * lit) for ch in c)
            px.append(c + (1.0,))
    return px


def thicket(seed):
    """A tile of thorny undergrowth that no one walks through: dark leaves in clumps, with bright thorn tips."""
    leaf, lit = (0.08, 0.20, 0.08), (0.30, 0.50, 0.20)
    rnd = Noise(seed + 5, 8)
    blobs = []
    for k in range(9):
        a = k * 2 * math.pi / 9 + seed
        r = 14 + 8 * rnd.at(k, 1)
        blobs.append((32 + r * math.cos(a), 32 + r * math.sin(a), 14, 13, leaf, lit, seed + k))
    blobs.append((31, 31, 18, 18, leaf, lit, seed + 30))
    px = sprite(TILE, TILE, blobs, shadow=(3, 4))
    thorns = Noise(seed + 11, PERIOD)
    out = []
    for i, p in enumerate(px):
        x, y = i % TILE, i // TILE
        if p[3] > 0.9 and thorns.at(x * PERIOD / TILE * 5, y * PERIOD / TILE * 5) > 0.86:
            p = (0.80, 0.72, 0.50, p[3])
        # Undergrowth fills its whole tile: where no leaf is, the forest floor shows darkly.
        if p[3] < 1.0:
            base = (0.10, 0.14, 0.07)
            a = p[3]
            p = tuple(p[k] * a + base[k] * (1 - a) for k in range(3)) + (1.0,)
        out.append(p)
    return out


def pine(seed):
    """A fir from above: rings of needled boughs, darker and narrower towards the top."""
    blobs = []
    for ring, (r, size) in enumerate(((36, 22), (24, 18), (12, 14))):
        shade = 0.75 + 0.12 * ring
        col = (0.05 * shade, 0.20 * shade, 0.10 * shade)
        lit = (0.22 + 0.05 * ring, 0.46 + 0.05 * ring, 0.26)
        count = 9 - 2 * ring
        for k in range(count):
            a = k * 2 * math.pi / count + seed + ring * 0.4
            blobs.append((64 + r * math.cos(a), 62 + r * math.sin(a) * 0.9, size, size * 0.9, col, lit,
                          seed + ring * 10 + k))
    blobs.append((62, 60, 10, 10, (0.08, 0.26, 0.12), (0.34, 0.58, 0.32), seed + 40))
    return sprite(128, 128, blobs, shadow=(9, 11))


def stump(seed):
    bark, lit = (0.26, 0.17, 0.10), (0.60, 0.44, 0.28)
    px = sprite(64, 64, [(32, 34, 20, 18, bark, lit, seed), (14, 46, 8, 5, bark, lit, seed + 1),
                         (50, 44, 7, 5, bark, lit, seed + 2)])
    # The cut top: pale wood with rings.
    out = []
    for i, p in enumerate(px):
        x, y = i % 64, i // 64
        d = math.hypot(x - 31, (y - 32) * 1.1)
        if d < 14:
            ring = 0.5 + 0.5 * math.cos(d * 1.4)
            wood = mix((0.62, 0.48, 0.30), (0.78, 0.64, 0.44), ring)
            p = wood + (1.0,)
        out.append(p)
    return out


def toadstools(seed):
    cap, lit = (0.55, 0.10, 0.08), (0.95, 0.38, 0.30)
    blobs = [(22, 30, 11, 10, cap, lit, seed), (42, 38, 9, 8, cap, lit, seed + 1), (30, 48, 7, 6, cap, lit, seed + 2)]
    px = sprite(64, 64, blobs)
    spots = Noise(seed + 3, 8)
    out = []
    for i, p in enumerate(px):
        x, y = i % 64, i // 64
        if p[3] > 0.9 and p[0] > 0.3 and spots.at(x / 2.5, y / 2.5) > 0.78:
            p = (0.95, 0.92, 0.85, p[3])
        out.append(p)
    return out


def stalagmite(seed):
    stone, lit = (0.22, 0.20, 0.20), (0.70, 0.66, 0.62)
    blobs = [(32, 34, 18, 17, stone, lit, seed), (30, 30, 11, 10, stone, lit, seed + 1),
             (29, 27, 5, 5, stone, lit, seed + 2), (48, 48, 8, 7, stone, lit, seed + 3)]
    return sprite(64, 64, blobs)


def crystals(seed):
    ice, lit = (0.16, 0.34, 0.55), (0.70, 0.92, 1.00)
    blobs = []
    for k in range(6):
        a = k * 1.05 + seed
        blobs.append((32 + 12 * math.cos(a), 34 + 10 * math.sin(a), 5, 11, ice, lit, seed + k))
    blobs.append((32, 32, 7, 14, ice, lit, seed + 9))
    px = sprite(64, 64, blobs)
    # A faint glow round the cluster, so it lights the cave floor a little.
    out = []
    for i, p in enumerate(px):
        x, y = i % 64, i // 64
        if p[3] < 0.5:
            g = 0.35 * max(0.0, 1 - math.hypot(x - 32, y - 33) / 30)
            if g > p[3]:
                p = (0.45, 0.75, 1.0, g)
        out.append(p)
    return out


def bones(seed):
    bone, lit = (0.55, 0.52, 0.44), (0.96, 0.94, 0.86)
    blobs = [(20, 30, 14, 3.5, bone, lit, seed), (40, 38, 12, 3.5, bone, lit, seed + 1),
             (30, 44, 3.5, 11, bone, lit, seed + 2), (46, 24, 7, 6.5, bone, lit, seed + 3),
             (12, 30, 4, 4, bone, lit, seed + 4), (28, 30, 4, 4, bone, lit, seed + 5)]
    return sprite(64, 64, blobs)


def boulder(seed):
    stone, lit = (0.28, 0.26, 0.24), (0.74, 0.70, 0.64)
    return sprite(32, 32, [(15, 15, 11, 10, stone, lit, seed), (19, 12, 6, 5, stone, lit, seed + 1)],
                  shadow=(2, 3))


def main():
    forest = "data/maps/themes/forest"
    cave = "data/maps/themes/cave"
    moss_dark, moss_lit, moss = (0.12, 0.24, 0.10), (0.30, 0.46, 0.18), (0.20, 0.34, 0.14)
    for k in range(4):
        s = 10 + k
        save(f"{forest}/moss{k + 1}.png", TILE, TILE,
             ground(110, moss, moss_lit, moss_dark,
                    detail=both(speckle(117, (0.46, 0.62, 0.26), 0.74), roots(119)), variant=s + 300), 3)
        save(f"{forest}/path{k + 1}.png", TILE, TILE,
             ground(130, (0.40, 0.30, 0.19), (0.52, 0.41, 0.27), (0.26, 0.18, 0.11), grain=0.5,
                    detail=speckle(133, (0.62, 0.56, 0.44), 0.8), variant=s + 320), 3)
        save(f"{forest}/leaves{k + 1}.png", TILE, TILE,
             ground(150, (0.42, 0.26, 0.10), (0.66, 0.42, 0.16), (0.24, 0.16, 0.08), grain=0.6,
                    detail=both(speckle(153, (0.78, 0.56, 0.18), 0.7, scale=6), speckle(157, (0.56, 0.18, 0.08), 0.78,
                                                                                      scale=5)),
                    variant=s + 340), 3)
        save(f"{cave}/floor{k + 1}.png", TILE, TILE,
             ground(210, (0.44, 0.40, 0.34), (0.58, 0.53, 0.45), (0.28, 0.25, 0.21), grain=0.4, variant=s + 400), 3)
        save(f"{cave}/gravel{k + 1}.png", TILE, TILE,
             ground(230, (0.46, 0.42, 0.37), (0.60, 0.56, 0.50), (0.30, 0.27, 0.24), grain=0.7,
                    detail=speckle(233, (0.62, 0.58, 0.52), 0.7, scale=8), variant=s + 420), 3)
        save(f"{cave}/mud{k + 1}.png", TILE, TILE,
             ground(250, (0.24, 0.20, 0.15), (0.34, 0.29, 0.21), (0.14, 0.11, 0.08), grain=0.3,
                    detail=speckle(253, (0.40, 0.42, 0.40), 0.84, strength=4), variant=s + 440), 3)
        save(f"{cave}/crystal{k + 1}.png", TILE, TILE,
             ground(210, (0.44, 0.40, 0.34), (0.58, 0.53, 0.45), (0.28, 0.25, 0.21), grain=0.4,
                    detail=crystal_vein(270), variant=s + 460), 3)
    save("data/physicals/walls/cave-rock1.png", TILE, TILE, rock_wall(21), 4)
    save("data/physicals/walls/cave-rock2.png", TILE, TILE, rock_wall(23), 4)
    save("data/physicals/walls/thicket1.png", TILE, TILE, thicket(31), 4)
    save("data/physicals/walls/thicket2.png", TILE, TILE, thicket(37), 4)
    doodahs = "data/maps/doodahs"
    save(f"{doodahs}/pine1.png", 128, 128, pine(2), 4)
    save(f"{doodahs}/pine2.png", 128, 128, pine(5), 4)
    save(f"{doodahs}/stump1.png", 64, 64, stump(41), 4)
    save(f"{doodahs}/toadstools1.png", 64, 64, toadstools(43), 4)
    save(f"{doodahs}/stalagmite1.png", 64, 64, stalagmite(47), 4)
    save(f"{doodahs}/stalagmite2.png", 64, 64, stalagmite(53), 4)
    save(f"{doodahs}/crystals1.png", 64, 64, crystals(59), 4)
    save(f"{doodahs}/bones1.png", 64, 64, bones(61), 4)
    save("data/physicals/bullets/boulder.png", 32, 32, boulder(67), 4)


if __name__ == "__main__":
    for folder in ("data/maps/themes/forest", "data/maps/themes/cave"):
        os.makedirs(os.path.join(mapart.ROOT, folder), exist_ok=True)
    main()
