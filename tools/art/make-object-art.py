#!/usr/bin/env python3
"""Draws the pictures of the map objects that collide: a fire bolt for bullets, a wooden door shut and open in its
stone frame, and a healing potion for items. Lit from the top left like the rest of the game, shaded and grained
with the shared helpers. Run from the repository root; writes under data/physicals/ and data/items/."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import write_png  # noqa: E402
from shading import BRONZE_DARK, BRONZE_LIGHT, INK, Noise, mix, rounded_box, scale, shade_rows, smoothstep  # noqa: E402

STONE_DARK = (0.28, 0.27, 0.26)
STONE_LIGHT = (0.62, 0.60, 0.56)
OAK_DARK = (0.27, 0.16, 0.08)
OAK_LIGHT = (0.55, 0.36, 0.18)
FIRE_CORE = (1.00, 0.96, 0.70)
FIRE_EDGE = (0.95, 0.35, 0.05)


def bolt(x, y, w=32, h=32):
    """A fire bolt flying up the picture (rotation 0): a bright head and a fading, flickering tail."""
    noise = Noise(7, 8)
    cx, head = w / 2, h * 0.28
    dx = (x - cx) / (w * 0.2)
    if y < head:
        d = math.hypot(dx, (y - head) / (h * 0.2))
        body = 1.0 - smoothstep(0.55, 1.0, d)
        glow = 1.0 - smoothstep(0.0, 0.7, d)
    else:
        along = (y - head) / (h - head)
        width = 1.0 - along * 0.85
        flicker = 0.75 + 0.5 * noise.fbm(x * 0.35, y * 0.25)
        d = abs(dx) / max(width, 0.05)
        body = (1.0 - smoothstep(0.45, 1.0, d)) * (1.0 - smoothstep(0.3, 1.0, along)) * flicker
        glow = (1.0 - smoothstep(0.0, 0.6, d)) * (1.0 - along)
    colour = mix(FIRE_EDGE, FIRE_CORE, glow)
    return colour + (max(0.0, min(1.0, body)),)


def frame_stone(x, y, w, h, noise):
    """The stone frame around a doorway, bevelled towards the light."""
    grain = noise.fbm(x * 0.25, y * 0.25)
    light = 0.85 + 0.3 * grain
    if x < 5 or y < 5:
        light += 0.2
    elif x > w - 6 or y > h - 6:
        light -= 0.25
    # Mortar lines between the blocks.
    if (int(y) % 16 == 0) or (int(x) % 21 == 0 and (int(y) // 16) % 2 == 0):
        light *= 0.6
    return scale(mix(STONE_DARK, STONE_LIGHT, 0.55), light)


def door(x, y, opened, w=64, h=64):
    noise = Noise(23, 16)
    inner = rounded_box(x - 8, y - 6, w - 16, h - 6, 5)
    if inner > 0 or y > h - 2:
        return frame_stone(x, y, w, h, noise) + (1.0,)
    if opened:
        # The dark passage, a little light falling in from the top; the leaf stands folded against the left jamb.
        if x < 14:
            edge = smoothstep(8, 14, x)
            return scale(mix(OAK_DARK, OAK_LIGHT, 0.4), 0.7 + 0.4 * edge) + (1.0,)
        depth = smoothstep(6, 40, y)
        return mix((0.16, 0.14, 0.12), INK, depth) + (1.0,)
    # The shut leaf: vertical planks with grain, two bronze bands and a ring.
    plank = (x - 8) % 12
    grain = noise.fbm(x * 0.6, y * 0.08)
    shade = 0.75 + 0.35 * grain
    if plank < 1.0:
        shade *= 0.55
    elif plank < 2.5:
        shade *= 1.12
    colour = scale(mix(OAK_DARK, OAK_LIGHT, 0.6), shade)
    for band in (18, 46):
        if abs(y - band) < 2.5:
            t = 1.0 - abs(y - band) / 2.5
            colour = mix(BRONZE_DARK, BRONZE_LIGHT, 0.3 + 0.6 * t)
    ring = math.hypot(x - 44, y - 33)
    if 2.0 < ring < 4.0:
        colour = mix(BRONZE_DARK, BRONZE_LIGHT, 0.8 if y < 33 else 0.3)
    # The leaf is darker towards its bottom, out of the light.
    colour = scale(colour, 1.05 - 0.25 * smoothstep(10, 60, y))
    return colour + (1.0,)


def potion(x, y, w=32, h=32):
    """A round red flask with a cork and a highlight."""
    cx, cy, r = w / 2, h * 0.62, w * 0.3
    d = math.hypot(x - cx, y - cy)
    neck = abs(x - cx) < 3.5 and h * 0.18 < y < cy - r + 3
    cork = abs(x - cx) < 4.5 and h * 0.08 < y <= h * 0.18 + 1
    if cork:
        return scale((0.62, 0.45, 0.26), 0.9 + 0.2 * (cx - x) / 4.5) + (1.0,)
    if neck:
        return mix((0.55, 0.70, 0.75), (0.95, 0.98, 1.0), 0.4 + 0.1 * (cx - x)) + (0.9,)
    if d > r + 0.8:
        return (0.0, 0.0, 0.0, 0.0)
    alpha = 1.0 - smoothstep(r - 0.8, r + 0.8, d)
    light = 1.0 - smoothstep(0.0, r * 1.6, math.hypot(x - (cx - r * 0.4), y - (cy - r * 0.4)))
    colour = mix((0.35, 0.02, 0.05), (0.95, 0.20, 0.18), light)
    if math.hypot(x - (cx - r * 0.35), y - (cy - r * 0.4)) < 2.2:
        colour = (1.0, 0.92, 0.90)
    if d > r - 1.2:
        colour = mix(colour, (0.85, 0.90, 0.92), 0.5)
    return colour + (alpha,)


def main():
    write_png("data/physicals/bullets/fire-bolt.png", 32, 32, shade_rows(32, 32, bolt))
    write_png("data/physicals/doors/door-closed.png", 64, 64, shade_rows(64, 64, lambda x, y: door(x, y, False)))
    write_png("data/physicals/doors/door-open.png", 64, 64, shade_rows(64, 64, lambda x, y: door(x, y, True)))
    write_png("data/items/potion.png", 32, 32, shade_rows(32, 32, potion))


if __name__ == "__main__":
    main()
