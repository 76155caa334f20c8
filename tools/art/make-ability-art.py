#!/usr/bin/env python3
"""Draws the monsters' ability icons and the spell bullets. A monster icon is a 48 x 48 bevelled tile with a
glowing emblem of the ability's class at its centre: a blade for melee, an arrow head for bullets. The bullets are
small glowing orbs with a bright core and a soft halo, 16 x 16. The heroes' icons, each a picture of what its
ability does, are drawn by tools/art/make-ability-icons.py.

Run from the repository root:  python3 tools/art/make-ability-art.py
Only the standard library is used. Output is deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import INK, Noise, mix, rounded_box, scale, shade_rows, smoothstep  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SIZE = 48
GRAIN = Noise(57)

# School: dark, light and glow colours.
SCHOOLS = {
    "fire": ((0.30, 0.07, 0.03), (0.86, 0.36, 0.10), (1.00, 0.85, 0.40)),
    "electricity": ((0.05, 0.10, 0.30), (0.25, 0.50, 0.95), (0.80, 0.95, 1.00)),
    "support": ((0.05, 0.22, 0.08), (0.30, 0.70, 0.30), (0.85, 1.00, 0.70)),
    "special": ((0.18, 0.06, 0.26), (0.55, 0.30, 0.75), (0.95, 0.80, 1.00)),
    "monster": ((0.20, 0.14, 0.10), (0.55, 0.40, 0.28), (0.95, 0.85, 0.60)),
}

BULLETS = {
    "ember-bolt": ((1.00, 0.45, 0.10), (1.00, 0.95, 0.60)),
    "spark-bolt": ((0.30, 0.60, 1.00), (0.90, 1.00, 1.00)),
    "frost-shard": ((0.55, 0.85, 1.00), (1.00, 1.00, 1.00)),
    "venom-glob": ((0.35, 0.85, 0.20), (0.90, 1.00, 0.60)),
    "thorn-seed": ((0.45, 0.60, 0.20), (0.90, 0.95, 0.55)),
}


def rotate(x, y, degrees):
    a = math.radians(degrees)
    return x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)


def emblem(kind, x, y):
    """Signed distance to the class emblem in a unit frame centred on 0 (radius about 1)."""
    if kind == "melee":
        # A blade: a long thin diamond with a cross guard.
        blade = abs(x) / 0.18 + abs(y + 0.15) / 0.85 - 1.0
        guard = max(abs(x) - 0.45, abs(y - 0.55) - 0.07)
        return min(blade * 0.18, guard)
    if kind == "bullet":
        # An arrow head and its shaft.
        head = max(abs(x) * 1.3 + (y + 0.1) * 0.8 - 0.55, -(y + 0.85))
        shaft = max(abs(x) - 0.07, abs(y - 0.35) - 0.55)
        return min(head, shaft)
    if kind == "self":
        r = math.hypot(x, y)
        return min(abs(r - 0.7) - 0.12, r - 0.22)
    if kind == "passive":
        # A shield: a rounded top and a pointed bottom.
        top = max(math.hypot(x, y + 0.15) - 0.7, y - 0.15)
        bottom = max(abs(x) * 1.1 + (y - 0.15) * 0.9 - 0.72, -(y - 0.15))
        return min(top, bottom)
    # A five-pointed star.
    a = math.atan2(y, x)
    r = math.hypot(x, y)
    k = math.cos(5 * (a + math.pi / 2)) * 0.5 + 0.5
    return r - (0.38 + 0.5 * k ** 2)


def icon_shader(school, kind, turn, size, grey):
    dark, light, glow = SCHOOLS[school]

    def shade(px, py):
        d = rounded_box(px, py, SIZE, SIZE, 8)
        if d > 0.5:
            return (0, 0, 0, 0)
        alpha = smoothstep(0.5, -0.5, d)
        # The tile: lit from the top left, grained, with a darker bevelled rim.
        u, v = px / SIZE, py / SIZE
        grain = GRAIN.fbm(px / 6.0, py / 6.0)
        base = mix(light, dark, 0.35 + 0.55 * (u + v) / 2)
        base = scale(base, 0.85 + 0.3 * grain)
        rim = smoothstep(-5.0, -1.0, d)
        colour = mix(base, scale(dark, 0.6), rim)
        colour = mix(colour, (1, 1, 1), 0.25 * smoothstep(-5, -3, d) * (1 - rim) * (1 - (u + v) / 2))
        # The emblem with a soft glow around it.
        ex, ey = rotate((px - SIZE / 2) / (SIZE * 0.32 * size), (py - SIZE / 2) / (SIZE * 0.32 * size), turn)
        e = emblem(kind, ex, ey) * SIZE * 0.32 * size
        halo = math.exp(-max(e, 0.0) / 3.0) * 0.6
        colour = mix(colour, glow, halo)
        inside = smoothstep(0.6, -0.6, e)
        core = mix(glow, (1, 1, 1), 0.5 * smoothstep(-3, -6, e))
        colour = mix(colour, mix(core, INK, 0.15 * (ey + 1) / 2), inside)
        if grey:
            g = 0.3 * colour[0] + 0.55 * colour[1] + 0.15 * colour[2]
            colour = scale((g, g, g), 0.55)
        return colour + (alpha,)

    return shade


def bullet_shader(outer, inner):
    half = 8.0

    def shade(px, py):
        r = math.hypot(px - half, py - half) / half
        if r >= 1.0:
            return (0, 0, 0, 0)
        core = smoothstep(0.55, 0.1, r)
        halo = smoothstep(1.0, 0.3, r)
        colour = mix(outer, inner, core)
        return colour + (halo,)

    return shade


def main():
    os.chdir(ROOT)
    for kind in ("melee", "bullet"):
        rows = shade_rows(SIZE, SIZE, icon_shader("monster", kind, 0, 1.0, False))
        pngwrite.write_png("data/abilities/icons/monster-%s.png" % kind, SIZE, SIZE, rows)
    for name, (outer, inner) in BULLETS.items():
        rows = shade_rows(16, 16, bullet_shader(outer, inner))
        pngwrite.write_png("data/physicals/bullets/%s.png" % name, 16, 16, rows)


if __name__ == "__main__":
    main()
