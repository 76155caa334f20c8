#!/usr/bin/env python3
"""Draws the art of the control-help sheet and the game-over window: the sheet of parchment the help is written
on, the round bronze close button in its three states, the two heroes' portraits for the sheet's corner, the
blank buttons of the game-over window and the game-over picture (a fallen hero's staff and hood before a
standing stone under a blood-red dusk).

The same walnut-and-bronze style as the menus and the HUD (tools/art/shading.py); the portraits and the blank
buttons are the HUD's and the menus' own drawings (make-screen-art.py, make-gui-art.py), so both stay in step.

Run from the repository root:  python3 tools/art/make-help-art.py
Only the standard library is used. Output is deterministic.
"""

import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import jpegwrite  # noqa: E402
import pngwrite  # noqa: E402
from shading import (  # noqa: E402
    BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, WOOD_DARK, Noise, mix, scale, shade_rows, smoothstep)

ROOT = os.path.join(HERE, "..", "..")
FIBRE = Noise(31)
STAIN = Noise(47)
SKY = Noise(53)
WIDTH, HEIGHT = 1024, 768


def load(script):
    spec = importlib.util.spec_from_file_location(script.replace("-", "_"), os.path.join(HERE, script + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def write_png(name, w, h, shader):
    pngwrite.write_png(os.path.join(ROOT, name), w, h, shade_rows(w, h, shader))


def write_jpg(name, w, h, shader):
    jpegwrite.write_jpeg(os.path.join(ROOT, name), w, h, shade_rows(w, h, shader))


def paper(x, y):
    """Old parchment: warm fibres, soft stains, edges darkened and singed towards the corners."""
    u, v = x / WIDTH, y / HEIGHT
    base = mix((0.93, 0.86, 0.68), (0.82, 0.71, 0.50), STAIN.fbm(x * 0.004, y * 0.004))
    fibre = FIBRE.fbm(x * 0.09, y * 0.012, 2)
    base = scale(base, 0.93 + 0.12 * fibre)
    stain = smoothstep(0.62, 0.78, STAIN.fbm(x * 0.011 + 7, y * 0.011 + 3))
    base = mix(base, (0.66, 0.52, 0.32), stain * 0.35)
    edge = min(u, v, 1 - u, 1 - v)
    burn = smoothstep(0.09, 0.0, edge + 0.03 * STAIN.at(x * 0.02, y * 0.02))
    base = mix(base, (0.36, 0.22, 0.10), burn * 0.8)
    return mix(base, INK, smoothstep(0.012, 0.0, edge) * 0.9)


def close_button(light, pressed):
    """A round bronze stud with a walnut face, lit from the top left (sunk when pressed)."""
    size = 48.0

    def shade(x, y):
        u, v = x - size / 2, y - size / 2
        r = math.hypot(u, v)
        cover = smoothstep(22.5, 21.5, r)
        if cover <= 0:
            return (0, 0, 0, 0)
        lit = (-(u + v) / size) * (-1 if pressed else 1)
        rim = mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 + lit)
        face = scale(mix(WOOD_DARK, (0.36, 0.20, 0.12), 0.5 - lit * 0.8), light)
        c = mix(rim, face, smoothstep(17.5, 16.0, r))
        c = mix(c, GOLD, smoothstep(1.2, 0.0, abs(r - 19.5)) * max(0.0, lit) * 0.8)
        return (*scale(c, light), cover)

    return shade


def game_over(x, y):
    """Dusk over a bare hill: a standing stone, and the fallen hero's staff and hood at its foot."""
    u, v = x / WIDTH, y / HEIGHT
    sky = mix((0.55, 0.10, 0.06), (0.06, 0.02, 0.05), (0.62 - v) / 0.62)
    sky = mix(sky, (0.85, 0.35, 0.12), smoothstep(0.25, 0.0, math.hypot(u - 0.5, (v - 0.62) * 2.2)) * 0.7)
    cloud = smoothstep(0.55, 0.8, SKY.fbm(x * 0.004, y * 0.012 + 2))
    c = mix(sky, scale(sky, 0.45), cloud * smoothstep(0.62, 0.2, v))
    # The hill, with grass grain and the last light along its crest.
    crest = 0.64 + 0.05 * math.sin(u * 5.2 + 1.0) + 0.01 * SKY.at(x * 0.02, 0)
    if v > crest:
        g = mix((0.10, 0.08, 0.05), (0.02, 0.02, 0.02), (v - crest) / 0.3)
        g = scale(g, 0.8 + 0.4 * FIBRE.at(x * 0.2, y * 0.05))
        c = mix(g, (0.55, 0.22, 0.08), smoothstep(0.012, 0.0, v - crest) * 0.6)
    # The standing stone: a tall rounded slab, rim-lit on its left by the dusk.
    sx, sy, sw, sh = 0.5, crest, 0.055, 0.3
    d = max(abs(u - sx) / sw, (sy - v) / sh if v < sy else -1.0)
    top = math.hypot((u - sx) / sw, (v - (sy - sh + sw * WIDTH / HEIGHT)) / (sw * WIDTH / HEIGHT))
    inside = (v > sy - sh + sw * WIDTH / HEIGHT and d < 1) or top < 1
    if inside and v < sy + 0.02:
        stone = mix((0.22, 0.20, 0.19), (0.07, 0.06, 0.06), (u - sx + sw) / (2 * sw))
        stone = scale(stone, 0.8 + 0.35 * STAIN.fbm(x * 0.05, y * 0.05))
        c = mix(stone, (0.9, 0.45, 0.18), smoothstep(sx - sw + 0.008, sx - sw, u) * 0.7)
    # The staff, fallen across the foot of the hill, with a dead gem.
    for t in range(0, 1):
        ax, ay, bx, by = 0.36, crest + 0.12, 0.62, crest + 0.09
        px, py = (u - ax) * WIDTH, (v - ay) * HEIGHT
        qx, qy = (bx - ax) * WIDTH, (by - ay) * HEIGHT
        k = max(0.0, min(1.0, (px * qx + py * qy) / (qx * qx + qy * qy)))
        dist = math.hypot(px - k * qx, py - k * qy)
        wood = mix((0.45, 0.28, 0.14), (0.15, 0.09, 0.05), 0.5 + (py - k * qy) / 8)
        c = mix(c, wood, smoothstep(4.5, 3.0, dist))
        gem = math.hypot(u * WIDTH - bx * WIDTH - 6, v * HEIGHT - by * HEIGHT)
        c = mix(c, mix((0.35, 0.30, 0.40), (0.08, 0.06, 0.10), gem / 10), smoothstep(10, 8.5, gem))
    # The empty hood, a crumpled red cloth.
    hx, hy = 0.44, crest + 0.14
    hood = math.hypot((u - hx) * WIDTH / 70, (v - hy) * HEIGHT / 26) + 0.25 * STAIN.at(x * 0.05, y * 0.05)
    fold = 0.75 + 0.35 * math.sin(x * 0.09 + y * 0.03)
    c = mix(c, scale((0.55, 0.12, 0.08), fold * (1.2 - (v - hy) * 6)), smoothstep(1.0, 0.9, hood))
    # Vignette.
    return scale(c, 1.0 - 0.55 * smoothstep(0.45, 0.75, math.hypot(u - 0.5, v - 0.5)))


def main():
    screens = load("make-screen-art")
    gui = load("make-gui-art")
    write_jpg("data/GUI/paper-bkg.jpg", WIDTH, HEIGHT, paper)
    write_jpg("data/GUI/game-over.jpg", WIDTH, HEIGHT, game_over)
    write_png("data/GUI/bbtn-up.png", 48, 48, close_button(1.0, False))
    write_png("data/GUI/bbtn-hover.png", 48, 48, close_button(1.25, False))
    write_png("data/GUI/bbtn-down.png", 48, 48, close_button(0.85, True))
    write_png("data/GUI/btn-blank.png", 192, 48, gui.button(1.0, False))
    write_png("data/GUI/btn-blankd.png", 192, 48, gui.button(1.25, False))
    for name, hero in (("mag0", "p0"), ("mag20", "p1")):
        write_png("data/GUI/%s.png" % name, screens.BADGE, screens.BADGE, screens.portrait(screens.HEROES[hero], 0.0))


if __name__ == "__main__":
    main()
