#!/usr/bin/env python3
"""Draws the game's frame-animation art and writes data/physicals/all.anims.

The creatures' sheets are drawn by make-actor-art.py, those of lairs, doors and obstacles by make-lair-art.py and
the exit's marker by make-random-map-art.py; their animations are written here too. Everything here is
generated: soft, round explosions in three palettes (fire, green, blue), each a sheet of
eight 64-pixel frames, and a calm pulsing meditation aura. Variants of an effect reuse a few sheets, played
mirrored, faster or slower, and the mini variants show the same frames at half size.

Run from the repository root:  python3 tools/art/make-animation-art.py
Only the standard library is used (PNG is written with zlib).
"""

import importlib
import math
import os
import random
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402

actor_art = importlib.import_module("make-actor-art")
lair_art = importlib.import_module("make-lair-art")
random_map_art = importlib.import_module("make-random-map-art")

FRAME = 64
EXPLOSION_FRAMES = 8
SHEETS_PER_PALETTE = 4
MEDITATION_FRAMES = 16
MEDITATION_LENGTH = 5.8
EXPLOSION_LENGTH = 0.8

ART_DIR = "data/effects/anims"
ANIMS_FILE = "data/physicals/all.anims"

# Colour ramps from the hot core outwards: (position 0..1, r, g, b).
PALETTES = {
    "fire": [(0.0, 255, 252, 220), (0.25, 255, 214, 90), (0.55, 245, 120, 30), (0.8, 160, 50, 25), (1.0, 60, 40, 40)],
    "green": [(0.0, 240, 255, 225), (0.25, 170, 255, 120), (0.55, 60, 200, 70), (0.8, 25, 110, 50), (1.0, 30, 50, 40)],
    "blue": [(0.0, 235, 245, 255), (0.25, 140, 200, 255), (0.55, 60, 110, 240), (0.8, 40, 50, 150), (1.0, 35, 35, 70)],
}

# Effect names the game asks for, with their palettes and variant counts.
EXPLOSIONS = [
    ("core/anim/effects/test-explosions", "fire"),
    ("core/anim/effects/green-explosions", "green"),
    ("core/anim/effects/blue-explosions", "blue"),
]
FULL_VARIANTS = 16
MINI_VARIANTS = 14


def write_png(path, width, height, rgba):
    """rgba: bytearray of width*height*4 bytes."""
    stride = width * 4
    pngwrite.write_png(path, width, height, (rgba[y * stride:(y + 1) * stride] for y in range(height)))


def ramp(palette, t):
    t = min(max(t, 0.0), 1.0)
    for (p0, *c0), (p1, *c1) in zip(palette, palette[1:]):
        if t <= p1:
            f = (t - p0) / (p1 - p0)
            return [c0[i] + (c1[i] - c0[i]) * f for i in range(3)]
    return list(palette[-1][1:])


def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def explosion_sheet(palette, seed):
    rnd = random.Random(seed)
    width = FRAME * EXPLOSION_FRAMES
    pixels = bytearray(width * FRAME * 4)
    # The ragged edge: a few waves around the circle, and puffs of smoke that drift outwards.
    waves = [(rnd.randint(3, 9), rnd.uniform(0, 2 * math.pi), rnd.uniform(0.04, 0.1)) for _ in range(4)]
    puffs = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.3, 0.75), rnd.uniform(0.12, 0.22)) for _ in range(7)]
    sparks = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.6, 1.0)) for _ in range(10)]
    half = FRAME / 2
    for f in range(EXPLOSION_FRAMES):
        t = (f + 0.5) / EXPLOSION_FRAMES          # 0..1 through the explosion
        radius = 0.25 + 0.68 * (1 - (1 - t) ** 2)  # grows fast, then slows
        heat = (1 - t) ** 1.3                      # how hot the core still is
        fade = 1 - smoothstep(0.55, 1.0, t)
        for y in range(FRAME):
            for x in range(FRAME):
                dx = (x + 0.5 - half) / half
                dy = (y + 0.5 - half) / half
                d = math.hypot(dx, dy)
                a = math.atan2(dy, dx)
                edge = radius * (1 + sum(amp * math.sin(k * a + ph + 3 * t) for k, ph, amp in waves))
                # Smoke puffs swell the outline.
                for pa, pd, pr in puffs:
                    px = math.cos(pa) * pd * radius
                    py = math.sin(pa) * pd * radius
                    pd2 = math.hypot(dx - px, dy - py)
                    if pd2 < pr * (0.6 + radius):
                        edge = max(edge, d + (pr * (0.6 + radius) - pd2) * 0.6)
                inside = 1 - smoothstep(edge - 0.08, edge + 0.02, d)
                if inside <= 0:
                    alpha = 0.0
                    color = (0, 0, 0)
                else:
                    # A hollow, cooling fireball: the hot centre burns out first.
                    rel = d / max(edge, 1e-3)
                    temperature = (1 - rel) * heat + (1 - heat) * 0.85
                    color = ramp(palette, 1 - temperature * 1.15 + t * 0.35)
                    ring = 1 - 0.55 * smoothstep(0.0, 0.7, 1 - rel) * smoothstep(0.4, 1.0, t)
                    alpha = inside * fade * ring
                # Sparks flying outwards on the early frames.
                for sa, ss in sparks:
                    sx = math.cos(sa) * ss * (0.35 + t * 0.9)
                    sy = math.sin(sa) * ss * (0.35 + t * 0.9)
                    sd = math.hypot(dx - sx, dy - sy)
                    glow = max(0.0, 1 - sd / 0.06) * (1 - t) ** 2
                    if glow > 0:
                        spark = ramp(palette, 0.15)
                        color = [c * (1 - glow) + s * glow for c, s in zip(color, spark)] if alpha > 0 else spark
                        alpha = max(alpha, glow)
                i = (y * width + f * FRAME + x) * 4
                pixels[i:i + 4] = bytes([int(color[0]), int(color[1]), int(color[2]), int(255 * min(alpha, 1.0))])
    return width, FRAME, pixels


def meditation_sheet():
    width = FRAME * MEDITATION_FRAMES
    pixels = bytearray(width * FRAME * 4)
    half = FRAME / 2
    for f in range(MEDITATION_FRAMES):
        phase = f / MEDITATION_FRAMES * 2 * math.pi
        for y in range(FRAME):
            for x in range(FRAME):
                dx = (x + 0.5 - half) / half
                dy = (y + 0.5 - half) / half
                d = math.hypot(dx, dy)
                a = math.atan2(dy, dx)
                # A soft aura that breathes, two rings rising outwards and six motes turning slowly.
                aura = max(0.0, 1 - d / (0.55 + 0.08 * math.sin(phase))) ** 2 * 0.45
                rings = 0.0
                for k in range(2):
                    r = ((f / MEDITATION_FRAMES + k * 0.5) % 1.0) * 0.9 + 0.1
                    rings += max(0.0, 1 - abs(d - r) / 0.05) * (1 - r) * 0.9
                motes = 0.0
                for m in range(6):
                    ma = phase / 2 + m * math.pi / 3
                    mx, my = math.cos(ma) * 0.7, math.sin(ma) * 0.7
                    motes += max(0.0, 1 - math.hypot(dx - mx, dy - my) / 0.1) ** 2
                glow = min(1.0, aura + rings + motes)
                shimmer = 0.5 + 0.5 * math.sin(3 * a + phase)
                r = 120 + 135 * glow
                g = 185 + 70 * glow * shimmer
                b = 255
                i = (y * width + f * FRAME + x) * 4
                pixels[i:i + 4] = bytes([int(r), int(g), int(b), int(255 * glow)])
    return width, FRAME, pixels


def frame_line(duration, image, f, mirror=False, mini=False):
    left, right = f * FRAME, (f + 1) * FRAME
    if mini:
        # A centre (in image pixels) so that the size factor applies: half size.
        cx, cy, w, h = left + FRAME // 2, FRAME // 2, FRAME // 2, FRAME // 2
    else:
        cx, cy, w, h = 0, 0, 0, 0
    return '    %.4f "%s" %d 0 %d %d %d %d %d %d %d' % (duration, image, left, right, FRAME, cx, cy, int(mirror), w, h)


def main():
    os.makedirs(ART_DIR, exist_ok=True)
    os.makedirs(os.path.dirname(ANIMS_FILE), exist_ok=True)
    lines = [
        "# Frame animations of the game. Generated by tools/art/make-animation-art.py: edit the script, not this file.",
        "#",
        "# name",
        "# {",
        '#     duration "image" left top right bottom centreX centreY mirror width height',
        "# }",
        "",
    ]
    for base, palette in EXPLOSIONS:
        images = []
        for s in range(SHEETS_PER_PALETTE):
            image = "%s/explosion-%s-%d.png" % (ART_DIR, palette, s + 1)
            seed = zlib.crc32(image.encode())
            width, height, pixels = explosion_sheet(PALETTES[palette], seed)
            write_png(image, width, height, pixels)
            images.append(image)
        for mini, count in ((False, FULL_VARIANTS), (True, MINI_VARIANTS)):
            for v in range(count):
                image = images[v % SHEETS_PER_PALETTE]
                mirror = (v // SHEETS_PER_PALETTE) % 2 == 1
                # Half the variants run a little faster and end early; the effect shows them for 0.8 s anyway.
                speed = 1.0 if v < 8 else 1.25
                duration = EXPLOSION_LENGTH / EXPLOSION_FRAMES / speed
                name = "%s/%s%d" % (base, "mini/" if mini else "", v + 1)
                lines.append(name)
                lines.append("{")
                lines.extend(frame_line(duration, image, f, mirror, mini) for f in range(EXPLOSION_FRAMES))
                lines.append("}")
                lines.append("")
    image = ART_DIR + "/meditation.png"
    width, height, pixels = meditation_sheet()
    write_png(image, width, height, pixels)
    lines.append("core/anim/effects/meditation")
    lines.append("{")
    lines.extend(frame_line(MEDITATION_LENGTH / MEDITATION_FRAMES, image, f) for f in range(MEDITATION_FRAMES))
    lines.append("}")
    # The creatures' sheets come from their own script.
    lines.append("")
    lines.extend(actor_art.anim_blocks())
    # So do the lairs, doors and obstacles.
    lines.extend(lair_art.anim_blocks())
    # The exit's marker is drawn with the random maps' art.
    lines.extend(random_map_art.anim_blocks(draw=False))
    with open(ANIMS_FILE, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
