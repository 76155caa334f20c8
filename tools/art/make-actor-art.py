#!/usr/bin/env python3
"""Draws the animation sheets of the game's creatures, seen from above and facing up the screen (rotation 0).

Six monster kinds (a grey wolf, a cave spider, a bog slime, a goblin with a cleaver, a cave bat and the cave
troll with its club), two non-player characters (a hooded hermit and a forester with a longbow) and the two heroes
(the first player's mage in a blue cloak with a glowing staff, the second player's storm warden, hooded in teal with
silver shoulder plates and a forked rod crackling with lightning). Each has idle, move, attack and death
sheets of 64-pixel frames; the player also strafes, and the wolf and the goblin have a wounded look, the same
frames with blood on them. Every shape is a shaded dome lit from the upper left, with a dark rim and a fine
grain, so the creatures share the style of the rest of the game's art.

make-animation-art.py calls anim_blocks() and writes the animations into data/physicals/all.anims; running this
script alone only redraws the sheets.  Run from the repository root:  python3 tools/art/make-actor-art.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
import shading  # noqa: E402

FRAME = 64
ART_DIR = "data/physicals/creatures"
ANIM_PREFIX = "physicals/creatures"
LIGHT = (-0.45, -0.6, 0.66)
GRAIN = shading.Noise(1234)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Canvas:
    """One frame: straight RGBA floats, shapes painted back to front."""

    def __init__(self):
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(FRAME * FRAME)]

    def ellipse(self, cx, cy, rx, ry, colour, angle=0.0, alpha=1.0, flat=False, rim=0.35):
        """A shaded dome (or a flat patch) of radii rx, ry around (cx, cy), turned by angle radians."""
        if rx <= 0.3 or ry <= 0.3 or alpha <= 0.0:
            return
        ca, sa = math.cos(angle), math.sin(angle)
        reach = max(rx, ry) + 1.5
        x0, x1 = max(0, int(cx - reach)), min(FRAME - 1, int(cx + reach) + 1)
        y0, y1 = max(0, int(cy - reach)), min(FRAME - 1, int(cy + reach) + 1)
        edge = 1.2 / min(rx, ry)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                u = (dx * ca + dy * sa) / rx
                v = (-dx * sa + dy * ca) / ry
                r2 = u * u + v * v
                if r2 >= 1.0 + edge:
                    continue
                cover = 1.0 - shading.smoothstep(1.0 - edge, 1.0 + edge, r2)
                if flat:
                    light = 0.95
                else:
                    h = math.sqrt(max(0.0, 1.0 - min(r2, 1.0)))
                    # The normal in screen space: the local (u, v) turned back.
                    nx, ny = u * ca - v * sa, u * sa + v * ca
                    n = math.sqrt(nx * nx + ny * ny + h * h) or 1.0
                    diffuse = max(0.0, (nx * LIGHT[0] + ny * LIGHT[1] + h * LIGHT[2]) / n)
                    light = 0.45 + 0.75 * diffuse
                    light *= 1.0 - rim * shading.smoothstep(0.55, 1.0, r2)
                grain = 0.92 + 0.16 * GRAIN.fbm(x * 0.35, y * 0.35)
                c = [min(255.0, colour[i] * light * grain) for i in range(3)]
                self.blend(x, y, c, cover * alpha)

    def blend(self, x, y, c, a):
        p = self.px[y * FRAME + x]
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (c[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def line(self, x0, y0, x1, y1, width, colour, alpha=1.0):
        """A rounded stroke as a row of small domes."""
        steps = max(2, int(math.hypot(x1 - x0, y1 - y0) / 1.2))
        for k in range(steps + 1):
            t = k / steps
            self.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, width, colour, alpha=alpha, rim=0.2)

    def rows(self):
        for y in range(FRAME):
            row = bytearray()
            for x in range(FRAME):
                r, g, b, a = self.px[y * FRAME + x]
                row += bytes((int(r), int(g), int(b), int(min(1.0, a) * 255)))
            yield row


def blood(cv, seed, amount):
    """Dark red patches on the body: the wounded look."""
    for k in range(amount):
        a = seed * 2.3 + k * 2.1
        cv.ellipse(32 + 7 * math.cos(a), 34 + 9 * math.sin(a * 1.3), 3.2 - k * 0.3, 2.4, (150, 18, 20),
                   angle=a, flat=True, alpha=0.85)


def death_pool(cv, t):
    if t > 0.3:
        s = (t - 0.3) / 0.7
        cv.ellipse(33, 36, 6 + 14 * s, 5 + 11 * s, (110, 12, 14), flat=True, alpha=0.8)


# ---------------------------------------------------------------- creatures
# Each draws one frame: anim is "idle", "move", "attack", "death" or "strafe", t runs from 0 to 1 through the
# animation (looping ones wrap), and wounded adds blood.

def wolf(cv, anim, t, wounded):
    fur, dark, belly = (128, 128, 136), (70, 70, 78), (170, 168, 170)
    phase = math.sin(t * 2 * math.pi)
    fall = shading.smoothstep(0, 0.6, t) if anim == "death" else 0.0
    if anim == "death":
        death_pool(cv, t)
    lunge = math.sin(min(t, 0.6) / 0.6 * math.pi) * 7 if anim == "attack" else 0.0
    stride = phase * 5 if anim == "move" else phase * 0.6
    tilt = fall * 1.2
    # Legs, then tail, body, head: the head leads, up the screen.
    for side in (-1, 1):
        for front, off in ((1, -8), (-1, 9)):
            swing = stride * front * side
            cv.ellipse(32 + side * (9 + fall * 4), 32 + off + swing - lunge * 0.5, 3, 5, dark, angle=tilt * side)
    cv.line(32, 44, 32 + math.sin(t * 6.28) * 4 + fall * 8, 55 - fall * 2, 2.4, fur)
    breathe = 1 + (0.04 * phase if anim == "idle" else 0)
    cv.ellipse(32, 33 - lunge * 0.4, 9 * breathe, 15, fur, angle=tilt)
    cv.ellipse(32, 36 - lunge * 0.4, 5, 8, belly, alpha=0.35, angle=tilt, flat=True)
    hx, hy = 32 + fall * 6, 16 - lunge + fall * 2
    cv.ellipse(hx, hy, 6.5, 7.5, fur, angle=tilt)
    cv.ellipse(hx, hy - 6 - (2 if anim == "attack" and 0.2 < t < 0.6 else 0), 3.2, 4.5, (100, 98, 104), angle=tilt)
    for side in (-1, 1):
        cv.ellipse(hx + side * 4.5, hy + 2, 2, 3.2, dark, angle=side * 0.4)
        cv.ellipse(hx + side * 2.6, hy - 3, 1.1, 1.1, (230, 200, 60), rim=0.0)
    if wounded:
        blood(cv, 1, 3)


def spider(cv, anim, t, wounded):
    shell, leg, mark = (70, 40, 86), (40, 26, 48), (200, 60, 50)
    phase = t * 2 * math.pi
    fall = shading.smoothstep(0, 0.5, t) if anim == "death" else 0.0
    if anim == "death":
        death_pool(cv, t)
    lunge = math.sin(min(t, 0.5) / 0.5 * math.pi) * 6 if anim == "attack" else 0.0
    for side in (-1, 1):
        for k in range(4):
            base = -0.9 + k * 0.55
            wiggle = 0.25 * math.sin(phase + k * 1.6 + (side > 0) * math.pi) if anim == "move" else 0.05 * math.sin(phase + k)
            curl = fall * 0.9
            a = base + wiggle
            kx, ky = 32 + side * (13 - curl * 6) * math.cos(a), 32 + 13 * math.sin(a) - lunge * 0.3
            fx, fy = 32 + side * (23 - curl * 14) * math.cos(a + 0.3 * side * 0), 32 + 22 * math.sin(a + 0.25) - lunge * 0.3
            cv.line(32 + side * 5, 32 + (k - 1.5) * 3, kx, ky, 1.6, leg)
            cv.line(kx, ky, fx, fy, 1.3, leg)
    cv.ellipse(32, 40, 10 + fall, 12, shell)
    cv.ellipse(32, 40, 3, 5, mark, flat=True, alpha=0.8)
    cv.ellipse(32, 24 - lunge, 7, 7, shell)
    for side in (-1, 1):
        cv.ellipse(32 + side * 2.5, 19 - lunge, 1.2, 1.2, (240, 90, 80), rim=0.0)
        fang = 3 if anim == "attack" and 0.15 < t < 0.55 else 1.5
        cv.line(32 + side * 2, 17 - lunge, 32 + side * fang, 13 - lunge, 1.0, (220, 210, 200))
    if wounded:
        blood(cv, 2, 3)


def slime(cv, anim, t, wounded):
    body, core = (80, 170, 70), (180, 230, 120)
    phase = t * 2 * math.pi
    if anim == "death":
        s = shading.smoothstep(0, 1, t)
        cv.ellipse(32, 34, 14 + 10 * s, 13 + 8 * s, body, alpha=1 - 0.5 * s, flat=s > 0.7)
        cv.ellipse(32, 34, 5 * (1 - s) + 1, 5 * (1 - s) + 1, core, alpha=1 - s)
        return
    squash = 0.12 * math.sin(phase) if anim in ("idle", "move") else 0.0
    reach = math.sin(min(t, 0.6) / 0.6 * math.pi) * 8 if anim == "attack" else 0.0
    drift = 2.5 * math.sin(phase) if anim == "move" else 0.0
    cv.ellipse(32, 36, 15 * (1 + squash), 14 * (1 - squash) + reach * 0.3, body, alpha=0.92)
    cv.ellipse(32, 24 - reach - drift, 8 + reach * 0.2, 7 + reach * 0.5, body, alpha=0.92)
    cv.ellipse(31, 35 + drift, 5, 5, core, alpha=0.85)
    for k in range(3):
        a = phase + k * 2.1
        cv.ellipse(32 + 8 * math.cos(a), 38 + 6 * math.sin(a), 1.8, 1.8, (230, 250, 200), alpha=0.7, rim=0.0)
    if wounded:
        blood(cv, 3, 2)


def humanoid(cv, anim, t, wounded, cloth, trim, skin, hood, weapon):
    """A person from above: feet, cloak over the shoulders, arms, head or hood, and what the hands hold."""
    phase = t * 2 * math.pi
    if anim == "death":
        death_pool(cv, t)
        fall = shading.smoothstep(0, 0.7, t)
    else:
        fall = 0.0
    step = math.sin(phase) * 6 if anim in ("move", "strafe") else 0.0
    sway = math.sin(phase) * 4 if anim == "strafe" else 0.0
    swing = math.sin(min(t, 0.7) / 0.7 * math.pi) if anim == "attack" else 0.0
    breath = math.sin(phase) if anim == "idle" else 0.0
    # Falling backwards: the body slides down the frame and flattens.
    dy = fall * 10
    for side in (-1, 1):
        fy = 36 + dy + (step * side if anim == "move" else 0)
        fx = 32 + side * 6 + (sway * side if anim == "strafe" else 0)
        cv.ellipse(fx, fy, 3.2, 4.5, (60, 44, 34))
    cv.ellipse(32, 34 + dy, 12 + fall * 2 + 0.8 * breath, 9 - fall * 2 + 0.5 * breath, cloth)
    cv.ellipse(32, 37 + dy, 9, 5, trim, alpha=0.5, flat=True)
    # Arms: the right hand swings the weapon forward in an attack.
    for side in (-1, 1):
        reach = swing * 8 if side > 0 else swing * 2
        ax = 32 + side * (13 + fall * 3 + 0.6 * breath)
        ay = 30 + dy - reach + (math.sin(phase + side) * 2 if anim == "move" else 0) - breath * 1.2
        cv.ellipse(ax, ay, 3.4, 5.5, cloth, angle=side * 0.3)
        cv.ellipse(ax + side * 0.5, ay - 5, 2.4, 2.4, skin)
        if side > 0 and weapon:
            weapon(cv, ax + 0.5, ay - 6, swing, fall)
    head = hood if hood else skin
    cv.ellipse(32, 28 + dy, 7, 7, head)
    if hood:
        cv.ellipse(32, 26 + dy, 4, 3, (40, 30, 26), flat=True, alpha=0.6)
    else:
        cv.ellipse(32, 24 + dy, 3, 1.6, (70, 40, 30), flat=True, alpha=0.5)
    if wounded:
        blood(cv, 4, 3)


def cleaver(cv, x, y, swing, fall):
    angle = -0.4 - swing * 1.6 + fall
    tx, ty = x + 13 * math.sin(-angle), y - 13 * math.cos(angle)
    cv.line(x, y, tx, ty, 1.4, (110, 80, 50))
    cv.ellipse((x + tx) / 2 + 2, (y + ty) / 2 - 2, 3, 6, (190, 195, 205), angle=angle, rim=0.5)


def staff(cv, x, y, swing, fall):
    tx, ty = x + 2 - swing * 4, y - 16 - swing * 4 + fall * 10
    cv.line(x, y + 6, tx, ty, 1.3, (120, 90, 60))
    glow = 0.6 + 0.4 * swing
    cv.ellipse(tx, ty, 3 + 3 * swing, 3 + 3 * swing, (150, 200, 255), alpha=glow, rim=0.0)


def walking_stick(cv, x, y, swing, fall):
    cv.line(x, y + 4, x + 1, y - 12 + fall * 10, 1.2, (100, 76, 50))


def goblin(cv, anim, t, wounded):
    humanoid(cv, anim, t, wounded, (70, 110, 50), (120, 80, 40), (120, 160, 80), None, cleaver)


def hermit(cv, anim, t, wounded):
    humanoid(cv, anim, t, wounded, (120, 90, 60), (170, 140, 90), (220, 180, 150), (100, 74, 50), walking_stick)


def mage(cv, anim, t, wounded):
    humanoid(cv, anim, t, wounded, (50, 80, 170), (210, 180, 80), (230, 190, 160), (40, 64, 140), staff)


def storm_rod(cv, x, y, swing, fall):
    """An iron rod with a silver fork at its tip, a spark held between the prongs; it flares in an attack."""
    tx, ty = x + 2 - swing * 4, y - 17 - swing * 4 + fall * 10
    cv.line(x, y + 6, tx, ty, 1.4, (70, 74, 86))
    for side in (-1, 1):
        cv.line(tx, ty, tx + side * 3, ty - 4, 0.8, (205, 210, 220))
    glow = 0.55 + 0.45 * swing
    cv.ellipse(tx, ty - 3, 2.2 + 3 * swing, 2.2 + 3 * swing, (255, 240, 150), alpha=glow, rim=0.0)
    if swing > 0.3:
        # A zigzag of lightning off the fork.
        px, py = tx, ty - 3
        for k in range(4):
            nx, ny = px + (3 if k % 2 == 0 else -3), py - 3.5
            cv.line(px, py, nx, ny, 0.5, (255, 250, 210), alpha=swing)
            px, py = nx, ny


def warden(cv, anim, t, wounded):
    """The second hero: a storm warden, hooded in teal, with silver shoulder plates over the cloak."""
    humanoid(cv, anim, t, wounded, (40, 104, 112), (200, 206, 216), (226, 186, 156), (30, 80, 88), storm_rod)
    fall = shading.smoothstep(0, 0.7, t) * 10 if anim == "death" else 0.0
    breath = math.sin(t * 2 * math.pi) if anim == "idle" else 0.0
    for side in (-1, 1):
        cv.ellipse(32 + side * (9 + 0.5 * breath), 31 + fall, 4.2, 3.2, (186, 192, 204), angle=side * 0.4, rim=0.5)
    # The hood's silver band.
    cv.ellipse(32, 31.5 + fall, 5.5, 1.4, (200, 206, 216), flat=True, alpha=0.8)


def forester_bow(cv, x, y, swing, fall):
    """A longbow held upright, its string drawn back in an attack."""
    for k in range(7):
        a = -1.0 + k / 3.0
        cv.ellipse(x + 5 * math.cos(a) - 4, y + 9 * math.sin(a), 1.2, 1.6, (120, 84, 44), rim=0.1)
    cv.line(x - 4 - swing * 4, y - 8, x - 4 - swing * 4, y + 8, 0.5, (220, 215, 200))


def forester(cv, anim, t, wounded):
    humanoid(cv, anim, t, wounded, (58, 96, 52), (150, 120, 70), (215, 170, 135), (70, 110, 60), forester_bow)


def club(cv, x, y, swing, fall):
    angle = -0.3 - swing * 1.8 + fall
    tx, ty = x + 15 * math.sin(-angle), y - 15 * math.cos(angle)
    cv.line(x, y, tx, ty, 2.0, (96, 70, 46))
    cv.ellipse(tx, ty, 4.5, 4.5, (110, 82, 56), rim=0.5)
    cv.ellipse(tx - 1.5, ty - 1.5, 1.2, 1.2, (150, 150, 150), rim=0.0)


def troll(cv, anim, t, wounded):
    """The cave troll: a hunched, broad grey-green brute with a knobbed club and a mossy back."""
    skin, moss = (104, 122, 100), (70, 104, 52)
    humanoid(cv, anim, t, wounded, skin, moss, (126, 140, 112), None, club)
    fall = shading.smoothstep(0, 0.7, t) * 10 if anim == "death" else 0.0
    for k in range(5):
        a = k * 1.3
        cv.ellipse(32 + 7 * math.cos(a), 36 + fall + 4 * math.sin(a), 3, 2.2, moss, flat=True, alpha=0.7)
    for side in (-1, 1):
        cv.ellipse(32 + side * 3.5, 23 + fall, 1.4, 1.4, (240, 170, 50), rim=0.0)
        cv.ellipse(32 + side * 5, 27 + fall, 1.4, 2.2, (230, 225, 200), rim=0.1)


def bat(cv, anim, t, wounded):
    """A cave bat: a furry body between two leathery wings that beat all the time."""
    body, wing, dark = (82, 64, 70), (60, 44, 54), (30, 22, 26)
    phase = t * 2 * math.pi
    if anim == "death":
        death_pool(cv, t)
        beat = 0.2 * (1 - t)
        spread = 1.0 - 0.5 * shading.smoothstep(0, 1, t)
    else:
        beat = math.sin(phase * (2 if anim in ("move", "attack") else 1))
        spread = 0.8 + 0.25 * beat
    lunge = math.sin(min(t, 0.6) / 0.6 * math.pi) * 6 if anim == "attack" else 0.0
    for side in (-1, 1):
        for k in range(3):
            cv.ellipse(32 + side * (8 + 6 * k) * spread, 31 - lunge * 0.3 + k * 2, 6 - k, 8 - k * 1.5, wing,
                       angle=side * (0.5 + 0.2 * k), rim=0.45)
        cv.line(32 + side * 4, 28 - lunge * 0.3, 32 + side * 22 * spread, 26 - lunge * 0.3, 0.8, dark)
    cv.ellipse(32, 33 - lunge * 0.3, 6, 8, body)
    cv.ellipse(32, 24 - lunge, 4.5, 4.5, body)
    for side in (-1, 1):
        cv.ellipse(32 + side * 3, 20 - lunge, 1.6, 3, body, angle=side * 0.3)
        cv.ellipse(32 + side * 1.8, 23 - lunge, 0.9, 0.9, (250, 90, 60), rim=0.0)
    if wounded:
        blood(cv, 5, 2)


# (name, painter, folder, animations as (class name, frames, seconds per frame, loops), wounded set)
BASE = [("default", 4, 0.2), ("move", 6, 0.1), ("attack", 5, 0.08), ("death", 6, 0.12)]
CREATURES = [
    ("wolf", wolf, "monsters", BASE, True),
    ("spider", spider, "monsters", BASE, False),
    ("slime", slime, "monsters", BASE, False),
    ("goblin", goblin, "monsters", BASE, True),
    ("hermit", hermit, "npc", BASE[:2] + [("death", 6, 0.12)], False),
    ("mage", mage, "player", BASE + [("strafe", 6, 0.1)], False),
    ("warden", warden, "player", BASE + [("strafe", 6, 0.1)], False),
    # The campaign beyond the meadows: the forester of the woods, the cave bats and the troll under the hill.
    ("forester", forester, "npc", BASE[:2] + [("death", 6, 0.12)], False),
    ("bat", bat, "monsters", BASE, False),
    ("troll", troll, "monsters", BASE, True),
]
ANIM_OF_CLASS = {"default": "idle", "move": "move", "attack": "attack", "death": "death", "strafe": "strafe"}


def sheet(painter, anim, frames, wounded):
    width = FRAME * frames
    rows = [bytearray() for _ in range(FRAME)]
    for f in range(frames):
        # Looping animations wrap; the death runs from 0 to 1 and holds its last frame.
        t = f / (frames - 1) if anim == "death" else f / frames
        cv = Canvas()
        painter(cv, anim, t, wounded)
        for y, row in enumerate(cv.rows()):
            rows[y] += row
    return width, rows


def anim_name(creature, folder, anim, wounded):
    return "%s/%s/%s%s/%s" % (ANIM_PREFIX, folder, creature, "-wounded" if wounded else "", anim)


def anim_blocks(draw=True):
    """Draws every sheet (unless draw is false) and returns the all.anims lines of the creatures."""
    lines = []
    for creature, painter, folder, anims, has_wounded in CREATURES:
        for wounded in ((False, True) if has_wounded else (False,)):
            for cls, frames, seconds in anims:
                anim = ANIM_OF_CLASS[cls]
                image = "%s/%s%s-%s.png" % (ART_DIR, creature, "-wounded" if wounded else "", anim)
                if draw:
                    width, rows = sheet(painter, anim, frames, wounded)
                    pngwrite.write_png(image, width, FRAME, rows)
                lines.append(anim_name(creature, folder, anim, wounded))
                lines.append("{")
                for f in range(frames):
                    lines.append('    %.4f "%s" %d 0 %d %d 0 0 0 0 0' % (seconds, image, f * FRAME, (f + 1) * FRAME,
                                                                         FRAME))
                lines.append("}")
                lines.append("")
    return lines


if __name__ == "__main__":
    anim_blocks()
