#!/usr/bin/env python3
"""Draws the art of the options, key-binding, bestiary, achievements and save screens, in the style of the menus
(make-menu-art.py): walnut and bronze, lit from the top left, warm gold highlights.

- droplist.png, droplistd.png, droplist-option.png, droplist-optiond.png: the drop lists of the options screen
  (the widget art's drop list and option rows, under the names the menus use).
- alt/btn-up.png: a menu button lit in gold, the selected save slot.
- empty-save-slot.png: the thumbnail of a slot without a save: a dark recess with a faint bronze quill.
- bestiary/background.png: the card behind a monster's figure: a dim parchment disc inside a bronze rim.
- achievements/default.png: a locked achievement: a dark medallion with a bronze padlock.

Run from the repository root:  python3 tools/art/make-menu-screens-art.py
Only the standard library is used. Output is deterministic.
"""

import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import (  # noqa: E402
    BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, WOOD_DARK, WOOD_LIGHT, Noise, mix, rounded_box, scale, shade_rows, smoothstep)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GUI_DIR = os.path.join(ROOT, "data", "GUI")

PARCHMENT = (0.80, 0.70, 0.52)
GRAIN = Noise(7)
SPECKLE = Noise(29)


def write_png(name, w, h, shader):
    path = os.path.join(GUI_DIR, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pngwrite.write_png(path, w, h, shade_rows(w, h, shader))


def bevel(x, y, w, h, depth, rim, facing_sign=1.0):
    """The bronze rim's colour at a depth inside the edge: bright where it faces the top-left light."""
    facing = (((w - x) / w + (h - y) / h) - 1.0) * facing_sign
    t = depth / rim
    base = mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 + 0.5 * facing * (1.0 - t))
    return mix(base, INK, smoothstep(0.35, 0.0, t) * 0.6)


def gold_button(x, y):
    """The menu button, lit: a gold rim and warm wood, as btn-hover but brighter and with a glow inside."""
    w, h, rim = 192.0, 48.0, 4.0
    d = rounded_box(x, y, w, h, 10)
    alpha = smoothstep(0.5, -0.5, d)
    if alpha <= 0.0:
        return (0, 0, 0, 0)
    depth = -d
    if depth < rim:
        base = mix(bevel(x, y, w, h, depth, rim), GOLD, 0.45)
    else:
        grain = GRAIN.at(x * 0.028, y * 0.24)
        base = scale(mix(WOOD_LIGHT, WOOD_DARK, 0.2 + 0.5 * y / h), 0.9 + 0.3 * grain)
        glow = smoothstep(rim + 10.0, rim, depth)
        base = mix(base, GOLD, 0.35 * glow + 0.08)
    return (*base, alpha)


def empty_slot(x, y):
    """A recessed walnut box (lit from below: it lies inside the panel) with a faint bronze quill across it."""
    w, h, rim = 128.0, 96.0, 5.0
    d = rounded_box(x, y, w, h, 8)
    alpha = smoothstep(0.5, -0.5, d)
    if alpha <= 0.0:
        return (0, 0, 0, 0)
    depth = -d
    if depth < rim:
        return (*bevel(x, y, w, h, depth, rim, -1.0), alpha)
    grain = GRAIN.at(x * 0.03 + 3.0, y * 0.25)
    base = scale(mix(WOOD_DARK, INK, 0.45), 0.85 + 0.3 * grain)
    base = scale(base, 0.6 + 0.4 * smoothstep(rim, rim + 8.0, depth))
    # The quill: a leaf-shaped vane along a diagonal, with its shaft.
    u = ((x - 30.0) + (h - y - 20.0)) / math.sqrt(2.0)
    v = ((x - 30.0) - (h - y - 20.0)) / math.sqrt(2.0)
    length = 80.0
    if 0.0 <= u <= length:
        half = 11.0 * math.sin(math.pi * u / length) ** 0.8
        vane = smoothstep(half + 0.8, half - 0.8, abs(v))
        barbs = 0.75 + 0.25 * math.sin(u * 1.3 + abs(v) * 0.9)
        shaft = smoothstep(1.4, 0.4, abs(v))
        ink = max(vane * 0.35 * barbs, shaft * 0.6)
        base = mix(base, mix(BRONZE_DARK, BRONZE_LIGHT, 0.3 + 0.4 * (1.0 - u / length)), ink)
    return (*base, alpha)


def beast_card(x, y):
    """A dim parchment disc inside a bronze ring on a walnut square, darker towards its edge."""
    w = 80.0
    d = rounded_box(x, y, w, w, 9)
    alpha = smoothstep(0.5, -0.5, d)
    if alpha <= 0.0:
        return (0, 0, 0, 0)
    depth = -d
    if depth < 3.0:
        return (*bevel(x, y, w, w, depth, 3.0), alpha)
    r = math.hypot(x - 40.0, y - 40.0)
    grain = GRAIN.at(x * 0.05, y * 0.3)
    wood = scale(mix(WOOD_LIGHT, WOOD_DARK, 0.3 + 0.4 * y / w), 0.85 + 0.3 * grain)
    if r > 34.0:
        return (*wood, alpha)
    if r > 31.0:
        facing = ((40.0 - x) + (40.0 - y)) / 68.0
        return (*mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 + 0.45 * facing), alpha)
    paper = scale(PARCHMENT, 0.55 + 0.1 * SPECKLE.fbm(x * 0.12, y * 0.12, 3))
    paper = scale(paper, 1.0 - 0.45 * smoothstep(12.0, 31.0, r))
    return (*paper, alpha)


def padlock_distance(x, y):
    """Signed distance to a padlock: a rounded body and a shackle arc above it (128 px medallion)."""
    body = rounded_box(x - 44.0, y - 60.0, 40.0, 32.0, 5.0)
    cx, cy = 64.0, 60.0
    r = math.hypot(x - cx, y - cy)
    ring = abs(r - 13.0) - 3.5
    shackle = ring if y <= cy else max(ring, y - cy - 2.0)
    return min(body, shackle)


def locked_achievement(x, y):
    """A dark medallion with a bronze rim and a bronze padlock, lit from the top left."""
    c = 64.0
    r = math.hypot(x - c, y - c)
    if r > 62.5:
        return (0, 0, 0, 0)
    alpha = smoothstep(62.5, 61.5, r)
    facing = ((c - x) + (c - y)) / (2.0 * c)
    if r > 55.0:
        base = mix(BRONZE_DARK, BRONZE_LIGHT, 0.45 + 0.5 * facing)
        base = mix(base, INK, smoothstep(58.0, 62.5, r) * 0.5)
        return (*base, alpha)
    stone = scale(mix(WOOD_DARK, INK, 0.55), 0.8 + 0.35 * SPECKLE.fbm(x * 0.06, y * 0.06, 3))
    stone = scale(stone, 1.0 - 0.35 * smoothstep(30.0, 55.0, r))
    d = padlock_distance(x, y)
    if d < 0.8:
        cover = smoothstep(0.8, -0.8, d)
        light = smoothstep(30.0, 0.0, math.hypot(x - 52.0, y - 56.0))
        metal = mix(BRONZE_DARK, GOLD, 0.15 + 0.55 * light)
        metal = mix(metal, INK, smoothstep(-3.0, 0.0, d) * 0.45)
        keyhole = min(math.hypot(x - 64.0, y - 72.0) - 4.0, rounded_box(x - 62.0, y - 72.0, 4.0, 10.0, 1.0))
        metal = mix(metal, INK, smoothstep(0.6, -0.6, keyhole) * 0.9)
        stone = mix(stone, metal, cover)
    elif d < 4.0:
        # The padlock's shadow falls down and right.
        stone = scale(stone, 0.75 + 0.25 * smoothstep(0.8, 4.0, d))
    return (*stone, alpha)


def main():
    # The drop lists' pictures are the widget art's, under the names the options screen uses.
    for source, target in (("droplist-up.png", "droplist.png"), ("droplist-hover.png", "droplistd.png"),
                           ("option-up.png", "droplist-option.png"), ("option-hover.png", "droplist-optiond.png")):
        shutil.copyfile(os.path.join(GUI_DIR, source), os.path.join(GUI_DIR, target))
    write_png("alt/btn-up.png", 192, 48, gold_button)
    write_png("empty-save-slot.png", 128, 96, empty_slot)
    write_png("bestiary/background.png", 80, 80, beast_card)
    write_png("achievements/default.png", 128, 128, locked_achievement)


if __name__ == "__main__":
    main()
