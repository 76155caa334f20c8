#!/usr/bin/env python3
"""Draws the widget art of the interface: the mouse cursor, buttons (normal, hover, pressed), check boxes,
drop-list buttons and options, window and tooltip backgrounds, and the ability-bar slot backgrounds.

One style for all of it: dark, slightly grainy walnut-brown panels with a bevelled bronze rim, lit from the top
left, warm gold for highlights and the cursor. Every image is drawn from signed distances to rounded rectangles,
so edges are anti-aliased, and a fixed-seed value noise gives the panels their grain. Stretched over widgets of
any size, the rims stay narrow, so they are drawn thin.

Run from the repository root:  python3 tools/art/make-gui-art.py
Only the standard library is used (PNG is written with zlib). Output is deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import (  # noqa: E402
    BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, WOOD_DARK, WOOD_LIGHT, Noise, mix, rounded_box, scale, shade_rows, smoothstep)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GUI_DIR = "data/GUI"

# The check mark's green, beside the shared palette, as (r, g, b) floats 0..1.
LEAF = (0.55, 0.85, 0.35)
GRAIN = Noise(7)


def write(name, w, h, shader):
    pngwrite.write_png(os.path.join(ROOT, GUI_DIR, name), w, h, shade_rows(w, h, shader))


def panel(w, h, radius, rim, light, inset=False, grain_scale=0.08, seed_shift=0.0):
    """A bevelled panel: wood inside a bronze rim. light brightens it (hover), inset flips the bevel (pressed)."""

    def shade(x, y):
        d = rounded_box(x, y, w, h, radius)
        alpha = smoothstep(0.5, -0.5, d)
        if alpha <= 0.0:
            return (0, 0, 0, 0)
        depth = -d  # distance inside the edge
        # Light comes from the top left: the bevel's slope faces it on those sides.
        facing = ((w - x) / w + (h - y) / h) - 1.0
        if inset:
            facing = -facing
        if depth < rim:
            t = depth / rim
            base = mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 + 0.5 * facing * (1.0 - t))
            base = mix(base, INK, smoothstep(0.35, 0.0, t) * 0.6)
        else:
            grain = GRAIN.at(x * grain_scale * 0.35 + seed_shift, y * grain_scale * 3.0 + seed_shift)
            vertical = y / h if not inset else 1.0 - y / h
            base = mix(WOOD_LIGHT, WOOD_DARK, 0.25 + 0.6 * vertical)
            base = scale(base, 0.85 + 0.3 * grain)
            # A soft shadow just inside the rim.
            base = scale(base, 0.7 + 0.3 * smoothstep(rim, rim + 4.0, depth))
        return (*scale(base, light), alpha)

    return shade


def button(light, inset):
    return panel(192, 48, 10, 4, light, inset)


def droplist_button(light):
    base = panel(192, 40, 8, 3, light)

    def shade(x, y):
        r, g, b, a = base(x, y)
        # A gold arrow pointing down near the right end.
        cx, cy, size = 172.0, 20.0, 7.0
        inside = (y - (cy - size * 0.5)) >= 0 and abs(x - cx) <= (cy + size * 0.5 - y) * 1.1
        edge = max(0.0, min(1.0, 1.5 - abs(x - cx) / 10.0))
        if inside and a > 0:
            return (*scale(mix(GOLD, BRONZE_LIGHT, (y - cy) / size + 0.5), light), a * edge + (1 - edge) * a)
        return (r, g, b, a)

    return shade


def option_row(light):
    def shade(x, y):
        w, h = 192, 32
        t = y / h
        base = mix(WOOD_LIGHT, WOOD_DARK, 0.2 + 0.7 * t)
        base = scale(base, 0.9 + 0.2 * GRAIN.at(x * 0.03, y * 0.2))
        # A hairline of bronze at the bottom separates the options.
        base = mix(base, BRONZE_DARK, smoothstep(h - 2.0, h - 0.5, y))
        if light > 1.0:
            glow = 1.0 - abs(t - 0.5) * 1.2
            base = mix(base, BRONZE_LIGHT, 0.25 * glow)
        # Opaque: what lies behind an open list must not show through its options.
        return (*scale(base, light), 1.0)

    return shade


def check_box(checked):
    well = panel(32, 32, 6, 3, 1.0, inset=True, seed_shift=3.3)

    def shade(x, y):
        r, g, b, a = well(x, y)
        if not checked:
            return (r, g, b, a)
        # A check mark: two strokes of a thick line, leaf-green with a gold rim of light.
        def segment(ax, ay, bx, by):
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            return math.hypot(x - ax - t * vx, y - ay - t * vy)

        d = min(segment(8.5, 16.5, 14.0, 23.0), segment(14.0, 23.0, 24.5, 9.0)) - 2.6
        cover = smoothstep(0.6, -0.6, d)
        mark = mix(LEAF, GOLD, smoothstep(-2.6, 0.0, d) * 0.5 + (1 - y / 32) * 0.3)
        return (*mix((r, g, b), mark, cover), a)

    return shade


def window_background():
    w, h = 256, 256
    base = panel(w, h, 14, 6, 1.0, grain_scale=0.05, seed_shift=11.0)
    rivets = [(12, 12), (w - 12, 12), (12, h - 12), (w - 12, h - 12)]

    def shade(x, y):
        r, g, b, a = base(x, y)
        for rx, ry in rivets:
            d = math.hypot(x - rx, y - ry)
            if d < 4.5:
                lit = max(0.0, ((rx - x) + (ry - y)) / 4.5)
                c = mix(BRONZE_DARK, GOLD, 0.35 + 0.65 * lit)
                cover = smoothstep(4.5, 3.5, d)
                r, g, b = mix((r, g, b), c, cover)
        # Opaque: the editor's question lies over menus, whose buttons must not show through it.
        return (r, g, b, a)

    return shade


def tooltip_background():
    # Opaque inside its rim: the text of a tooltip must never mix with what lies under it.
    return panel(128, 64, 6, 2, 0.9, seed_shift=5.0)


def slot_background(highlight):
    base = panel(64, 64, 8, 4, 1.25 if highlight else 1.0, inset=True, seed_shift=17.0)

    def shade(x, y):
        r, g, b, a = base(x, y)
        if highlight:
            d = -rounded_box(x, y, 64, 64, 8)
            glow = smoothstep(10.0, 2.0, d)
            r, g, b = mix((r, g, b), GOLD, 0.55 * glow)
        return (r, g, b, a)

    return shade


def cursor():
    """A gold arrow with a dark outline; its tip is the top-left pixel, where the pointer is."""
    tip = (1.0, 1.0)
    left = (1.0, 23.0)
    notch = (7.5, 17.5)
    right = (17.0, 17.0)
    tail_a, tail_b = (7.5, 17.5), (13.0, 28.0)
    shape = [tip, left, notch, right]

    def inside(px, py, poly):
        hit = False
        j = len(poly) - 1
        for i in range(len(poly)):
            xi, yi = poly[i]
            xj, yj = poly[j]
            if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    def edge_distance(px, py, poly):
        best = 1e9
        for i in range(len(poly)):
            ax, ay = poly[i]
            bx, by = poly[(i + 1) % len(poly)]
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - ax - t * vx, py - ay - t * vy))
        return best

    def shade(x, y):
        samples = 0
        colour = [0.0, 0.0, 0.0]
        for sx in (0.25, 0.75):
            for sy in (0.25, 0.75):
                px, py = x - 0.5 + sx, y - 0.5 + sy
                d = edge_distance(px, py, shape)
                vx, vy = tail_b[0] - tail_a[0], tail_b[1] - tail_a[1]
                t = max(0.0, min(1.0, ((px - tail_a[0]) * vx + (py - tail_a[1]) * vy) / (vx * vx + vy * vy)))
                tail = math.hypot(px - tail_a[0] - t * vx, py - tail_a[1] - t * vy)
                body = inside(px, py, shape)
                if body or tail < 2.2:
                    inner = d if body else 2.2 - tail
                    lit = 1.0 - (px + py) / 40.0
                    c = mix(BRONZE_DARK, GOLD, 0.3 + 0.7 * lit) if inner > 1.1 else INK
                    colour = [a + b for a, b in zip(colour, c)]
                    samples += 1
                elif d < 1.1 or tail < 3.3:
                    colour = [a + b for a, b in zip(colour, INK)]
                    samples += 1
        if samples == 0:
            return (0, 0, 0, 0)
        return (*[c / samples for c in colour], samples / 4.0)

    return shade


IMAGES = [
    ("cur-0.png", 32, 32, cursor()),
    ("btn-up.png", 192, 48, button(1.0, False)),
    ("btn-hover.png", 192, 48, button(1.25, False)),
    ("btn-down.png", 192, 48, button(0.85, True)),
    ("checkbox-on.png", 32, 32, check_box(True)),
    ("checkbox-off.png", 32, 32, check_box(False)),
    ("droplist-up.png", 192, 40, droplist_button(1.0)),
    ("droplist-hover.png", 192, 40, droplist_button(1.25)),
    ("option-up.png", 192, 32, option_row(1.0)),
    ("option-hover.png", 192, 32, option_row(1.3)),
    ("window-bg.png", 256, 256, window_background()),
    ("tooltip-bg.png", 128, 64, tooltip_background()),
    ("abi-bar/abi-bar-scroll.png", 64, 64, slot_background(False)),
    ("abi-bar/abi-bar-scroll-hl.png", 64, 64, slot_background(True)),
]


def main():
    for name, w, h, shader in IMAGES:
        write(name, w, h, shader)


if __name__ == "__main__":
    main()
