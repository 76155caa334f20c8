#!/usr/bin/env python3
"""Draws the art of the menus in the style of the widgets (make-gui-art.py): dark walnut panels with bevelled
bronze rims, lit from the top left, warm gold highlights.

- bg-mainmenu.jpg: the title "BRANNOC" in bevelled bronze letters over a dusk valley with a ruined tower and a
  wood, framed in walnut; the middle column stays calm for the menu buttons.
- bg-options.jpg: a walnut board inside a bronze rim, for the option, readme and other menu screens.
- loading-screen.jpg and loading-screen-p1..p4.png: a dark background, three notched bronze rings of different
  sizes that turn against each other, and a helmeted head in the middle.
- console.png: the light parchment the console's black text is written on, with a bronze lower edge.
- scrollbar.png, scrollbar-v.png, scrollbar-handle.png: the groove of the sliders and their knob.
- checkbox-true.png, checkbox-false.png: the check boxes of the menus (the widget art's ticked and empty box).
- transparent-black.png: the see-through dark background of text tooltips.

Run from the repository root:  python3 tools/art/make-menu-art.py
Only the standard library is used. Output is deterministic.
"""

import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jpegwrite  # noqa: E402
import pngwrite  # noqa: E402
from shading import (  # noqa: E402
    BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, WOOD_DARK, WOOD_LIGHT, Noise, mix, rounded_box, scale, shade_rows, smoothstep)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GUI_DIR = os.path.join(ROOT, "data", "GUI")

PARCHMENT = (0.93, 0.87, 0.72)
PARCHMENT_DARK = (0.80, 0.70, 0.52)

GRAIN = Noise(7)
CLOUDS = Noise(21)
HILLS = Noise(33)


def write_png(name, w, h, shader):
    pngwrite.write_png(os.path.join(GUI_DIR, name), w, h, shade_rows(w, h, shader))


def write_jpg(name, w, h, shader):
    jpegwrite.write_jpeg(os.path.join(GUI_DIR, name), w, h, shade_rows(w, h, shader))


def frame(colour, x, y, w, h, rim):
    """Puts a walnut-and-bronze frame of width rim around a picture."""
    d = -rounded_box(x, y, w, h, 6.0)
    if d >= rim:
        return colour
    facing = ((w - x) / w + (h - y) / h) - 1.0
    if d < rim * 0.45:
        t = d / (rim * 0.45)
        base = mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 + 0.5 * facing * (1.0 - t))
        return mix(base, INK, smoothstep(0.3, 0.0, t) * 0.7)
    grain = GRAIN.at(x * 0.03, y * 0.3)
    wood = scale(mix(WOOD_LIGHT, WOOD_DARK, 0.5), 0.8 + 0.35 * grain)
    return mix(wood, colour, smoothstep(rim - 3.0, rim, d) * 0.0)


# --- The title ---------------------------------------------------------------------------------------------------

def seg(ax, ay, bx, by):
    return ("seg", ax, ay, bx, by)


def bowl(cx, cy, r):
    """The right half of a circle: the bowls of B and R."""
    return ("bowl", cx, cy, r)


def ring(cx, cy, rx, ry, gap):
    """An ellipse, open on its right side over the angle gap (radians either way): O and C."""
    return ("ring", cx, cy, rx, ry, gap)


GLYPHS = {
    "B": (0.68, [seg(0, 0, 0, 1), seg(0, 0, 0.32, 0), seg(0, 0.48, 0.34, 0.48), seg(0, 1, 0.36, 1),
                 bowl(0.32, 0.24, 0.24), bowl(0.36, 0.74, 0.26)]),
    "R": (0.68, [seg(0, 0, 0, 1), seg(0, 0, 0.32, 0), seg(0, 0.5, 0.32, 0.5), bowl(0.32, 0.25, 0.25),
                 seg(0.26, 0.5, 0.62, 1)]),
    "A": (0.78, [seg(0, 1, 0.39, 0), seg(0.39, 0, 0.78, 1), seg(0.17, 0.62, 0.61, 0.62)]),
    "N": (0.7, [seg(0, 1, 0, 0), seg(0, 0, 0.7, 1), seg(0.7, 1, 0.7, 0)]),
    "O": (0.8, [ring(0.4, 0.5, 0.4, 0.5, 0.0)]),
    "C": (0.72, [ring(0.4, 0.5, 0.4, 0.5, 0.75)]),
}


def stroke_distance(stroke, x, y):
    kind = stroke[0]
    if kind == "seg":
        _, ax, ay, bx, by = stroke
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - ax - vx * t, y - ay - vy * t)
    if kind == "bowl":
        _, cx, cy, r = stroke
        if x >= cx:
            return abs(math.hypot(x - cx, y - cy) - r)
        return min(math.hypot(x - cx, y - cy + r), math.hypot(x - cx, y - cy - r))
    _, cx, cy, rx, ry, gap = stroke
    dx, dy = (x - cx) / rx, (y - cy) / ry
    angle = math.atan2(dy, dx)
    if gap > 0 and abs(angle) < gap:
        ends = [(cx + rx * math.cos(a), cy + ry * math.sin(a)) for a in (gap, -gap)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends)
    return abs(math.hypot(dx, dy) - 1.0) * min(rx, ry)


def title_layout(text, left, top, height, spacing):
    """The letters' strokes placed in pixels: a list of (x0, x1, glyph strokes, glyph left, scale)."""
    placed, x = [], left
    for ch in text:
        width, strokes = GLYPHS[ch]
        placed.append((x, x + width * height, strokes, x, height))
        x += width * height + spacing
    return placed, x - spacing - left


TITLE_HEIGHT = 52.0
TITLE_HALF_STROKE = 0.085


def title_coverage(layout, top, x, y):
    """Distance inside the title's strokes in pixels (negative outside), and the vertical place in the letter."""
    best = -1e9
    for x0, x1, strokes, gx, size in layout:
        if x < x0 - 12 or x > x1 + 12:
            continue
        u, v = (x - gx) / size, (y - top) / size
        d = min(stroke_distance(s, u, v) for s in strokes)
        best = max(best, (TITLE_HALF_STROKE - d) * size)
    return best


def title_colour(base, layout, top, x, y):
    inside = title_coverage(layout, top, x, y)
    # The shadow first: the title lifted off the picture, light from the top left.
    shadow = title_coverage(layout, top, x - 5, y - 6)
    if shadow > -6:
        base = mix(base, INK, 0.55 * smoothstep(-6.0, 2.0, shadow))
    if inside <= -1.0:
        return base
    alpha = smoothstep(-1.0, 1.0, inside)
    t = (y - top) / TITLE_HEIGHT
    metal = mix(GOLD, BRONZE_DARK, 0.15 + 0.75 * t)
    # A bevel: the edge facing the light is bright, the far edge dark.
    edge = smoothstep(6.0, 0.0, inside)
    lit = title_coverage(layout, top, x + 1.5, y + 1.5) - inside
    metal = mix(metal, BRONZE_LIGHT if lit < 0 else INK, edge * 0.6)
    metal = scale(metal, 0.9 + 0.2 * GRAIN.at(x * 0.05, y * 0.05))
    # A dark outline keeps the letters readable on any sky.
    metal = mix(metal, INK, smoothstep(1.5, 0.0, inside) * 0.8)
    return mix(base, metal, alpha)


# --- Backgrounds -------------------------------------------------------------------------------------------------

def dusk_valley(x, y, w, h):
    horizon = 0.62 * h
    t = y / horizon
    sky = mix((0.10, 0.08, 0.20), (0.45, 0.25, 0.22), t * t)
    sky = mix(sky, (0.95, 0.62, 0.30), smoothstep(0.75, 1.0, t) * 0.8)
    cloud = CLOUDS.fbm(x * 0.006, y * 0.02, 4)
    sky = mix(sky, scale((0.55, 0.35, 0.38), 0.9 + 0.4 * t), smoothstep(0.55, 0.75, cloud) * 0.45 * (1 - t * 0.5))
    colour = sky
    # Three ranges of hills, each nearer and darker.
    for depth, (height, shade_c, freq) in enumerate(
            [(0.10, (0.26, 0.17, 0.22), 0.006), (0.16, (0.14, 0.10, 0.13), 0.011), (0.26, (0.06, 0.05, 0.05), 0.02)]):
        ridge = horizon - h * height * (0.4 + 0.9 * HILLS.fbm(x * freq + depth * 7.1, depth * 3.3, 3)) + depth * 40
        if y > ridge:
            colour = mix(shade_c, scale(shade_c, 0.6), (y - ridge) / (h - ridge + 1))
    # A ruined tower on the left and a wood on the right, black against the glow.
    tx, tw, ttop = w * 0.13, w * 0.055, h * 0.28
    broken = ttop + 18 * math.sin(x * 0.4) * (1 if abs(x - tx) < tw else 0)
    if abs(x - tx) < tw and y > broken:
        window = abs(x - tx) < tw * 0.18 and 0.38 * h < y < 0.43 * h
        colour = (0.55, 0.38, 0.18) if window else scale((0.05, 0.04, 0.05), 0.9 + 0.2 * GRAIN.at(x * 0.2, y * 0.2))
    if x > w * 0.78:
        crown = h * 0.5 - 50 * HILLS.fbm(x * 0.05, 9.0, 3) - 30 * abs(math.sin(x * 0.09))
        if y > crown:
            colour = mix((0.04, 0.05, 0.04), colour, 0.1)
    return colour


def main_menu(x, y):
    w, h = 800, 600
    colour = dusk_valley(x, y, w, h)
    # The middle column darkens a little behind the buttons.
    colour = scale(colour, 1.0 - 0.35 * smoothstep(0.25, 0.0, abs(x / w - 0.5)) * smoothstep(0.2, 0.3, y / h))
    colour = title_colour(colour, MAIN_TITLE, TITLE_TOP, x, y)
    # A vignette, then the frame.
    r = math.hypot(x / w - 0.5, y / h - 0.5)
    colour = scale(colour, 1.0 - 0.6 * smoothstep(0.35, 0.75, r))
    return frame(colour, x, y, w, h, 14.0)


def board(x, y, w, h):
    grain = GRAIN.fbm(x * 0.004, y * 0.05, 3)
    wood = mix(WOOD_DARK, WOOD_LIGHT, 0.25 + 0.6 * grain)
    # Planks: a dark seam every 120 pixels.
    seam = smoothstep(2.5, 0.0, abs((y % 120) - 60) - 57)
    wood = mix(wood, INK, seam * 0.6)
    r = math.hypot(x / w - 0.45, y / h - 0.4)
    return scale(wood, 1.1 - 0.7 * smoothstep(0.2, 0.8, r))


def options_background(x, y):
    return frame(board(x, y, 800, 600), x, y, 800, 600, 14.0)


def loading_background(x, y):
    w, h = 800, 600
    r = math.hypot((x - w * 0.55) / w, (y - h * 0.45) / h)
    glow = mix((0.22, 0.14, 0.07), (0.03, 0.02, 0.03), smoothstep(0.0, 0.6, r))
    glow = scale(glow, 0.9 + 0.2 * CLOUDS.fbm(x * 0.01, y * 0.01, 3))
    return frame(glow, x, y, w, h, 10.0)


# --- Loading rings and head --------------------------------------------------------------------------------------

RING_SIZE = 256


def ring_image(radius, width, notches, seed):
    noise = Noise(seed)

    def shade(x, y):
        c = RING_SIZE / 2
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        angle = math.atan2(dy, dx)
        d = width / 2 - abs(r - radius)
        # Notches cut into the ring so that its turning shows.
        notch = abs(math.sin(angle * notches / 2))
        d = min(d, (notch - 0.12) * 40) if notch < 0.3 else d
        if d <= -1:
            return (0, 0, 0, 0)
        alpha = smoothstep(-1.0, 1.0, d)
        # Round bevel across the band, light from the top left.
        across = (r - radius) / (width / 2)
        facing = -(dx + dy) / (r + 1e-6) * 0.5
        base = mix(BRONZE_DARK, BRONZE_LIGHT, 0.45 + 0.4 * facing * (1 - abs(across)) - 0.3 * across * across)
        base = scale(base, 0.85 + 0.3 * noise.at(angle * 6, r * 0.1))
        base = mix(base, INK, smoothstep(2.0, 0.0, d) * 0.7)
        return (*base, alpha)

    return shade


def head(x, y):
    c = RING_SIZE / 2
    u, v = (x - c) / 48.0, (y - c) / 48.0  # the helm fills about a circle of 48 px
    # A rounded helm with a slit for the eyes and a crest.
    dome = math.hypot(u, v * 0.9) - 1.0
    crest = abs(u) - 0.12 if v < 0 else 1
    shape = min(dome, max(crest, math.hypot(u, v + 0.3) - 1.25))
    if shape > 0.04:
        return (0, 0, 0, 0)
    alpha = smoothstep(0.04, -0.02, shape)
    t = (v + 1) / 2
    base = mix(GOLD, BRONZE_DARK, 0.2 + 0.6 * t)
    base = mix(base, BRONZE_LIGHT, smoothstep(0.5, 0.0, math.hypot(u + 0.35, v + 0.45)) * 0.6)
    slit = abs(v - 0.05) < 0.09 and abs(u) < 0.75 and abs(u) > 0.08
    if slit:
        base = INK
    nose = abs(u) < 0.08 and -0.05 < v < 0.55
    if nose:
        base = mix(base, BRONZE_LIGHT, 0.5)
    base = mix(base, INK, smoothstep(-0.06, 0.02, shape) * 0.8)
    return (*base, alpha)


# --- Console, sliders, tooltip -----------------------------------------------------------------------------------

def console_image(x, y):
    w, h = 512, 256
    fibre = GRAIN.fbm(x * 0.02, y * 0.05, 3)
    paper = mix(PARCHMENT, PARCHMENT_DARK, 0.2 + 0.5 * fibre)
    paper = mix(paper, PARCHMENT_DARK, smoothstep(0.3, 0.5, math.hypot(x / w - 0.5, y / h - 0.45)) * 0.5)
    # The bronze edge the console hangs on.
    edge = h - y
    if edge < 8:
        t = edge / 8
        base = mix(BRONZE_LIGHT, BRONZE_DARK, 1 - t)
        return (*mix(base, INK, smoothstep(0.3, 0.0, t) * 0.7), 1.0)
    return (*paper, 0.96)


def groove(w, h):
    def shade(x, y):
        d = rounded_box(x, y, w, h, min(w, h) / 2)
        if d > 0.5:
            return (0, 0, 0, 0)
        alpha = smoothstep(0.5, -0.5, d)
        depth = -d
        base = scale(mix(WOOD_DARK, INK, 0.5), 0.8 + 0.3 * GRAIN.at(x * 0.1, y * 0.1))
        if depth < 2.5:
            base = mix(BRONZE_DARK, BRONZE_LIGHT, 0.3 + 0.4 * (y / h if w > h else x / w))
        return (*base, alpha)

    return shade


def knob(x, y):
    c = 16.0
    r = math.hypot(x - c, y - c)
    if r > 15.5:
        return (0, 0, 0, 0)
    alpha = smoothstep(15.5, 14.5, r)
    light = smoothstep(14.0, 0.0, math.hypot(x - 11, y - 11))
    base = mix(BRONZE_DARK, GOLD, 0.2 + 0.8 * light)
    base = mix(base, INK, smoothstep(12.5, 15.0, r) * 0.7)
    return (*base, alpha)


def transparent_black(x, y):
    d = rounded_box(x, y, 64, 64, 6)
    return (0.02, 0.015, 0.01, 0.78 * smoothstep(0.5, -0.5, d))


# The main menu's first button starts 15 % down the screen: the title and its shadow (12 px below and right of
# the strokes) end above it, and its top stays inside the 14 px frame.
TITLE_TOP = 19.0
TITLE_SPACING = 10.0
FIRST_BUTTON_TOP = 0.15 * 600
assert TITLE_TOP - TITLE_HEIGHT * TITLE_HALF_STROKE > 14 and \
    TITLE_TOP + TITLE_HEIGHT * (1 + TITLE_HALF_STROKE) + 12 < FIRST_BUTTON_TOP
MAIN_TITLE, TITLE_WIDTH = title_layout("BRANNOC", 0, 0, TITLE_HEIGHT, TITLE_SPACING)
MAIN_TITLE, _ = title_layout("BRANNOC", (800 - TITLE_WIDTH) / 2, TITLE_TOP, TITLE_HEIGHT, TITLE_SPACING)


def main():
    write_jpg("bg-mainmenu.jpg", 800, 600, main_menu)
    write_jpg("bg-options.jpg", 800, 600, options_background)
    write_jpg("loading-screen.jpg", 800, 600, loading_background)
    write_png("loading-screen-p1.png", RING_SIZE, RING_SIZE, ring_image(118, 14, 12, 41))
    write_png("loading-screen-p2.png", RING_SIZE, RING_SIZE, ring_image(96, 10, 8, 42))
    write_png("loading-screen-p3.png", RING_SIZE, RING_SIZE, ring_image(76, 8, 6, 43))
    write_png("loading-screen-p4.png", RING_SIZE, RING_SIZE, head)
    write_png("console.png", 512, 256, console_image)
    write_png("scrollbar.png", 256, 24, groove(256, 24))
    write_png("scrollbar-v.png", 24, 256, groove(24, 256))
    write_png("scrollbar-handle.png", 32, 32, knob)
    write_png("transparent-black.png", 64, 64, transparent_black)
    # The menus name their check boxes by state; the pictures are the widget art's.
    shutil.copyfile(os.path.join(GUI_DIR, "checkbox-on.png"), os.path.join(GUI_DIR, "checkbox-true.png"))
    shutil.copyfile(os.path.join(GUI_DIR, "checkbox-off.png"), os.path.join(GUI_DIR, "checkbox-false.png"))


if __name__ == "__main__":
    main()
