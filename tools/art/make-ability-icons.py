#!/usr/bin/env python3
"""Draws the heroes' ability icons: each one a small picture of what its ability does (a flaming arrow, a chain
of lightning, a cross in a ring of light, three wisps, ...) inside a bevelled bronze frame, the frame of the game's
windows (tools/art/shading.py: walnut and bronze, lit from the top left). Behind the picture lies a dark glass in
the colour of the ability's tree: embers for fire, night blue for electricity, moss for support, dusk violet for
special. Masteries carry a gold star behind their picture. The unavailable variant is the same icon greyed and
darkened. 48 x 48, every shape from signed distances, so edges are anti-aliased.

Run from the repository root:  python3 tools/art/make-ability-icons.py
Only the standard library is used. Output is deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, Noise, mix, rounded_box, scale, shade_rows, smoothstep  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SIZE = 48
GRAIN = Noise(71)

TREES = {
    "fire": ((0.22, 0.05, 0.03), (0.45, 0.12, 0.05)),
    "electricity": ((0.03, 0.06, 0.18), (0.10, 0.20, 0.42)),
    "support": ((0.03, 0.14, 0.06), (0.12, 0.34, 0.14)),
    "special": ((0.10, 0.04, 0.16), (0.30, 0.14, 0.40)),
}

FLAME = ((1.00, 0.45, 0.08), (1.00, 0.92, 0.55))
ICE = ((0.45, 0.80, 1.00), (0.92, 0.99, 1.00))
SPARK = ((0.55, 0.70, 1.00), (1.00, 1.00, 0.85))
LIFE = ((0.35, 0.90, 0.40), (0.90, 1.00, 0.80))
VENOM = ((0.40, 0.85, 0.15), (0.85, 1.00, 0.50))
STEEL = ((0.60, 0.62, 0.68), (0.97, 0.97, 1.00))
WOOD = ((0.42, 0.30, 0.16), (0.75, 0.60, 0.38))
SHADOW = ((0.35, 0.32, 0.45), (0.75, 0.72, 0.90))
BLOOD = ((0.70, 0.06, 0.06), (1.00, 0.45, 0.40))
MOON = ((0.80, 0.80, 0.60), (1.00, 1.00, 0.90))
VIOLET = ((0.70, 0.45, 1.00), (1.00, 0.90, 1.00))


# --- Signed distances in icon pixels (negative inside) ---

def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def ring(x, y, cx, cy, r, w):
    return abs(math.hypot(x - cx, y - cy) - r) - w


def segment(x, y, ax, ay, bx, by, w):
    """A capsule from a to b, half-width w."""
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / max(dx * dx + dy * dy, 1e-9)))
    return math.hypot(px - dx * t, py - dy * t) - w


def tapered(x, y, ax, ay, bx, by, wa, wb):
    """A capsule whose half-width runs from wa at a to wb at b."""
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / max(dx * dx + dy * dy, 1e-9)))
    return math.hypot(px - dx * t, py - dy * t) - (wa + (wb - wa) * t)


def polyline(x, y, points, w):
    return min(segment(x, y, *points[i], *points[i + 1], w) for i in range(len(points) - 1))


def triangle(x, y, a, b, c):
    """Distance to a filled triangle (exact outside, negative inside)."""
    def edge(p, q):
        ex, ey = q[0] - p[0], q[1] - p[1]
        wx, wy = x - p[0], y - p[1]
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return (wx - ex * t) ** 2 + (wy - ey * t) ** 2, ex * wy - ey * wx
    d1, s1 = edge(a, b)
    d2, s2 = edge(b, c)
    d3, s3 = edge(c, a)
    d = math.sqrt(min(d1, d2, d3))
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


def flame(x, y, cx, cy, h, lean=0.0):
    """A tongue of flame standing on (cx, cy), h tall, its tip leaning by lean pixels."""
    r = 0.3 * h
    bulb = circle(x, y, cx, cy - r, r)
    wave = 0.06 * h * math.sin((cy - y) / h * 7.0)
    tongue = triangle(x - wave, y, (cx - r * 0.98, cy - r * 1.1), (cx + r * 0.98, cy - r * 1.1), (cx + lean, cy - h))
    return min(bulb, tongue)


def star(x, y, cx, cy, r, points=5, inner=0.45, turn=-90.0):
    a = math.atan2(y - cy, x - cx) - math.radians(turn)
    k = math.cos(points * a) * 0.5 + 0.5
    return math.hypot(x - cx, y - cy) - r * (inner + (1 - inner) * k ** 3)


def drop(x, y, cx, cy, r):
    """A droplet with its point up."""
    d = circle(x, y, cx, cy, r)
    cone = triangle(x, y, (cx, cy - 2.4 * r), (cx - r * 0.95, cy - 0.3 * r), (cx + r * 0.95, cy - 0.3 * r))
    return min(d, cone)


def arrow(x, y, ax, ay, bx, by, shaft, head):
    """An arrow from its tail a to its point b."""
    dx, dy = bx - ax, by - ay
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    hx, hy = bx - ux * head * 1.6, by - uy * head * 1.6
    tip = triangle(x, y, (bx, by), (hx - uy * head, hy + ux * head), (hx + uy * head, hy - ux * head))
    return min(tip, segment(x, y, ax, ay, hx, hy, shaft))


def bolt(x, y, points, w):
    return polyline(x, y, points, w)


def snowflake(x, y, cx, cy, r, w):
    d = 1e9
    for k in range(6):
        a = math.radians(k * 60 - 90)
        ex, ey = cx + math.cos(a) * r, cy + math.sin(a) * r
        d = min(d, segment(x, y, cx, cy, ex, ey, w))
        mx, my = cx + math.cos(a) * r * 0.6, cy + math.sin(a) * r * 0.6
        for s in (-1, 1):
            b = a + s * math.radians(40)
            d = min(d, segment(x, y, mx, my, mx + math.cos(b) * r * 0.3, my + math.sin(b) * r * 0.3, w * 0.8))
    return d


def rotated(x, y, cx, cy, degrees):
    a = math.radians(degrees)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) + dy * math.sin(a), cy - dx * math.sin(a) + dy * math.cos(a)


# --- The pictures: lists of (distance function, colours, glow) layers, drawn in order ---

def layer(sdf, colours, glow=0.6, edge=True):
    return (sdf, colours, glow, edge)


def picture_firearrow():
    # Flames stream back from the shaft, away from the point (up and to the right).
    def trail(x, y):
        d = 1e9
        for t, h in ((0.15, 12), (0.35, 10), (0.55, 7)):
            cx, cy = 12 + (37 - 12) * t, 36 + (11 - 36) * t
            rx, ry = rotated(x, y, cx, cy, 135)
            d = min(d, flame(rx, ry, cx, cy + 2, h))
        return d
    return [layer(trail, FLAME, 0.8),
            layer(lambda x, y: arrow(x, y, 12, 36, 37, 11, 1.6, 4.5), ((0.95, 0.55, 0.15), (1.0, 0.97, 0.8)), 0.5)]


def picture_flaming_hands():
    def hand(x, y):
        palm = segment(x, y, 24, 33, 24, 36, 8)
        fingers = min(segment(x, y, 24 + dx, 29, 24 + dx * 1.15, 18 + abs(dx) * 0.5, 2.1) for dx in (-6, -2, 2, 6))
        thumb = segment(x, y, 16, 33, 11, 27, 2.3)
        return min(palm, fingers, thumb)
    return [layer(lambda x, y: min(flame(x, y, 17, 16, 10, -1), flame(x, y, 24, 14, 12), flame(x, y, 31, 16, 10, 1)),
                  FLAME, 0.9),
            layer(hand, ((0.80, 0.55, 0.40), (1.00, 0.82, 0.62)), 0.2)]


def picture_fireball():
    return [layer(lambda x, y: tapered(x, y, 28, 20, 8, 40, 9, 1.5), FLAME, 0.7),
            layer(lambda x, y: circle(x, y, 29, 19, 9), ((1.0, 0.55, 0.10), (1.0, 0.98, 0.75)), 0.9)]


def picture_ignite():
    def shield(x, y):
        top = max(abs(x - 24) - 13, abs(y - 17) - 7)
        bottom = triangle(x, y, (11, 23), (37, 23), (24, 41))
        return abs(min(top, bottom)) - 1.4
    return [layer(shield, ((0.70, 0.50, 0.25), GOLD), 0.2),
            layer(lambda x, y: flame(x, y, 24, 33, 18), FLAME, 0.8)]


def picture_fireburst():
    # Five flames fan out from the hands at the bottom, each pointing away from them.
    def burst(x, y):
        d = 1e9
        for k in range(5):
            turn = (k - 2) * 28
            cx, cy = rotated(24, 22, 24, 40, -turn)
            rx, ry = rotated(x, y, cx, cy, turn + 180)
            d = min(d, flame(rx, ry, cx, cy + 6, 13))
        return d
    return [layer(burst, FLAME, 0.8), layer(lambda x, y: circle(x, y, 24, 40, 4), FLAME, 0.5)]


def picture_firecircle():
    def fire_ring(x, y):
        a = math.atan2(y - 25, x - 24)
        r = math.hypot(x - 24, y - 25)
        tongues = 2.5 * max(0.0, math.sin(a * 8)) ** 2
        return abs(r - 12 - tongues * 0.8) - 2.2 - tongues
    return [layer(fire_ring, FLAME, 0.9), layer(lambda x, y: circle(x, y, 24, 25, 3), ((0.9, 0.8, 0.7), (1, 1, 1)), 0.3)]


def mastery_star():
    return layer(lambda x, y: star(x, y, 24, 25, 20, 8, 0.55, -90), ((0.55, 0.40, 0.12), GOLD), 0.5)


def picture_wrath():
    return [mastery_star(), layer(lambda x, y: flame(x, y, 24, 33, 20), FLAME, 0.8)]


def picture_icearrow():
    def crystal(x, y):
        return min(arrow(x, y, 11, 37, 35, 13, 1.5, 5.0),
                   triangle(x, y, (35, 13), (31, 21), (27, 17)))
    return [layer(lambda x, y: min(segment(x, y, 9, 33, 14, 38, 1.0), segment(x, y, 13, 39, 8, 34, 1.0)), ICE, 0.4),
            layer(crystal, ICE, 0.7)]


def picture_ball_lightning():
    sparks = [[(24 + 8 * math.cos(a), 24 + 8 * math.sin(a)),
               (24 + 13 * math.cos(a + 0.25), 24 + 13 * math.sin(a + 0.25)),
               (24 + 18 * math.cos(a - 0.1), 24 + 18 * math.sin(a - 0.1))]
              for a in (0.3, 1.9, 3.4, 4.9)]
    return [layer(lambda x, y: min(bolt(x, y, s, 1.0) for s in sparks), SPARK, 0.8),
            layer(lambda x, y: circle(x, y, 24, 24, 8.5), ((0.45, 0.55, 1.0), (1.0, 1.0, 1.0)), 1.0)]


def picture_iceball():
    def shards(x, y):
        d = 1e9
        for k in range(6):
            a = math.radians(k * 60 + 15)
            d = min(d, tapered(x, y, 24 + 8 * math.cos(a), 25 + 8 * math.sin(a),
                               24 + 19 * math.cos(a), 25 + 19 * math.sin(a), 2.6, 0.4))
        return d
    return [layer(shards, ICE, 0.6), layer(lambda x, y: circle(x, y, 24, 25, 9), ICE, 0.9)]


def picture_lightning_strike():
    main = [(20, 5), (15, 20), (23, 21), (17, 36), (22, 43)]
    fork = [(23, 21), (31, 27), (28, 31), (37, 40)]
    return [layer(lambda x, y: min(circle(x, y, 22, 43, 3.5), circle(x, y, 37, 40, 3)), ((0.5, 0.5, 0.6), (0.9, 0.9, 1.0)), 0.3),
            layer(lambda x, y: min(bolt(x, y, main, 1.8), bolt(x, y, fork, 1.2)), SPARK, 0.9)]


def picture_frostnova():
    return [mastery_star(), layer(lambda x, y: snowflake(x, y, 24, 25, 14, 1.6), ICE, 0.8)]


def picture_icecircle():
    def crystals(x, y):
        d = 1e9
        for k in range(8):
            a = math.radians(k * 45)
            cx, cy = 24 + 14 * math.cos(a), 25 + 14 * math.sin(a)
            rx, ry = rotated(x, y, cx, cy, -k * 45)
            d = min(d, abs(rx - cx) / 2.0 + abs(ry - cy) / 4.5 - 1.0)
        return d * 2.0
    return [layer(crystals, ICE, 0.6), layer(lambda x, y: snowflake(x, y, 24, 25, 7, 1.1), ICE, 0.5)]


def picture_freezebomb():
    def spikes(x, y):
        d = 1e9
        for k in range(8):
            a = math.radians(k * 45 + 22.5)
            d = min(d, tapered(x, y, 24, 25, 24 + 20 * math.cos(a), 25 + 20 * math.sin(a), 3.5, 0.3))
        return d
    return [layer(lambda x, y: ring(x, y, 24, 25, 17, 1.0), ICE, 0.5), layer(spikes, ICE, 0.8),
            layer(lambda x, y: circle(x, y, 24, 25, 5.5), ((0.8, 0.95, 1.0), (1, 1, 1)), 0.8)]


def picture_magicstorm():
    def cloud(x, y):
        return min(circle(x, y, 17, 20, 7), circle(x, y, 26, 16, 9), circle(x, y, 33, 21, 6),
                   segment(x, y, 15, 24, 34, 24, 4))
    return [mastery_star(), layer(cloud, ((0.35, 0.38, 0.55), (0.80, 0.85, 1.0)), 0.3),
            layer(lambda x, y: bolt(x, y, [(25, 26), (20, 34), (26, 34), (21, 44)], 1.6), SPARK, 0.9)]


def picture_healself():
    return [layer(lambda x, y: ring(x, y, 24, 25, 16, 1.6), LIFE, 0.7),
            layer(lambda x, y: min(segment(x, y, 24, 15, 24, 35, 3.6), segment(x, y, 14, 25, 34, 25, 3.6)),
                  ((0.85, 0.95, 0.85), (1, 1, 1)), 0.9)]


def picture_meditation():
    def figure(x, y):
        head = circle(x, y, 24, 14, 4.2)
        body = tapered(x, y, 24, 19, 24, 31, 3.5, 6.5)
        legs = max(abs(math.hypot((x - 24) / 12.5, (y - 34) / 4.2)) - 1.0, -1e9) * 4.2
        arms = min(segment(x, y, 20, 21, 15, 30, 1.7), segment(x, y, 28, 21, 33, 30, 1.7))
        return min(head, body, legs, arms)
    return [layer(lambda x, y: ring(x, y, 24, 14, 8, 1.0), MOON, 0.6),
            layer(figure, ((0.55, 0.75, 0.55), (0.95, 1.0, 0.9)), 0.5)]


def picture_superspeed():
    def chevrons(x, y):
        d = 1e9
        for ox in (10, 19, 28):
            d = min(d, polyline(x, y, [(ox, 14), (ox + 8, 24), (ox, 34)], 2.2))
        return d
    return [layer(chevrons, ((0.55, 0.75, 1.0), (0.95, 1.0, 1.0)), 0.7),
            layer(lambda x, y: drop(x, y, 37, 38, 4), BLOOD, 0.5)]


def picture_pushback():
    def waves(x, y):
        a = math.atan2(y - 25, x - 24)
        if abs(math.sin(2 * a)) < 0.35:
            return 1e9
        r = math.hypot(x - 24, y - 25)
        return min(abs(r - 11) - 1.3, abs(r - 17) - 1.1)
    return [layer(waves, SPARK, 0.6), layer(lambda x, y: circle(x, y, 24, 25, 5), ((0.95, 0.9, 0.6), (1, 1, 1)), 0.8)]


def picture_entangle():
    def vine(x, y):
        r = math.hypot(x - 24, y - 25)
        a = math.atan2(y - 25, x - 24)
        spiral = abs((r - 3.0 - 2.6 * (a + math.pi)) % 9.0 - 4.5) - 1.3
        thorns = 1e9
        for k in range(7):
            t = k * 0.9 + 0.6
            rr = 3.0 + 2.6 * t
            cx, cy = 24 + rr * math.cos(t - math.pi), 25 + rr * math.sin(t - math.pi)
            thorns = min(thorns, circle(x, y, cx, cy, 1.6))
        return max(min(spiral, thorns), r - 19)
    return [layer(vine, ((0.30, 0.55, 0.18), (0.75, 0.95, 0.45)), 0.4)]


def picture_invisibility():
    def figure(x, y):
        return min(circle(x, y, 24, 16, 6), max(circle(x, y, 24, 40, 14), y - 42))
    fade = lambda x, y: figure(x, y) + 2.0 * max(0.0, (x - 20) / 6.0)
    return [layer(fade, SHADOW, 0.3), layer(lambda x, y: abs(figure(x, y)) - 0.8, SHADOW, 0.4)]


def picture_hibernate():
    def moon(x, y):
        return max(circle(x, y, 20, 26, 12), -circle(x, y, 26, 22, 10))

    def zs(x, y):
        d = 1e9
        for ox, oy, s in ((30, 12, 5), (37, 20, 3.5)):
            d = min(d, polyline(x, y, [(ox, oy), (ox + s, oy), (ox, oy + s), (ox + s, oy + s)], 1.0))
        return d
    return [layer(moon, MOON, 0.6), layer(zs, ((0.85, 0.95, 0.85), (1, 1, 1)), 0.4)]


def picture_quickshot():
    def feather(x, y):
        rx, ry = rotated(x, y, 24, 24, 40)
        vane = abs(rx - 24) / 6.0 + abs(ry - 24) / 15.0 - 1.0
        return vane * 6.0
    return [layer(lambda x, y: min(segment(x, y, 6, 16, 16, 16, 1.0), segment(x, y, 4, 24, 14, 24, 1.0),
                                   segment(x, y, 8, 32, 16, 32, 1.0)), VIOLET, 0.5),
            layer(feather, ((0.75, 0.65, 0.95), (1, 0.97, 1)), 0.4),
            layer(lambda x, y: segment(x, y, 17, 35, 31, 13, 0.9), ((0.4, 0.3, 0.5), (0.8, 0.7, 0.9)), 0.1)]


def picture_powerslash():
    def sweep(x, y):
        r = math.hypot(x - 14, y - 36)
        a = math.degrees(math.atan2(y - 36, x - 14))
        if not -95 < a < 5:
            return 1e9
        return abs(r - 24) - 2.0 * (1 - abs(a + 45) / 50)
    return [layer(sweep, VIOLET, 0.7),
            layer(lambda x, y: min(tapered(x, y, 14, 34, 33, 15, 2.6, 0.6), segment(x, y, 10, 30, 18, 38, 1.5),
                                   segment(x, y, 13, 35, 9, 39, 1.6)), STEEL, 0.4)]


def picture_seeker_bolt():
    def path(x, y):
        r = math.hypot(x - 24, y - 40)
        a = math.degrees(math.atan2(y - 40, x - 24))
        if not -170 < a < -60:
            return 1e9
        return abs(r - 17) - 1.0
    return [layer(lambda x, y: min(ring(x, y, 33, 14, 6, 1.2), circle(x, y, 33, 14, 2)), ((0.8, 0.3, 0.3), (1, 0.8, 0.7)), 0.4),
            layer(path, ((0.9, 0.5, 0.2), (1, 0.9, 0.6)), 0.4),
            layer(lambda x, y: arrow(x, y, 7, 38, 26, 17, 1.3, 3.5), FLAME, 0.7)]


def picture_sting():
    return [layer(lambda x, y: tapered(x, y, 8, 34, 42, 12, 3.2, 0.3), SPARK, 0.9),
            layer(lambda x, y: min(bolt(x, y, [(16, 26), (20, 22), (19, 29), (25, 24)], 0.8),
                                   bolt(x, y, [(27, 20), (32, 15), (31, 21), (36, 16)], 0.7)), SPARK, 0.5)]


def picture_summon_wisps():
    wisps = ((15, 30, 4.2), (26, 17, 5.0), (34, 32, 3.6))

    def tails(x, y):
        return min(tapered(x, y, cx, cy, cx - r * 1.2, cy + r * 2.2, r * 0.8, 0.2) for cx, cy, r in wisps)
    return [layer(tails, ((0.55, 0.85, 1.0), (0.9, 1.0, 1.0)), 0.5),
            layer(lambda x, y: min(circle(x, y, cx, cy, r) for cx, cy, r in wisps), ((0.75, 0.95, 1.0), (1, 1, 1)), 1.0)]


def picture_poison():
    return [layer(lambda x, y: min(tapered(x, y, 16, 32, 34, 12, 3.0, 0.4), segment(x, y, 11, 27, 21, 37, 1.5),
                                   segment(x, y, 14, 34, 9, 39, 1.7)), STEEL, 0.4),
            layer(lambda x, y: drop(x, y, 34, 34, 5), VENOM, 0.8)]


def picture_acidspray():
    drops = ((12, 36, 2.6), (19, 28, 3.2), (28, 22, 3.6), (36, 15, 2.8), (30, 34, 2.6), (38, 28, 2.2), (22, 40, 2.0))

    def spray(x, y):
        return min(drop(*rotated(x, y, cx, cy, -45), cx, cy, r) for cx, cy, r in drops)
    return [layer(spray, VENOM, 0.7)]


def picture_acidcircus():
    return [mastery_star(), layer(lambda x, y: drop(x, y, 24, 30, 9), VENOM, 0.8),
            layer(lambda x, y: min(circle(x, y, 21, 29, 1.6), circle(x, y, 27, 29, 1.6)), (INK, INK), 0.0)]


ICONS = {
    "firearrow": ("fire", picture_firearrow), "flaming-hands": ("fire", picture_flaming_hands),
    "fireball": ("fire", picture_fireball), "ignite": ("fire", picture_ignite),
    "fireburst": ("fire", picture_fireburst), "firecircle": ("fire", picture_firecircle),
    "wrath": ("fire", picture_wrath),
    "icearrow": ("electricity", picture_icearrow), "ball-lightning": ("electricity", picture_ball_lightning),
    "iceball": ("electricity", picture_iceball), "lightning-strike": ("electricity", picture_lightning_strike),
    "frostnova": ("electricity", picture_frostnova), "icecircle": ("electricity", picture_icecircle),
    "freezebomb": ("electricity", picture_freezebomb), "magicstorm": ("electricity", picture_magicstorm),
    "healself": ("support", picture_healself), "meditation": ("support", picture_meditation),
    "superspeed": ("support", picture_superspeed), "pushback": ("support", picture_pushback),
    "entangle": ("support", picture_entangle), "invisibility": ("support", picture_invisibility),
    "hibernate": ("support", picture_hibernate),
    "quickshot": ("special", picture_quickshot), "powerslash": ("special", picture_powerslash),
    "seeker-bolt": ("special", picture_seeker_bolt), "sting": ("special", picture_sting),
    "summon-wisps": ("special", picture_summon_wisps), "poison": ("special", picture_poison),
    "acidspray": ("special", picture_acidspray), "acidcircus": ("special", picture_acidcircus),
}


def icon_shader(tree, layers, grey):
    deep, light = TREES[tree]

    def shade(px, py):
        d = rounded_box(px, py, SIZE, SIZE, 6)
        if d > 0.5:
            return (0, 0, 0, 0)
        alpha = smoothstep(0.5, -0.5, d)
        u, v = px / SIZE, py / SIZE
        # The glass: the tree's colour, brighter towards its middle, grained.
        glow = max(0.0, 1.0 - math.hypot(u - 0.45, v - 0.42) * 1.8)
        colour = mix(deep, light, glow)
        colour = scale(colour, 0.85 + 0.3 * GRAIN.fbm(px / 5.0, py / 5.0))
        # The picture, layer over layer, each with a soft glow of its own colour around it.
        for sdf, (dark, bright), halo, _ in layers:
            e = sdf(px, py)
            if halo > 0:
                colour = mix(colour, dark, math.exp(-max(e, 0.0) / 2.5) * halo * 0.55)
            inside = smoothstep(0.6, -0.6, e)
            if inside > 0:
                lit = 0.5 + 0.5 * smoothstep(0.0, -3.0, e) - 0.25 * (v - 0.5)
                colour = mix(colour, mix(dark, bright, lit), inside)
        # The frame: a bevelled bronze rim lit from the top left, over a thin dark line.
        rim = smoothstep(-3.6, -2.6, d)
        bevel = 0.5 + 0.5 * ((0.5 - u) + (0.5 - v))
        bronze = mix(BRONZE_DARK, BRONZE_LIGHT, 0.25 + 0.6 * bevel)
        colour = mix(colour, INK, smoothstep(-5.0, -3.8, d) * (1 - rim) * 0.8)
        colour = mix(colour, bronze, rim)
        colour = mix(colour, GOLD, smoothstep(-3.3, -2.9, d) * (1 - smoothstep(-2.9, -2.5, d)) * 0.5 * bevel)
        if grey:
            g = 0.3 * colour[0] + 0.55 * colour[1] + 0.15 * colour[2]
            colour = scale((g, g, g), 0.5)
        return colour + (alpha,)

    return shade


def main():
    os.chdir(ROOT)
    # A contact sheet of every icon, three times its size, for a look by eye: ICON_SHEET=path.
    sheet_path = os.environ.get("ICON_SHEET")
    sheet = []
    for name, (tree, picture) in ICONS.items():
        layers = picture()
        for grey, suffix in ((False, ""), (True, "-unavailable")):
            rows = shade_rows(SIZE, SIZE, icon_shader(tree, layers, grey))
            pngwrite.write_png("data/player/icons/%s%s.png" % (name, suffix), SIZE, SIZE, rows)
            if not grey:
                sheet.append(rows)
    if sheet_path:
        columns, zoom = 8, 3
        cell = SIZE * zoom
        lines = (len(sheet) + columns - 1) // columns
        out = [bytearray(b"\x30\x24\x1c\xff" * cell * columns) for _ in range(cell * lines)]
        for i, rows in enumerate(sheet):
            ox, oy = (i % columns) * cell, (i // columns) * cell
            for y in range(cell):
                src = rows[y // zoom]
                for x in range(cell):
                    px = src[(x // zoom) * 4:(x // zoom) * 4 + 4]
                    a = px[3] / 255.0
                    o = (ox + x) * 4
                    dst = out[oy + y]
                    for c in range(3):
                        dst[o + c] = int(px[c] * a + dst[o + c] * (1 - a))
        pngwrite.write_png(sheet_path, cell * columns, cell * lines, out)


if __name__ == "__main__":
    main()
