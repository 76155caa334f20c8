#!/usr/bin/env python3
"""Draws the art of the random map part sets and the marker of a generated map's exit.

Ground: three tiles a set, 64 x 64 and seamless, under data/maps/random/SET/: the meadow's grass (plain, clover,
flowers), the forest's floor (moss, needles, leaf litter) and the cave's floor (packed earth, pebbles, damp earth).
The generator lays them at random every other tile and blends them into each other, so the three tiles of a set
are kept close in tone: they read as one ground that changes a little, not as a quilt of squares.

Blocked ground: the generator puts one decoration on every blocked tile, a little larger than the tile, so the
decorations form one solid mass: data/maps/doodahs/bush1-3.png (meadow), thicket1-3.png (forest) and
boulder1-3.png (cave). Each set's mass is far from its ground in tone and hue (dark blue-green bushes on light
grass, near-black thickets on an olive floor, cold grey rock on warm brown earth) and casts a shadow onto the
paths, so paths and rock are told apart at a glance. The campaign's trees (two tiles across) would reach over the
paths and hide the players walking them; these are drawn with the same shaded blobs, at one tile.

The exit: data/maps/random/exit-portal.png, eight frames of a ring of cut stone round a turning, glowing swirl,
seen from above, which the generator lays on a map's exit as a decoration under the players; anim_blocks gives its
lines of data/physicals/all.anims (make-animation-art.py writes that file).

Run from the repository root: python3 tools/art/make-random-map-art.py
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from shading import Noise, mix, smoothstep  # noqa: E402

_spec = importlib.util.spec_from_file_location("map_art", os.path.join(HERE, "make-map-art.py"))
map_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(map_art)

SIZE = 64
PERIOD = map_art.PERIOD
GROUND = "data/maps/random"
DOODAHS = "data/maps/doodahs"
PORTAL_IMAGE = "data/maps/random/exit-portal.png"
PORTAL_ANIM = "maps/random/exit-portal/idle"
PORTAL_FRAMES = 8
PORTAL_SECONDS = 0.11


# --- Ground ----------------------------------------------------------------------------------------------------


def specks(seed, density, colours, size=1.0):
    """Small bright specks (flowers, clover, pebbles) scattered by a periodic noise, so the tile stays seamless:
    a speck where the fine noise peaks, coloured by a second noise."""
    peaks = Noise(seed, PERIOD)
    tint = Noise(seed + 5, PERIOD)

    def f(c, u, v, x, y):
        p = peaks.at(u * 4, v * 4)
        edge = 1.0 - density
        if p <= edge:
            return c
        k = tint.at(u * 2, v * 2)
        colour = colours[min(len(colours) - 1, int(k * len(colours)))]
        return mix(c, colour, smoothstep(edge, edge + 0.05 * size, p) * 0.85)

    return f


def chain(*details):
    def f(c, u, v, x, y):
        for d in details:
            c = d(c, u, v, x, y)
        return c

    return f


def streaks(seed, colour, strength):
    """Fine diagonal streaks (fallen needles): a periodic noise stretched along one diagonal."""
    n = Noise(seed, PERIOD)

    def f(c, u, v, x, y):
        s = n.at((u + v) * 4, (u - v) * 0.5)
        return mix(c, colour, max(0.0, s - 0.6) * strength)

    return f


def mean(pixels):
    return [sum(p[i] for p in pixels) / len(pixels) for i in range(3)]


def calm(pixels, keep, towards):
    """Pulls every pixel towards the tile's mean colour, keeping the given share of its difference (the same
    tile laid again and again shows its own pattern as a grid, and a calmer one shows it less), then moves the
    whole tile most of the way to the set's mean tone, so that the set's tiles differ in pattern more than in
    tone."""
    own = mean(pixels)
    shift = [(t - m) * 0.7 for t, m in zip(towards, own)]
    return [tuple(m + (c - m) * keep + d for c, m, d in zip(p, own, shift)) for p in pixels]


def ground_tiles():
    """Per set, three (file, pixels): each tile its own seamless noise, in tones a few steps apart. The tiles are
    never laid side by side (a blended tile lies between any two), so each need only meet itself."""
    grass = map_art.grass_detail(10)
    sets = {
        "meadow": [
            ("grass1", map_art.ground(10, (0.40, 0.58, 0.23), (0.52, 0.70, 0.30), (0.27, 0.43, 0.16), detail=grass)),
            ("grass2", map_art.ground(12, (0.43, 0.58, 0.22), (0.55, 0.70, 0.30), (0.29, 0.43, 0.15),
                                      detail=chain(grass, specks(21, 0.10, [(0.62, 0.78, 0.38),
                                                                            (0.70, 0.82, 0.42)])))),
            ("grass3", map_art.ground(14, (0.41, 0.59, 0.24), (0.53, 0.71, 0.31), (0.27, 0.44, 0.16),
                                      detail=chain(grass, specks(23, 0.07, [(0.95, 0.93, 0.80), (0.96, 0.84, 0.35),
                                                                            (0.85, 0.70, 0.90)])))),
        ],
        "forest": [
            ("moss1", map_art.ground(40, (0.38, 0.39, 0.20), (0.47, 0.48, 0.25), (0.28, 0.29, 0.15), grain=0.25)),
            ("needles1", map_art.ground(42, (0.40, 0.38, 0.21), (0.49, 0.46, 0.26), (0.29, 0.28, 0.16), grain=0.25,
                                        detail=streaks(43, (0.54, 0.44, 0.25), 1.1))),
            ("leaves1", map_art.ground(44, (0.40, 0.39, 0.20), (0.49, 0.47, 0.25), (0.29, 0.28, 0.15), grain=0.25,
                                       detail=specks(45, 0.12, [(0.58, 0.42, 0.18), (0.62, 0.52, 0.22)], 2.0))),
        ],
        "cave": [
            ("earth1", map_art.ground(70, (0.42, 0.31, 0.20), (0.50, 0.38, 0.25), (0.32, 0.23, 0.15), grain=0.25)),
            ("pebbles1", map_art.ground(72, (0.43, 0.32, 0.21), (0.51, 0.39, 0.26), (0.32, 0.23, 0.15), grain=0.25,
                                        detail=specks(73, 0.12, [(0.60, 0.50, 0.38), (0.50, 0.42, 0.34)], 2.0))),
            ("earth2", map_art.ground(74, (0.40, 0.30, 0.19), (0.48, 0.37, 0.24), (0.30, 0.22, 0.14), grain=0.25)),
        ],
    }
    keep = {"meadow": 0.8, "forest": 0.65, "cave": 0.6}
    calmed = {}
    for name, tiles in sets.items():
        means = [mean(pixels) for _, pixels in tiles]
        tone = [sum(m[i] for m in means) / len(means) for i in range(3)]
        calmed[name] = [(file, calm(pixels, keep[name], tone)) for file, pixels in tiles]
    return calmed


# --- Blocked ground --------------------------------------------------------------------------------------------


def crown(seed, leaf, lit, lobes, spread):
    """A crown seen from above: lobes round a middle blob, all inside one tile."""
    rnd = Noise(seed + 3, 8)
    blobs = []
    for k in range(lobes):
        a = k * 2 * math.pi / lobes + seed
        r = spread + 3 * rnd.at(k, 0)
        blobs.append((32 + r * math.cos(a), 31 + r * math.sin(a) * 0.9, 14, 13, leaf, lit, seed + k))
    blobs.append((31, 30, 17, 16, leaf, lit, seed + 20))
    return map_art.sprite(SIZE, SIZE, blobs, shadow=(5, 6))


def boulder(seed):
    """A heap of cold grey rock seen from above that fills its tile: a large block with smaller ones leaning on
    it, cracked by dark lines."""
    grey, lit = (0.20, 0.22, 0.27), (0.64, 0.67, 0.74)
    rnd = Noise(seed + 9, 8)
    blobs = [(32, 32, 29, 28, grey, lit, seed)]
    for k in range(3):
        a = k * 2.1 + seed
        r = 11 + 3 * rnd.at(k, 1)
        blobs.append((32 + r * math.cos(a), 32 + r * math.sin(a), 13 + 3 * rnd.at(k, 2), 12 + 3 * rnd.at(k, 3),
                      grey, lit, seed + k + 1))
    px = map_art.sprite(SIZE, SIZE, blobs, shadow=(5, 6))
    cracks = Noise(seed + 50, 8)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            r, g, b, a = px[y * SIZE + x]
            if a > 0.5:
                line = abs(cracks.fbm(x / 9.0, y / 9.0, 2) - 0.5)
                k = 0.55 + 0.45 * smoothstep(0.0, 0.035, line)
                r, g, b = r * k, g * k, b * k
            out.append((r, g, b, a))
    return out


def doodahs():
    bush = ((0.06, 0.24, 0.13), (0.30, 0.56, 0.28))
    thicket = ((0.03, 0.12, 0.09), (0.19, 0.37, 0.25))
    return [
        ("bush1", crown(1, *bush, 6, 15)),
        ("bush2", crown(6, *bush, 5, 14)),
        ("bush3", crown(4, *bush, 7, 15)),
        ("thicket1", crown(3, *thicket, 8, 15)),
        ("thicket2", crown(9, *thicket, 7, 14)),
        ("thicket3", crown(12, *thicket, 9, 15)),
        ("boulder1", boulder(31)),
        ("boulder2", boulder(37)),
        ("boulder3", boulder(43)),
    ]


# --- The exit --------------------------------------------------------------------------------------------------

LIGHT = (-0.5, -0.6, 0.62)
RIM_IN, RIM_OUT = 0.66, 0.90
JOINTS = 10


def portal_pixel(frame, x, y):
    """One pixel of a frame: a rim of cut stone blocks round a swirl that turns a third of a turn over the frames
    (three arms, so the loop is seamless), a bright pulsing core and a soft glow spilling over the rim."""
    dx, dy = (x + 0.5 - 32) / 32, (y + 0.5 - 32) / 32
    r = math.hypot(dx, dy)
    theta = math.atan2(dy, dx)
    phase = 2 * math.pi * frame / PORTAL_FRAMES
    pulse = 0.5 + 0.5 * math.cos(phase)
    if r < RIM_IN:
        arms = 0.5 + 0.5 * math.cos(3 * theta - phase + 9.0 * r)
        depth = r / RIM_IN
        deep = (0.16, 0.07, 0.36)
        swirl = mix(deep, (0.36, 0.62, 1.00), arms * (1.0 - 0.35 * depth))
        core = math.exp(-(r * r) / (0.05 + 0.02 * pulse))
        c = mix(swirl, (0.92, 0.98, 1.00), core)
        # The inner lip of the rim shades the swirl's edge.
        c = tuple(ch * (1.0 - 0.55 * smoothstep(RIM_IN - 0.10, RIM_IN, r)) for ch in c)
        return c + (1.0,)
    if r <= RIM_OUT:
        t = (r - RIM_IN) / (RIM_OUT - RIM_IN) * 2 - 1
        h = math.sqrt(max(0.0, 1 - t * t))
        nx, ny, nz = t * math.cos(theta), t * math.sin(theta), max(h, 0.15)
        n = math.sqrt(nx * nx + ny * ny + nz * nz)
        lam = max(0.0, (nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]) / n / 1.0)
        stone = mix((0.24, 0.23, 0.25), (0.80, 0.78, 0.74), lam)
        # Joints between the blocks, and the swirl's light on the inner face.
        a = (theta / (2 * math.pi) * JOINTS) % 1.0
        joint = smoothstep(0.0, 0.07, min(a, 1 - a))
        stone = tuple(ch * (0.45 + 0.55 * joint) for ch in stone)
        glow = (1 - smoothstep(-1.0, 0.0, t)) * (0.35 + 0.25 * pulse)
        stone = mix(stone, (0.55, 0.70, 1.00), glow)
        edge = smoothstep(0.0, 0.12, 1 - abs(t))
        return stone + (0.6 + 0.4 * edge,)
    # Outside the rim: its shadow to the lower right, then a faint glow.
    sx, sy = dx - 0.09, dy - 0.11
    shadow = 0.35 if math.hypot(sx, sy) < RIM_OUT else 0.0
    halo = (1 - smoothstep(RIM_OUT, 1.0, r)) * (0.20 + 0.20 * pulse)
    if shadow >= halo:
        return (0.0, 0.0, 0.0, shadow)
    return (0.45, 0.65, 1.00, halo)


def portal_sheet():
    w = SIZE * PORTAL_FRAMES
    return [portal_pixel(x // SIZE, x % SIZE, y) for y in range(SIZE) for x in range(w)]


def anim_blocks(draw=True):
    """Draws the exit's sheet (unless draw is false) and returns its lines of all.anims."""
    if draw:
        map_art.save(PORTAL_IMAGE, SIZE * PORTAL_FRAMES, SIZE, portal_sheet(), 4)
    lines = [PORTAL_ANIM, "{"]
    for f in range(PORTAL_FRAMES):
        lines.append('    %.4f "%s" %d 0 %d %d 0 0 0 0 0' % (PORTAL_SECONDS, PORTAL_IMAGE, f * SIZE, (f + 1) * SIZE,
                                                              SIZE))
    return lines + ["}", ""]


def main():
    for name, tiles in ground_tiles().items():
        os.makedirs(os.path.join(map_art.ROOT, GROUND, name), exist_ok=True)
        for file, pixels in tiles:
            map_art.save(f"{GROUND}/{name}/{file}.png", SIZE, SIZE, pixels, 3)
    os.makedirs(os.path.join(map_art.ROOT, DOODAHS), exist_ok=True)
    for file, pixels in doodahs():
        map_art.save(f"{DOODAHS}/{file}.png", SIZE, SIZE, pixels, 4)
    os.makedirs(os.path.join(map_art.ROOT, os.path.dirname(PORTAL_IMAGE)), exist_ok=True)
    anim_blocks()


if __name__ == "__main__":
    main()
