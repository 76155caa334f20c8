#!/usr/bin/env python3
"""Draws the pictures and frame animations of lairs, doors, obstacles, items, walls and the hook icon.

- A lair for each monster kind (a goblin hide tent, a wolf den in the rocks, a silk spider nest, a bubbling slime
  pool), each with an idle loop, a spawn burst ("attack") and a collapse ("death").
- The wooden door in its stone frame shut, open, opening and closing.
- A crate and a barrel that stand and break apart.
- Six pick-ups (drawn at four times their 32-pixel design, as items are shown at a quarter size): a small and a
  great healing draught, a mana draught, a green draught of swiftness, an amber
  draught of might and a warding amulet.
- A timber palisade wall in two variants and the editor's hook icon.

Lit from the top left like the rest of the game, shaded and grained with the shared helpers. make-animation-art.py
writes the animation blocks of anim_blocks() into data/physicals/all.anims. Run from the repository root:
    python3 tools/art/make-lair-art.py
Output is deterministic.
"""

import importlib
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import write_png  # noqa: E402
from shading import BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, Noise, mix, scale, shade_rows, smoothstep  # noqa: E402

objects = importlib.import_module("make-object-art")

FRAME = 64
ITEM = 32
OAK_DARK = (0.27, 0.16, 0.08)
OAK_LIGHT = (0.58, 0.40, 0.21)
CLEAR = (0.0, 0.0, 0.0, 0.0)

# (animation, frames, seconds per frame) of every lair.
LAIR_ANIMS = [("idle", 4, 0.25), ("attack", 6, 0.08), ("death", 6, 0.12)]
OBSTACLE_ANIMS = [("idle", 1, 1.0), ("death", 6, 0.07)]
DOOR_FRAMES = 5


def over(top, bottom):
    """Alpha compositing of two rgba tuples."""
    a = top[3] + bottom[3] * (1.0 - top[3])
    if a <= 0.0:
        return CLEAR
    rgb = tuple((t * top[3] + b * bottom[3] * (1.0 - top[3])) / a for t, b in zip(top[:3], bottom[:3]))
    return rgb + (a,)


def ground_shadow(x, y, cx, cy, rx, ry, strength=0.45):
    d = math.hypot((x - cx) / rx, (y - cy) / ry)
    return (0.0, 0.0, 0.0, strength * (1.0 - smoothstep(0.6, 1.0, d)))


# --- Lairs -------------------------------------------------------------------------------------------------------


def goblin_tent(x, y, pulse):
    """A hide tent on crossed poles, a dark flap that glows from within when goblins come out."""
    noise = Noise(41, 16)
    base = ground_shadow(x, y, 32, 56, 28, 7)
    # The poles cross above the ridge.
    for side in (-1, 1):
        t = max(0.0, min(1.0, (16 - y) / 12.0))
        if 4 <= y <= 16 and abs(x - (32 + side * 8 * t)) < 1.3:
            return scale(OAK_DARK, 1.3) + (1.0,)
    half = (y - 14) * 0.62
    if 14 <= y <= 56 and abs(x - 32) <= half:
        edge = abs(x - 32) / max(half, 1.0)
        grain = noise.fbm(x * 0.3, y * 0.3)
        hide = mix((0.36, 0.24, 0.13), (0.72, 0.55, 0.34), 0.55 + 0.35 * grain - 0.3 * edge)
        hide = scale(hide, 1.1 - 0.35 * smoothstep(-0.2, 1.0, (x - 32) / max(half, 1.0)))
        # Stitched seams.
        if abs((x - 32) - (y - 14) * 0.31) < 0.7 or abs((x - 32) + (y - 14) * 0.31) < 0.7:
            hide = scale(hide, 0.7)
        # The entrance.
        door_half = (y - 30) * 0.35
        if y >= 30 and abs(x - 32) <= door_half:
            depth = smoothstep(30, 56, y)
            glow = pulse * (1.0 - abs(x - 32) / max(door_half, 1.0))
            hide = mix(mix((0.12, 0.07, 0.04), INK, depth), (1.0, 0.62, 0.22), glow)
        return over(hide + (1.0,), base)
    return base


def wolf_den(x, y, pulse):
    """A mound of boulders with a cave mouth; eyes gleam in the dark when wolves come out."""
    noise = Noise(57, 16)
    base = ground_shadow(x, y, 32, 55, 30, 8)
    d = math.hypot((x - 32) / 28.0, (y - 40) / 22.0)
    if d < 1.0 and y < 58:
        grain = noise.fbm(x * 0.18, y * 0.18)
        stone = mix((0.30, 0.29, 0.28), (0.70, 0.68, 0.64), 0.3 + 0.6 * grain)
        # Light from the top left.
        stone = scale(stone, 1.15 - 0.45 * smoothstep(-0.5, 0.9, (x - 32) / 28.0 + (y - 40) / 22.0))
        if abs(noise.at(x * 0.25, y * 0.25) - 0.5) < 0.03:
            stone = scale(stone, 0.6)
        mouth = math.hypot((x - 32) / 11.0, (y - 49) / 9.0)
        if mouth < 1.0 and y < 57:
            stone = mix((0.08, 0.07, 0.07), INK, 1.0 - mouth)
            for ex in (28, 36):
                if math.hypot(x - ex, y - 48) < 1.6:
                    stone = mix(stone, (1.0, 0.85, 0.25), 0.25 + 0.75 * pulse)
        alpha = 1.0 - smoothstep(0.93, 1.0, d)
        return over(stone + (alpha,), base)
    return base


def spider_nest(x, y, pulse):
    """A silk dome strung between stakes, swelling when spiders hatch."""
    noise = Noise(73, 16)
    base = ground_shadow(x, y, 32, 54, 27, 7)
    swell = 1.0 + 0.06 * pulse
    d = math.hypot((x - 32) / (24.0 * swell), (y - 38) / (18.0 * swell))
    colour = None
    if d < 1.0:
        grain = noise.fbm(x * 0.35, y * 0.35)
        silk = mix((0.55, 0.55, 0.58), (0.95, 0.94, 0.90), 0.4 + 0.5 * grain)
        silk = scale(silk, 1.1 - 0.4 * smoothstep(-0.6, 1.0, (x - 32) / 24.0 + (y - 38) / 18.0))
        # Strands wrapped round the dome.
        if (abs(math.sin((x - 32) * 0.5 + (y - 38) * 0.9)) < 0.08) or abs(math.sin(d * 14.0)) < 0.1:
            silk = scale(silk, 0.75)
        # Dark eggs show through where the silk is thin.
        for ex, ey in ((27, 36), (35, 40), (31, 44)):
            e = math.hypot(x - ex, y - ey)
            if e < 3.0:
                silk = mix(silk, (0.25, 0.20, 0.28), (1.0 - e / 3.0) * (0.5 + 0.4 * pulse))
        colour = silk + (1.0 - smoothstep(0.9, 1.0, d),)
    # Threads down to the ground on both sides.
    for sx in (10, 54):
        t = (y - 30) / 26.0
        if 0 <= t <= 1 and abs(x - (sx + (32 - sx) * (1 - t) * 0.3)) < 0.6:
            thread = (0.9, 0.9, 0.92, 0.8)
            return over(colour, thread) if colour else over(thread, base)
    return over(colour, base) if colour else base


def slime_pool(x, y, pulse, frame=0):
    """A sunken pool of green ooze with bubbles rising; it boils over when slimes crawl out."""
    noise = Noise(91, 16)
    d = math.hypot((x - 32) / 27.0, (y - 44) / 14.0)
    if d >= 1.0:
        return CLEAR
    rim = smoothstep(0.8, 1.0, d)
    mud = mix((0.22, 0.18, 0.12), (0.45, 0.37, 0.25), noise.fbm(x * 0.3, y * 0.3))
    grain = noise.fbm(x * 0.2 + frame * 0.7, y * 0.2)
    ooze = mix((0.10, 0.35, 0.08), (0.50, 0.90, 0.30), 0.3 + 0.5 * grain + 0.3 * pulse * (1 - d))
    colour = mix(ooze, mud, rim)
    rnd = random.Random(5)
    for b in range(6):
        bx = 32 + rnd.uniform(-18, 18)
        by = 44 + rnd.uniform(-7, 7)
        phase = (frame / 4.0 + b / 6.0) % 1.0
        r = 1.0 + 2.5 * phase * (1.0 + pulse)
        e = math.hypot(x - bx, y - by)
        if abs(e - r) < 0.8 and rim < 0.5:
            colour = mix(colour, (0.85, 1.0, 0.70), 0.8 * (1.0 - phase))
    return colour + (1.0 - smoothstep(0.95, 1.0, d),)


LAIRS = {
    "goblin": goblin_tent,
    "wolf": wolf_den,
    "spider": spider_nest,
    "slime": slime_pool,
}


def lair_pixel(painter, anim, f, frames, x, y):
    if anim == "idle":
        pulse = 0.15 + 0.15 * math.sin(2 * math.pi * f / frames)
        if painter is slime_pool:
            return slime_pool(x, y, pulse, f)
        return painter(x, y, pulse)
    if anim == "attack":
        pulse = math.sin(math.pi * (f + 0.5) / frames)
        if painter is slime_pool:
            return slime_pool(x, y, pulse, f)
        return painter(x, y, pulse)
    # The collapse: the lair sinks towards the ground and fades.
    p = (f + 1) / (frames + 1)
    squash = 1.0 - 0.75 * p
    sy = 58 + (y - 58) / squash
    c = painter(x, sy, 0.0) if painter is not slime_pool else slime_pool(x, sy, 0.0)
    return scale(c[:3], 1.0 - 0.4 * p) + (c[3] * (1.0 - p),)


# --- Door ------------------------------------------------------------------------------------------------------


def door_frame(x, y, openness):
    """The door leaf swinging towards the left jamb: 0 shut, 1 folded open."""
    if openness <= 0.0:
        return objects.door(x, y, False)
    if openness >= 1.0:
        return objects.door(x, y, True)
    behind = objects.door(x, y, True)
    frame = objects.door(x, y, False)
    inside = 8 <= x <= 56 and y >= 6 and y <= 62
    if not inside or behind == frame:
        return frame if not inside else behind
    edge = 56 - 42 * openness
    if 8 <= x <= edge:
        xs = 8 + (x - 8) / max(edge - 8, 1.0) * 48
        leaf = objects.door(xs, y, False)
        return scale(leaf[:3], 1.0 - 0.35 * openness) + (1.0,)
    return behind


# --- Obstacles -------------------------------------------------------------------------------------------------


def crate(x, y):
    """A nailed wooden crate seen from above and the front."""
    noise = Noise(17, 16)
    base = ground_shadow(x, y, 33, 55, 24, 6)
    if not (10 <= x <= 54 and 10 <= y <= 56):
        return base
    top = y < 22
    grain = noise.fbm(x * 0.5, y * 0.1)
    colour = mix(OAK_DARK, OAK_LIGHT, 0.45 + 0.35 * grain)
    if top:
        colour = scale(colour, 1.25)
    else:
        plank = (y - 22) % 11
        if plank < 1:
            colour = scale(colour, 0.6)
        # The cross brace.
        u = (x - 10) / 44.0
        v = (y - 22) / 34.0
        if abs(u - v) < 0.07 or abs(u + v - 1) < 0.07:
            colour = scale(mix(OAK_DARK, OAK_LIGHT, 0.7), 1.1)
    if x < 13 or x > 51 or y < 13 or y > 53 or abs(y - 22) < 1.5:
        colour = scale(colour, 0.75)
    for nx, ny in ((12, 24), (52, 24), (12, 54), (52, 54)):
        if math.hypot(x - nx, y - ny) < 1.3:
            colour = (0.55, 0.55, 0.58)
    colour = scale(colour, 1.1 - 0.3 * smoothstep(10, 56, x))
    return over(colour + (1.0,), base)


def barrel(x, y):
    """An upright oak barrel with iron hoops."""
    noise = Noise(29, 16)
    base = ground_shadow(x, y, 33, 56, 20, 5)
    cx = 32
    bulge = 16 + 3 * math.sin(math.pi * max(0.0, min(1.0, (y - 12) / 44.0)))
    if not (12 <= y <= 57) or abs(x - cx) > bulge:
        return base
    u = (x - cx) / bulge
    if y < 17:
        # The lid.
        colour = scale(mix(OAK_DARK, OAK_LIGHT, 0.6 + 0.2 * noise.fbm(x * 0.4, y * 0.4)), 1.2)
    else:
        stave = (u * 6.0) % 1.0
        colour = mix(OAK_DARK, OAK_LIGHT, 0.45 + 0.3 * noise.fbm(x * 0.15, y * 0.6))
        if stave < 0.08:
            colour = scale(colour, 0.6)
        for hoop in (22, 50):
            if abs(y - hoop) < 2.0:
                colour = mix((0.20, 0.20, 0.22), (0.65, 0.65, 0.68), 0.6 - 0.4 * u)
    colour = scale(colour, 1.15 - 0.55 * smoothstep(-0.6, 1.0, u))
    return over(colour + (1.0,), base)


def breaking(painter, f, frames, x, y):
    """The obstacle bursts into four pieces that fly apart, tumble and fade, with splinters."""
    p = (f + 1) / frames
    best = CLEAR
    for qx, qy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        ox, oy = qx * 14 * p, qy * 10 * p - 8 * p * (1 - p) * 4
        sx, sy = x - ox, y - oy
        if (sx - 32) * qx < 0 or (sy - 34) * qy < 0:
            continue
        c = painter(sx, sy)
        if c[3] > best[3] and c[:3] != (0.0, 0.0, 0.0):
            best = scale(c[:3], 1.0 - 0.3 * p) + (c[3] * (1.0 - p * p),)
    rnd = random.Random(f)
    for _ in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        r = 6 + 20 * p * rnd.uniform(0.6, 1.2)
        if math.hypot(x - (32 + r * math.cos(a)), y - (34 + r * math.sin(a))) < 1.2:
            return mix(OAK_DARK, OAK_LIGHT, 0.8) + (1.0 - p,)
    return best


OBSTACLES = {"crate": crate, "barrel": barrel}


# --- Items -----------------------------------------------------------------------------------------------------


def flask(x, y, dark, light, radius=0.3, tall=False):
    """A glass flask with a cork, a coloured draught and a highlight."""
    w = h = ITEM
    cx = w / 2
    cy = h * (0.66 if tall else 0.62)
    r = w * radius
    neck_top = h * 0.10 if tall else h * 0.18
    d = math.hypot((x - cx) / (0.75 if tall else 1.0), y - cy)
    neck = abs(x - cx) < 3.5 and neck_top < y < cy - r + 3
    cork = abs(x - cx) < 4.5 and neck_top - 4 < y <= neck_top + 1
    if cork:
        return scale((0.62, 0.45, 0.26), 0.9 + 0.2 * (cx - x) / 4.5) + (1.0,)
    if neck:
        return mix((0.55, 0.70, 0.75), (0.95, 0.98, 1.0), 0.4 + 0.1 * (cx - x)) + (0.9,)
    if d > r + 0.8:
        return CLEAR
    alpha = 1.0 - smoothstep(r - 0.8, r + 0.8, d)
    lit = 1.0 - smoothstep(0.0, r * 1.6, math.hypot(x - (cx - r * 0.4), y - (cy - r * 0.4)))
    colour = mix(dark, light, lit)
    if math.hypot(x - (cx - r * 0.35), y - (cy - r * 0.4)) < 2.0:
        colour = (1.0, 0.96, 0.92)
    if d > r - 1.2:
        colour = mix(colour, (0.85, 0.90, 0.92), 0.5)
    return colour + (alpha,)


def amulet(x, y):
    """A bronze amulet on a cord with a blue stone."""
    cx, cy = 16, 19
    d = math.hypot(x - cx, y - cy)
    cord = abs(math.hypot(x - cx, (y - 8) * 1.4) - 9) < 0.7 and y < 14
    if cord:
        return (0.35, 0.25, 0.15, 1.0)
    if d < 5.0:
        lit = 1.0 - smoothstep(0.0, 7.0, math.hypot(x - (cx - 2), y - (cy - 2)))
        c = mix((0.05, 0.15, 0.45), (0.45, 0.75, 1.0), lit)
        if math.hypot(x - (cx - 1.8), y - (cy - 1.8)) < 1.2:
            c = (0.95, 0.98, 1.0)
        return c + (1.0,)
    if d < 9.0:
        t = 1.0 - smoothstep(0.0, 14.0, math.hypot(x - (cx - 5), y - (cy - 5)))
        c = mix(BRONZE_DARK, BRONZE_LIGHT, 0.2 + 0.8 * t)
        if abs(d - 7.0) < 0.5:
            c = mix(c, GOLD, 0.6)
        return c + (1.0 - smoothstep(8.3, 9.0, d),)
    return CLEAR


ITEMS = {
    "healing-draught": objects.potion,
    "great-healing-draught": lambda x, y: flask(x, y, (0.40, 0.02, 0.06), (1.0, 0.30, 0.25), 0.36),
    "mana-draught": lambda x, y: flask(x, y, (0.02, 0.08, 0.40), (0.30, 0.55, 1.0)),
    "swiftness-draught": lambda x, y: flask(x, y, (0.03, 0.30, 0.08), (0.45, 0.95, 0.40), 0.26, True),
    "might-draught": lambda x, y: flask(x, y, (0.45, 0.18, 0.02), (1.0, 0.70, 0.20), 0.26, True),
    "warding-amulet": amulet,
}


# --- Walls and the hook icon -----------------------------------------------------------------------------------


def palisade(x, y, variant):
    """Sharpened timber stakes lashed together, one tile wide."""
    noise = Noise(101 + variant, 16)
    stake = int(x // 16)
    local = x - stake * 16
    tip = 6 + ((stake * 7 + variant * 3) % 5)
    if local < 1 or local > 15:
        return (0.10, 0.07, 0.04, 1.0)
    if y < tip + abs(local - 8) * 0.9:
        return CLEAR
    grain = noise.fbm(x * 0.6, y * 0.08)
    c = mix(OAK_DARK, OAK_LIGHT, 0.4 + 0.4 * grain)
    c = scale(c, 1.2 - 0.6 * smoothstep(1, 15, local))
    if abs(y - 40) < 2.0:
        c = mix((0.35, 0.28, 0.18), (0.65, 0.55, 0.38), 0.5)
    return c + (1.0,)


def hook_icon(x, y):
    """A small bronze anchor ring that the editor shows for the invisible hooks."""
    d = math.hypot(x - 16, y - 16)
    if abs(d - 10) < 2.2:
        t = 1.0 - smoothstep(0.0, 20.0, math.hypot(x - 8, y - 8))
        return mix(BRONZE_DARK, BRONZE_LIGHT, t) + (1.0,)
    if d < 3.0:
        return GOLD + (1.0,)
    return CLEAR


# --- Output ----------------------------------------------------------------------------------------------------


def sheet(frames, pixel):
    return shade_rows(FRAME * frames, FRAME, lambda x, y: pixel(int(x // FRAME), x % FRAME, y))


def block(name, image, frames, seconds):
    lines = [name, "{"]
    for f in range(frames):
        lines.append('    %.4f "%s" %d 0 %d %d 0 0 0 0 0' % (seconds, image, f * FRAME, (f + 1) * FRAME, FRAME))
    return lines + ["}", ""]


def anim_blocks(draw=True):
    """Draws every sheet (unless draw is false) and returns the all.anims lines of lairs, doors and obstacles."""
    lines = []
    for kind, painter in LAIRS.items():
        for anim, frames, seconds in LAIR_ANIMS:
            image = "data/physicals/lairs/%s-lair-%s.png" % (kind, anim)
            if draw:
                write_png(image, FRAME * frames, FRAME,
                          sheet(frames, lambda f, x, y: lair_pixel(painter, anim, f, frames, x, y)))
            lines += block("physicals/lairs/%s/%s" % (kind, anim), image, frames, seconds)
    door_sheets = [("closed", [0.0]), ("open", [1.0]),
                   ("opening", [(f + 1) / (DOOR_FRAMES + 1) for f in range(DOOR_FRAMES)]),
                   ("closing", [1.0 - (f + 1) / (DOOR_FRAMES + 1) for f in range(DOOR_FRAMES)])]
    for anim, openness in door_sheets:
        image = "data/physicals/doors/oak-door-%s.png" % anim
        if draw:
            write_png(image, FRAME * len(openness), FRAME,
                      sheet(len(openness), lambda f, x, y: door_frame(x, y, openness[f])))
        lines += block("physicals/doors/oak-door/%s" % anim, image, len(openness), 0.08)
    for kind, painter in OBSTACLES.items():
        for anim, frames, seconds in OBSTACLE_ANIMS:
            image = "data/physicals/obstacles/%s-%s.png" % (kind, anim)
            if draw:
                if anim == "idle":
                    pixel = lambda f, x, y: painter(x, y)  # noqa: E731
                else:
                    pixel = lambda f, x, y: breaking(painter, f, frames, x, y)  # noqa: E731
                write_png(image, FRAME * frames, FRAME, sheet(frames, pixel))
            lines += block("physicals/obstacles/%s/%s" % (kind, anim), image, frames, seconds)
    return lines


def draw_pictures():
    # Items are shown at a quarter of their size, so their pictures are drawn at four times the detail.
    for name, painter in ITEMS.items():
        write_png("data/items/%s.png" % name, ITEM * 4, ITEM * 4,
                  shade_rows(ITEM * 4, ITEM * 4, lambda x, y: painter(x / 4, y / 4)))
    for variant in (1, 2):
        write_png("data/physicals/walls/palisade%d.png" % variant, FRAME, FRAME,
                  shade_rows(FRAME, FRAME, lambda x, y: palisade(x, y, variant)))
    write_png("data/GUI/hook-icon.png", ITEM, ITEM, shade_rows(ITEM, ITEM, hook_icon))


def main():
    for folder in ("data/physicals/lairs", "data/physicals/obstacles", "data/physicals/doors", "data/items"):
        os.makedirs(folder, exist_ok=True)
    anim_blocks()
    draw_pictures()


if __name__ == "__main__":
    main()
