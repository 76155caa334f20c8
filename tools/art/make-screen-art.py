#!/usr/bin/env python3
"""Draws the art of the in-game screens: each hero's HUD badge (rings, backing disc, five portraits from healthy
to near death), the shared radial bars (hit points, mana, mana flash, experience), the badge glass with its lit
form, the four key-sequence gems, the boss bar, the compass, the caption box of cutscenes and dialogs, the
notepad's page and caption rows, and the pictures of the opening cutscene.

The same walnut-and-bronze style as the menus (tools/art/shading.py): bronze rims lit from the top left, dark
grained wood, gold highlights; every shape comes from signed distances, so edges are anti-aliased. Each hero's hood
has the colour of the cloak their sprite wears (tools/art/make-actor-art.py): hero 0 a deep blue, hero 1 a teal.

Run from the repository root:  python3 tools/art/make-screen-art.py
Only the standard library is used. Output is deterministic.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngwrite  # noqa: E402
from shading import (  # noqa: E402
    BRONZE_DARK, BRONZE_LIGHT, GOLD, INK, WOOD_DARK, WOOD_LIGHT, Noise, mix, rounded_box, scale, shade_rows, smoothstep)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GRAIN = Noise(11)
CLOUD = Noise(23)
BADGE = 180

# Aldwen (hero 0) is an old flame mage with a white beard and bushy brows under a peaked blue hood; Corra (hero 1)
# a young storm warden, auburn fringe and a braid over her shoulder, her teal hood pushed back.
HEROES = {
    "p0": {"hood": (0.18, 0.27, 0.62), "eyes": (1.0, 0.62, 0.20), "skin": (0.84, 0.64, 0.50),
           "hair": (0.86, 0.85, 0.82), "beard": True, "peak": 0.07, "brow": 0.010, "chin": 0.135},
    "p1": {"hood": (0.13, 0.42, 0.45), "eyes": (0.55, 0.85, 1.00), "skin": (0.90, 0.72, 0.60),
           "hair": (0.50, 0.20, 0.10), "beard": False, "peak": 0.0, "brow": 0.006, "chin": 0.125},
}
BLOOD = (0.55, 0.04, 0.04)
# The arcs of the radial bars, in degrees clockwise from up (see main).
HP_ARC = (150, 330)
XP_ARC = (355, 135)
# The badge stands in a 180-pixel window; player 2's window reaches 20 pixels past the right edge of the screen
# (src/GUI/CHud.h), so nothing is drawn right of x = 160. The turning rings and the experience bar are drawn round
# the window's centre, about which the rings turn and the experience bar sweeps; the face (portrait, glass) and
# the hit-point and mana rings round the point the hit-point and mana bars sweep about, (0.55, 0.45) of the window,
# so that each bar uncovers just its value's share of its arc. The face sits up and to the right in the frame;
# the hit-point and mana rings wrap its lower left, the experience arc runs round the frame's right.
FRAME_CENTRE = (BADGE / 2, BADGE / 2)
RING_CENTRE = (0.55 * BADGE, 0.45 * BADGE)
ON_SCREEN = 160
# The face's radius (a fraction of the badge) and its scale against the portrait drawn at 0.3 round the middle.
FACE = 0.183
FACE_SCALE = FACE / 0.3


def write(name, w, h, shader):
    path = os.path.join(ROOT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pngwrite.write_png(path, w, h, shade_rows(w, h, shader))


def polar(x, y, size, centre=None):
    """Distance from the centre (the picture's middle unless given) as a fraction of the size, and the angle in
    degrees clockwise from up."""
    cx, cy = centre if centre else (size / 2, size / 2)
    dx, dy = x - cx, y - cy
    return math.hypot(dx, dy) / size, math.degrees(math.atan2(dx, -dy)) % 360


def round_face(shader):
    """A shader drawn round the picture's middle at the portrait's size, moved and shrunk onto the face."""
    def shade(x, y):
        return shader((x - RING_CENTRE[0]) / FACE_SCALE + BADGE / 2, (y - RING_CENTRE[1]) / FACE_SCALE + BADGE / 2)
    return shade


def band(r, inner, outer):
    """Coverage of an annulus with soft one-pixel edges (r and the radii as fractions of a 180 badge)."""
    px = 1.0 / BADGE
    return smoothstep(inner - px, inner + px, r) * smoothstep(outer + px, outer - px, r)


def bronze_shade(r, inner, outer, a):
    """A bevelled bronze band lit from the top left: brighter on its inner edge towards the light."""
    t = (r - inner) / max(outer - inner, 1e-6)
    facing = math.cos(math.radians(a - 315))
    bevel = (0.5 - t) * 2 * facing
    return mix(BRONZE_DARK, BRONZE_LIGHT, 0.45 + 0.45 * bevel)


# --- The badge ---

def ring(notches, inner, outer, seed, tint):
    def shade(x, y):
        r, a = polar(x, y, BADGE)
        cover = band(r, inner, outer)
        # Notches cut into the ring at even steps, so its turning can be seen.
        step = 360.0 / notches
        phase = abs(((a + seed) % step) - step / 2) / (step / 2)
        cover *= smoothstep(0.08, 0.18, phase)
        if cover <= 0:
            return (0, 0, 0, 0)
        c = bronze_shade(r, inner, outer, a)
        c = mix(c, tint, 0.25)
        c = scale(c, 0.85 + 0.3 * GRAIN.at(a * 0.2, r * 40))
        return (*c, cover)
    return shade


def badge_background(hero):
    def shade(x, y):
        r, a = polar(x, y, BADGE)
        cover = smoothstep(0.368, 0.362, r)
        if cover <= 0:
            return (0, 0, 0, 0)
        wood = mix(WOOD_LIGHT, WOOD_DARK, 0.3 + 0.5 * y / BADGE)
        wood = scale(wood, 0.8 + 0.35 * GRAIN.fbm(x * 0.05, y * 0.4))
        wood = mix(wood, hero["hood"], 0.15)
        # The sockets of the bars, sunken dark grooves under their arcs: the hit-point and mana rings round the
        # face, the experience arc round the frame.
        fr, fa = polar(x, y, BADGE, RING_CENTRE)
        groove = band(fr, FACE + 0.008, 0.275) * arc_cover(fa, HP_ARC[0] - 4, HP_ARC[1] + 4, 0.25)
        groove = max(groove, band(r, 0.330, 0.358) * arc_cover(a, XP_ARC[0] - 4, XP_ARC[1] + 4, 0.34))
        c = mix(wood, INK, 0.55 * groove)
        rim = band(fr, FACE, FACE + 0.014)
        c = mix(c, bronze_shade(fr, FACE, FACE + 0.014, fa), rim)
        return (*c, cover)
    return shade


def ellipse(u, v, cu, cv, ru, rv):
    """Signed distance, roughly in badge fractions, to an ellipse: negative inside."""
    return (math.hypot((u - cu) / ru, (v - cv) / rv) - 1) * min(ru, rv)


def capsule(u, v, au, av, bu, bv, w):
    pu, pv, du, dv = u - au, v - av, bu - au, bv - av
    t = max(0.0, min(1.0, (pu * du + pv * dv) / max(du * du + dv * dv, 1e-12)))
    return math.hypot(pu - du * t, pv - dv * t) - w


def fill(d, soft=0.004):
    return smoothstep(soft, -soft, d)


def portrait(hero, hurt):
    """The hero's face in the badge's middle, lit from the top left; hurt 0 (healthy) to 1 (near death): bruises,
    cuts and blood spread, the colour drains and the eyes narrow."""
    def shade(x, y):
        u, v = (x - BADGE / 2) / BADGE, (y - BADGE / 2) / BADGE
        r = math.hypot(u, v)
        cover = smoothstep(0.305, 0.295, r)
        if cover <= 0:
            return (0, 0, 0, 0)
        light = 0.5 - u * 2.2 - v * 1.2
        # Night sky behind the head.
        c = mix((0.10, 0.10, 0.18), (0.03, 0.03, 0.06), v + 0.5)
        hood = hero["hood"]
        # Shoulders under the cloak, with a clasp.
        shoulders = fill(ellipse(u, v, 0.0, 0.30, 0.27, 0.13))
        c = mix(c, scale(hood, 0.55 + 0.5 * (0.5 - u * 1.5)), shoulders)
        c = mix(c, GOLD, fill(math.hypot(u, v - 0.205) - 0.014) * 0.9)
        # The hood: peaked for Aldwen, pushed back into a collar for Corra.
        peak = hero["peak"]
        hood_d = ellipse(u, v, 0.0, -0.005 - peak * 0.3, 0.175, 0.215 + peak * 0.4)
        if peak > 0:
            hood_d = min(hood_d, capsule(u, v, 0.0, -0.20, 0.035, -0.27, 0.03))
        hood_cover = fill(hood_d)
        folds = 0.85 + 0.3 * GRAIN.at(x * 0.15, y * 0.05)
        c = mix(c, scale(hood, (0.55 + 0.55 * light) * folds), hood_cover)
        # The hood's dark hollow around the face.
        hollow = fill(ellipse(u, v, 0.0, 0.02, 0.135, 0.18 if peak else 0.165))
        c = mix(c, scale(hood, 0.25), hollow * (0.9 if peak else 0.5))
        # Corra's hair frames her face inside the hood; her braid falls over her shoulder.
        if not hero["beard"]:
            hair = fill(ellipse(u, v, 0.0, -0.02, 0.128, 0.155))
            strands = 0.75 + 0.35 * math.sin(u * 260 + v * 40)
            c = mix(c, scale(hero["hair"], (0.6 + 0.6 * light) * strands), hair)
            for k in range(6):
                bu, bv = -0.095 - 0.012 * k, 0.10 + 0.035 * k
                link = fill(ellipse(u, v, bu, bv, 0.022, 0.02))
                c = mix(c, scale(hero["hair"], 0.7 + 0.5 * (0.02 - (v - bv)) * 20), link)
        # The neck, then the face: an egg, narrower at the chin.
        neck = fill(max(abs(u) - 0.04, abs(v - 0.15) - 0.05))
        skin = mix(hero["skin"], (0.55, 0.52, 0.50), hurt * 0.5)
        c = mix(c, scale(skin, 0.62 + 0.25 * light), neck)
        chin = hero["chin"]
        taper = 1.0 - 0.28 * max(0.0, v - 0.01) / chin
        face_d = (math.hypot(u / (0.105 * taper), (v - 0.01) / chin) - 1) * 0.1
        face = fill(face_d, 0.003)
        c = mix(c, scale(skin, 0.72 + 0.45 * light), face)
        # Cheeks a little warmer, the sides in shadow.
        c = mix(c, (0.85, 0.45, 0.40), face * fill(ellipse(u, v, 0.0, 0.045, 0.09, 0.03) + 0.0, 0.02) * 0.12 * (1 - hurt))
        # Corra's fringe across the brow, under the hair line.
        if not hero["beard"]:
            fringe = fill(max(ellipse(u, v, 0.0, -0.095, 0.12, 0.06), v + 0.048 + 0.012 * math.sin(u * 70)))
            c = mix(c, scale(hero["hair"], 0.75 + 0.4 * light), fringe)
        # Brows, eyes and lids.
        brow_w = hero["brow"]
        for side in (-1, 1):
            eu = side * 0.042
            brow = fill(capsule(u, v, eu - side * 0.026, -0.03 + 0.004, eu + side * 0.02, -0.035, brow_w))
            c = mix(c, scale(hero["hair"], 0.8) if hero["beard"] else (0.25, 0.12, 0.07), brow * face)
            white = fill(ellipse(u, v, eu, -0.008, 0.021, 0.0105 * (1 - 0.5 * hurt)), 0.002)
            c = mix(c, (0.93, 0.90, 0.86), white * face)
            iris = fill(math.hypot(u - eu - 0.002, v + 0.008) - 0.0085, 0.0015) * white
            eye = mix(hero["eyes"], (0.35, 0.35, 0.35), hurt * 0.6)
            c = mix(c, scale(eye, 0.8 + 0.4 * (v + 0.008) * -40), iris)
            c = mix(c, INK, fill(math.hypot(u - eu - 0.002, v + 0.008) - 0.0038, 0.0015) * white)
            c = mix(c, (1, 1, 1), fill(math.hypot(u - eu + 0.002, v + 0.011) - 0.0018, 0.001) * white)
            lid = fill(capsule(u, v, eu - 0.022, -0.012, eu + 0.022, -0.014, 0.002), 0.002)
            c = mix(c, scale(skin, 0.35), lid * face)
        # The nose: a lit ridge, a shadowed side and the nostrils.
        nose_side = fill(capsule(u, v, 0.010, -0.005, 0.016, 0.045, 0.006), 0.006)
        c = mix(c, scale(skin, 0.6), nose_side * face * 0.7)
        ridge = fill(capsule(u, v, -0.002, -0.004, -0.002, 0.04, 0.004), 0.004)
        c = mix(c, scale(skin, 1.15), ridge * face * 0.5)
        for side in (-1, 1):
            c = mix(c, scale(skin, 0.45), fill(math.hypot(u - side * 0.011, v - 0.05) - 0.005, 0.002) * face * 0.8)
        # The mouth: Corra's lips, Aldwen's under his moustache; it tightens with the wounds.
        grimace = 0.008 * hurt * math.cos(u * 40)
        lips = fill(ellipse(u, v, 0.0, 0.082 + grimace, 0.027, 0.0075), 0.002)
        c = mix(c, mix((0.62, 0.28, 0.26), (0.40, 0.25, 0.25), hurt), lips * face)
        c = mix(c, INK, fill(abs(v - 0.082 - grimace) - 0.0015, 0.001) * fill(abs(u) - 0.026, 0.002) * face * 0.7)
        # Aldwen's white beard and moustache, combed into strands.
        if hero["beard"]:
            strands = 0.9 + 0.07 * math.sin(u * 420 + math.sin(v * 50) * 1.2) + 0.1 * GRAIN.at(x * 0.5, y * 0.08)
            beard_d = max(ellipse(u / (1.0 - 0.35 * max(0.0, v - 0.1) / 0.13), v, 0.0, 0.095, 0.118, 0.135),
                          -(v - 0.045 - 4 * u * u))
            beard = fill(beard_d, 0.004) * fill(hood_d)
            hair = scale(hero["hair"], (0.62 + 0.45 * light) * strands)
            c = mix(c, hair, beard)
            for side in (-1, 1):
                tash = fill(capsule(u, v, side * 0.004, 0.064, side * 0.05, 0.085, 0.011), 0.003)
                c = mix(c, scale(hero["hair"], 0.95 + 0.2 * light), tash)
            c = mix(c, (0.25, 0.12, 0.10), fill(ellipse(u, v, 0.0, 0.092 + grimace, 0.018, 0.005), 0.002) * 0.8)
        # Wounds: a bruise that darkens one eye, a cut across the cheek, blood from the brow.
        if hurt > 0:
            bruise = fill(ellipse(u, v, 0.045, 0.0, 0.035, 0.03), 0.02) * hurt * face
            c = mix(c, (0.35, 0.18, 0.30), bruise * 0.5)
            cut = fill(capsule(u, v, -0.085, 0.01, -0.03, 0.05, 0.0025), 0.002) * face * smoothstep(0.1, 0.4, hurt)
            c = mix(c, BLOOD, cut)
            trickle = fill(capsule(u, v, -0.06, -0.07, -0.065 + 0.01 * hurt, -0.07 + 0.12 * hurt, 0.005), 0.003)
            c = mix(c, BLOOD, trickle * smoothstep(0.3, 0.6, hurt) * max(face, hood_cover * 0.0))
            stain = smoothstep(0.6, 0.8, CLOUD.fbm(x * 0.06, y * 0.06) + hurt * 0.35) * hurt
            c = mix(c, BLOOD, stain * 0.5 * face)
            grey = 0.3 * c[0] + 0.55 * c[1] + 0.15 * c[2]
            c = mix(c, (grey, grey, grey), hurt * 0.35)
            c = scale(c, 1.0 - 0.3 * hurt)
        # Glass rim light.
        c = mix(c, GOLD, smoothstep(0.28, 0.3, r) * 0.5)
        return (*c, cover)
    return shade


def arc_cover(a, start, end, radius=0.4):
    """Coverage of the arc of directions from start clockwise to end (degrees, at most half a turn), with soft ends
    a pixel wide at the given radius (a fraction of the badge)."""
    soft = math.degrees(1.0 / (radius * BADGE))

    def signed(d):
        return (d + 180) % 360 - 180
    return smoothstep(-soft, soft, min(signed(a - start), signed(end - a)))


def bar(inner, outer, dark, light, glow=0.0, arc=(0, 360), centre=RING_CENTRE):
    """A bar of the badge: a band between the radii round the centre the HUD's radial bar sweeps about, over the
    arc of directions (clockwise from up) that it uncovers as its value goes from 0 to 1, so that the share shown
    is the share of the arc."""
    def shade(x, y):
        r, a = polar(x, y, BADGE, centre)
        cover = band(r, inner, outer) * (1.0 if arc == (0, 360) else arc_cover(a, *arc, (inner + outer) / 2))
        if cover <= 0:
            return (0, 0, 0, 0)
        t = (r - inner) / (outer - inner)
        c = mix(dark, light, 1 - abs(t - 0.4) * 1.6)
        c = scale(c, 0.85 + 0.3 * CLOUD.fbm(a * 0.05, r * 12))
        c = mix(c, (1, 1, 1), glow * (1 - abs(t - 0.5) * 2))
        return (*c, cover)
    return shade


def glass(lit):
    """The badge's glass over the portrait; lit, it glows gold to tell of skill points to spend."""
    def shade(x, y):
        r, a = polar(x, y, BADGE)
        inside = smoothstep(0.305, 0.295, r)
        if inside <= 0:
            return (0, 0, 0, 0)
        u, v = (x - BADGE / 2) / BADGE, (y - BADGE / 2) / BADGE
        shine = smoothstep(0.2, 0.0, math.hypot(u + 0.1, v + 0.12)) * 0.35
        alpha = shine
        c = (1, 1, 1)
        if lit:
            halo = smoothstep(0.2, 0.3, r) * 0.8
            c = mix(c, GOLD, halo / max(halo + shine, 1e-6))
            alpha = max(alpha, halo)
        return (*c, alpha * inside)
    return shade


GEMS = {
    "seq-q": ((0.85, 0.20, 0.10), 3),
    "seq-w": ((0.25, 0.55, 1.00), 4),
    "seq-e": ((0.30, 0.85, 0.30), 5),
    "seq-r": ((0.75, 0.35, 0.95), 6),
}


def gem(colour, sides):
    """A cut gem of a given number of sides in a bronze setting: one look per ability key."""
    size = 32

    def shade(x, y):
        u, v = (x - size / 2) / size, (y - size / 2) / size
        r = math.hypot(u, v)
        a = math.atan2(u, -v)
        sector = math.pi * 2 / sides
        k = math.cos(sector / 2) / math.cos((a % sector) - sector / 2)
        poly = r / (0.34 * k)
        setting = smoothstep(0.47, 0.44, r)
        if setting <= 0:
            return (0, 0, 0, 0)
        c = mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 - (u + v))
        inside = smoothstep(1.03, 0.97, poly)
        facet = 0.6 + 0.5 * math.cos(a - math.radians(315)) * poly
        g = scale(colour, facet)
        g = mix(g, (1, 1, 1), smoothstep(0.12, 0.0, math.hypot(u + 0.1, v + 0.1)) * 0.8)
        c = mix(c, g, inside)
        return (*c, setting)
    return shade, size


# --- Boss bar and compass ---

def boss_background(w, h):
    def shade(x, y):
        d = rounded_box(x, y, w, h, 8)
        cover = smoothstep(0.5, -0.5, d)
        if cover <= 0:
            return (0, 0, 0, 0)
        depth = -d
        if depth < 3:
            c = mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 + 0.4 * (1 - 2 * y / h))
        else:
            c = scale(mix(WOOD_DARK, INK, 0.5), 0.8 + 0.3 * GRAIN.at(x * 0.03, y * 0.3))
        return (*c, cover * 0.92)
    return shade


def boss_bar(w, h):
    def shade(x, y):
        t = y / h
        c = mix((0.95, 0.25, 0.15), (0.35, 0.02, 0.02), t)
        c = mix(c, (1, 0.85, 0.6), smoothstep(0.35, 0.0, t) * 0.5)
        c = scale(c, 0.85 + 0.3 * CLOUD.fbm(x * 0.05, y * 0.2))
        return (*c, 1.0)
    return shade


def compass_dial(size):
    def shade(x, y):
        r, a = polar(x, y, size)
        cover = smoothstep(0.49, 0.47, r)
        if cover <= 0:
            return (0, 0, 0, 0)
        c = scale(mix(WOOD_LIGHT, WOOD_DARK, y / size), 0.85 + 0.3 * GRAIN.at(x * 0.1, y * 0.5))
        c = mix(c, bronze_shade(r, 0.40, 0.49, a), band(r * BADGE / size * size / BADGE, 0.40, 0.49))
        # Tick marks at the eight winds.
        tick = smoothstep(4, 1, abs(((a + 22.5) % 45) - 22.5)) * band(r, 0.30, 0.38)
        c = mix(c, GOLD, tick * 0.8)
        return (*c, cover)
    return shade


def compass_arrow(size):
    """A gold needle pointing up, its far half lit and its tail dark."""
    def shade(x, y):
        u, v = (x - size / 2) / size, (y - size / 2) / size
        half = 0.09 * (1 - abs(v) / 0.38)
        d = abs(u) - half
        cover = smoothstep(0.012, -0.012, d) * (abs(v) < 0.38)
        if cover <= 0:
            return (0, 0, 0, 0)
        if v < 0:
            c = mix(GOLD, (1.0, 0.5, 0.2), smoothstep(0.0, 0.09, -u))
        else:
            c = mix(BRONZE_DARK, INK, 0.4 + (u > 0) * 0.3)
        hub = smoothstep(0.06, 0.045, math.hypot(u, v))
        c = mix(c, BRONZE_LIGHT, hub)
        return (*c, max(cover, hub))
    return shade


# --- Boxes: cutscene captions, dialogs, the notepad ---

def caption_box(w, h):
    def shade(x, y):
        d = rounded_box(x, y, w, h, 12)
        cover = smoothstep(0.5, -0.5, d)
        if cover <= 0:
            return (0, 0, 0, 0)
        depth = -d
        if depth < 3:
            return (*mix(BRONZE_DARK, BRONZE_LIGHT, 0.6 - 0.4 * y / h), cover)
        c = mix((0.08, 0.06, 0.05), INK, y / h)
        return (*scale(c, 0.9 + 0.2 * GRAIN.at(x * 0.02, y * 0.2)), 0.82 * cover)
    return shade


def holder(w, h):
    """The notepad's page: parchment inside a walnut frame."""
    def shade(x, y):
        d = rounded_box(x, y, w, h, 14)
        cover = smoothstep(0.5, -0.5, d)
        if cover <= 0:
            return (0, 0, 0, 0)
        depth = -d
        if depth < 4:
            return (*mix(BRONZE_DARK, BRONZE_LIGHT, 0.5 + 0.4 * (1 - (x / w + y / h))), cover)
        if depth < 16:
            c = scale(mix(WOOD_LIGHT, WOOD_DARK, y / h), 0.8 + 0.3 * GRAIN.at(x * 0.02, y * 0.3))
            return (*c, cover)
        paper = mix((0.30, 0.24, 0.17), (0.20, 0.15, 0.10), CLOUD.fbm(x * 0.01, y * 0.01))
        paper = scale(paper, 1.0 - 0.25 * smoothstep(40, 16, depth))
        return (*paper, cover)
    return shade


def valley(x, y, w, h, dusk):
    """Hills under a sky; dusk darkens it and lights red fires of the lairs."""
    u, v = x / w, y / h
    sky = mix((0.55, 0.65, 0.85), (0.95, 0.80, 0.55), v * 1.4)
    sky = mix(sky, mix((0.25, 0.10, 0.18), (0.75, 0.30, 0.15), v * 1.3), dusk)
    sky = mix(sky, (1, 1, 1), smoothstep(0.55, 0.75, CLOUD.fbm(u * 4, v * 8)) * 0.35 * (1 - dusk * 0.6))
    c = sky
    for i, (base, amp, freq, col) in enumerate(((0.55, 0.08, 3, (0.30, 0.38, 0.45)),
                                                   (0.66, 0.07, 5, (0.22, 0.32, 0.20)),
                                                   (0.78, 0.05, 7, (0.16, 0.24, 0.12)))):
        ridge = base + amp * math.sin(u * freq * 3.1 + i) + 0.03 * CLOUD.fbm(u * 10 + i, i)
        if v > ridge:
            shade_k = 0.8 + 0.3 * GRAIN.at(u * 40, v * 10)
            c = scale(mix(col, (0.08, 0.04, 0.06), dusk * 0.7), shade_k)
            c = scale(c, 1.0 - (v - ridge) * 0.8)
    # Standing stones on the near hill.
    for sx in (0.2, 0.27, 0.33):
        stone = smoothstep(0.012, 0.008, abs(u - sx)) * (0.62 < v < 0.74 + 0.02 * sx)
        c = mix(c, mix((0.55, 0.55, 0.52), (0.25, 0.2, 0.22), dusk), stone)
    if dusk > 0:
        for fx, fy in ((0.62, 0.70), (0.8, 0.76), (0.47, 0.82)):
            glow = smoothstep(0.06, 0.0, math.hypot(u - fx, (v - fy) * 1.5))
            c = mix(c, (1.0, 0.45, 0.1), glow * dusk)
    return c


def travellers(x, y, w, h):
    """Two robed figures on the road at sunrise, one in blue and one in teal."""
    c = valley(x, y, w, h, 0.25)
    u, v = x / w, y / h
    road = smoothstep(0.02, 0.0, abs(u - 0.5 - (v - 0.6) * 0.9) - (v - 0.6) * 0.25) * (v > 0.6)
    c = mix(c, (0.45, 0.38, 0.28), road * 0.8)
    for fx, col in ((0.46, HEROES["p0"]["hood"]), (0.55, HEROES["p1"]["hood"])):
        body = smoothstep(0.005, -0.005, abs(u - fx) - 0.025 * (v - 0.68) / 0.12) * (0.68 < v < 0.82)
        head = smoothstep(0.016, 0.012, math.hypot(u - fx, (v - 0.665) * h / w))
        fig = max(body, head)
        c = mix(c, scale(col, 0.7 + 0.6 * (fx - u) * 10), fig)
        staff = smoothstep(0.003, 0.0, abs(u - fx - 0.035)) * (0.62 < v < 0.82)
        c = mix(c, (0.35, 0.25, 0.15), staff)
        orb = smoothstep(0.012, 0.004, math.hypot(u - fx - 0.035, (v - 0.615) * h / w))
        c = mix(c, GOLD, orb)
    return c


def picture(painter, w, h, dusk=None):
    def shade(x, y):
        c = painter(x, y, w, h) if dusk is None else painter(x, y, w, h, dusk)
        # A soft vignette, like an old painting.
        u, v = x / w - 0.5, y / h - 0.5
        c = scale(c, 1.0 - 0.6 * (u * u + v * v))
        return (*c, 1.0)
    return shade


def main():
    for key, hero in HEROES.items():
        base = "data/GUI/hud/" + key + "-"
        # The frame: three notched rings turning round the window's centre, the outermost ending 1 pixel short
        # of the screen's edge for player 2.
        write(base + "circle1.png", BADGE, BADGE, ring(24, 0.362, 0.386, 0, hero["hood"]))
        write(base + "bg.png", BADGE, BADGE, badge_background(hero))
        for i in range(5):
            write(base + "avatar%d.png" % i, BADGE, BADGE, round_face(portrait(hero, i / 4)))
        write(base + "circle2.png", BADGE, BADGE, ring(7, 0.297, 0.308, 10, hero["eyes"]))
        write(base + "circle3.png", BADGE, BADGE, ring(12, 0.316, 0.326, 5, GOLD))
    # The radial bars turn a half-plane about their centre (src/GUI/CHud.cpp): the hit-point and mana bars
    # from 60 to 240 degrees about (0.55, 0.45), uncovering their half rings from 150 (the bottom) clockwise over
    # the left to 330; the experience bar from 225 down to 85 about the middle, uncovering its arc from 135 (lower
    # right) back over the right to 355.
    write("data/GUI/hud/hp.png", BADGE, BADGE, bar(0.233, 0.267, (0.45, 0.02, 0.02), (0.95, 0.25, 0.18), arc=HP_ARC))
    write("data/GUI/hud/mana.png", BADGE, BADGE, bar(0.197, 0.225, (0.03, 0.10, 0.45), (0.30, 0.60, 1.00), arc=HP_ARC))
    write("data/GUI/hud/mana-flared.png", BADGE, BADGE,
          bar(0.197, 0.225, (0.5, 0.7, 1.0), (0.9, 0.97, 1.0), 0.6, arc=HP_ARC))
    write("data/GUI/hud/xp.png", BADGE, BADGE,
          bar(0.334, 0.354, (0.55, 0.40, 0.10), GOLD, arc=XP_ARC, centre=FRAME_CENTRE))
    write("data/GUI/hud/fg.png", BADGE, BADGE, round_face(glass(False)))
    write("data/GUI/hud/fg-flared.png", BADGE, BADGE, round_face(glass(True)))
    for name, (colour, sides) in GEMS.items():
        shader, size = gem(colour, sides)
        write("data/GUI/hud/" + name + ".png", size, size, shader)
    write("data/GUI/boss-hud/bg.png", 512, 32, boss_background(512, 32))
    write("data/GUI/boss-hud/bar.png", 256, 16, boss_bar(256, 16))
    write("data/GUI/compass-bg.png", 64, 64, compass_dial(64))
    write("data/GUI/compass-arrow.png", 64, 64, compass_arrow(64))
    write("data/cutscene/bg.png", 256, 96, caption_box(256, 96))
    write("data/GUI/abilities-holder.png", 350, 300, holder(350, 300))
    write("data/cutscene/opening-1.png", 400, 300, picture(valley, 400, 300, 0.0))
    write("data/cutscene/opening-2.png", 400, 300, picture(valley, 400, 300, 1.0))
    write("data/cutscene/opening-3.png", 400, 300, picture(travellers, 400, 300))


if __name__ == "__main__":
    main()
