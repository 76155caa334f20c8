#!/usr/bin/env python3
"""Composes the game's sound effects and main-menu music and writes data/sounds/sounds-desc.xml and the
main-menu playlist.

Everything here is synthesised from sine, triangle and noise voices with simple envelopes, in one soft, warm
style: short mono effects (positional sounds must be mono) and three calm menu pieces in A minor / C major
that share tempo and timbre, so the playlist's cross-fades blend. A fixed random seed keeps the output stable.

Run from the repository root:  python3 tools/make-audio.py   (--effects-only skips the music, which takes long)
Needs only the standard library and oggenc (vorbis-tools) for the OGG files.
"""

import math
import os
import random
import struct
import sys
import subprocess
import tempfile
import wave

RATE = 22050
SOUND_DIR = "data/sounds"
MUSIC_DIR = "data/music"
DESC_FILE = os.path.join(SOUND_DIR, "sounds-desc.xml")
PLAYLIST_FILE = os.path.join(MUSIC_DIR, "main-menu.xml")
# oggenc quality: low for music (soft pads compress well), a little higher for the short effects.
MUSIC_QUALITY = "0"
EFFECT_QUALITY = "2"

TAU = 2.0 * math.pi


def freq(note):
    """MIDI note number to Hz."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def triangle(phase):
    p = (phase / TAU) % 1.0
    return 4.0 * abs(p - 0.5) - 1.0


def adsr(t, length, attack, release):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def render(buffer, start, length, fn):
    """Adds fn(t) for t in [0, length) seconds into buffer from start seconds."""
    first = int(start * RATE)
    count = int(length * RATE)
    for i in range(count):
        j = first + i
        if j >= len(buffer):
            break
        buffer[j] += fn(i / RATE)


def normalise(buffer, peak=0.8):
    top = max(1e-9, max(abs(s) for s in buffer))
    scale = peak / top
    return [s * scale for s in buffer]


def write_ogg(path, samples, quality):
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        name = tmp.name
    try:
        with wave.open(name, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))
        subprocess.run(["oggenc", "-Q", "-q", quality, "--serial", "1", "-o", path, name], check=True)
    finally:
        os.remove(name)


# ---------------------------------------------------------------- effects


def effect_click():
    buf = [0.0] * int(0.08 * RATE)
    render(buf, 0, 0.08, lambda t: math.sin(TAU * 1200 * t) * math.exp(-t * 70) + 0.4 * math.sin(TAU * 2400 * t) * math.exp(-t * 120))
    return buf


def effect_fire():
    rng = random.Random(3)
    buf = [0.0] * int(0.7 * RATE)
    low = 0.0

    def whoosh(t):
        nonlocal low
        low += 0.08 * (rng.uniform(-1, 1) - low)
        body = math.sin(TAU * (180 - 90 * t) * t)
        return (0.9 * low * 6 + 0.3 * body) * adsr(t, 0.7, 0.05, 0.5)

    render(buf, 0, 0.7, whoosh)
    return buf


def effect_spark():
    rng = random.Random(5)
    buf = [0.0] * int(0.45 * RATE)
    for k in range(7):
        start = k * 0.05 + rng.uniform(0, 0.02)
        pitch = rng.uniform(1800, 3200)
        render(buf, start, 0.12, lambda t, p=pitch: (math.sin(TAU * p * t) + rng.uniform(-0.5, 0.5)) * math.exp(-t * 40))
    return buf


def effect_level_up():
    buf = [0.0] * int(1.1 * RATE)
    for k, note in enumerate([72, 76, 79, 84]):
        f = freq(note)
        render(buf, k * 0.11, 0.7, lambda t, f=f: (math.sin(TAU * f * t) + 0.3 * math.sin(TAU * 2 * f * t)) * math.exp(-t * 5))
    return buf


def effect_death():
    buf = [0.0] * int(0.9 * RATE)
    render(buf, 0, 0.9, lambda t: triangle(TAU * (220 * (1 - 0.6 * t)) * t) * adsr(t, 0.9, 0.02, 0.6) * 0.8)
    return buf


def effect_spawn():
    buf = [0.0] * int(0.6 * RATE)
    render(buf, 0, 0.6, lambda t: math.sin(TAU * (300 + 500 * t) * t) * math.sin(math.pi * t / 0.6) ** 2)
    return buf


def effect_damaged():
    """A creature hit: a dull thump with a short, falling grunt over it."""
    rng = random.Random(23)
    buf = [0.0] * int(0.32 * RATE)
    low = 0.0

    def hit(t):
        nonlocal low
        low += 0.08 * (rng.uniform(-1, 1) - low)
        thump = math.sin(TAU * (140 - 90 * t) * t) * math.exp(-t * 22)
        grunt = triangle(TAU * (260 - 260 * t) * t) * adsr(t, 0.32, 0.01, 0.22) * 0.45
        return thump + grunt + 2.5 * low * math.exp(-t * 30)

    render(buf, 0, 0.32, hit)
    return buf


def effect_gui_click():
    """The interface's click: a short wooden knock with a bright tick on top, softer than the world's sounds."""
    rng = random.Random(9)
    buf = [0.0] * int(0.09 * RATE)
    low = 0.0

    def knock(t):
        nonlocal low
        low += 0.3 * (rng.uniform(-1, 1) - low)
        body = math.sin(TAU * 520 * t) * math.exp(-t * 60) + 0.5 * math.sin(TAU * 780 * t) * math.exp(-t * 90)
        tick = 0.35 * math.sin(TAU * 3100 * t) * math.exp(-t * 400)
        return body + tick + 0.5 * low * math.exp(-t * 150)

    render(buf, 0, 0.09, knock)
    return buf


def effect_key():
    buf = [0.0] * int(0.12 * RATE)
    render(buf, 0, 0.12, lambda t: (math.sin(TAU * 880 * t) + 0.5 * math.sin(TAU * 1320 * t)) * math.exp(-t * 35))
    return buf


# (file name, generator, groups)
EFFECTS = [
    ("click.ogg", effect_click, "interface"),
    ("key.ogg", effect_key, "interface"),
    ("GUI_klik.ogg", effect_gui_click, "interface"),
    ("fire.ogg", effect_fire, "spells"),
    ("spark.ogg", effect_spark, "spells"),
    ("level-up.ogg", effect_level_up, "player"),
    ("death.ogg", effect_death, "deaths"),
    ("spawn.ogg", effect_spawn, "world"),
    ("damaged.ogg", effect_damaged, "world"),
]

GROUPS = [("interface", 3), ("spells", 8), ("player", 2), ("deaths", 4), ("world", 4)]


# ---------------------------------------------------------------- music

BEAT = 60.0 / 72.0  # one tempo for every piece, so that cross-fades do not clash


def pad(buffer, start, length, notes, level):
    for note in notes:
        f = freq(note)
        render(buffer, start, length,
               lambda t, f=f: level * (0.7 * math.sin(TAU * f * t) + 0.3 * triangle(TAU * f * 1.003 * t))
               * adsr(t, length, 0.6, 1.0))


def pluck(buffer, start, note, level, length=1.2):
    f = freq(note)
    render(buffer, start, length,
           lambda t: level * (math.sin(TAU * f * t) + 0.25 * math.sin(TAU * 3 * f * t) * math.exp(-t * 8))
           * math.exp(-t * 3.5) * min(1.0, t * 200))


def bass(buffer, start, note, length, level):
    f = freq(note)
    render(buffer, start, length, lambda t: level * math.sin(TAU * f * t) * adsr(t, length, 0.05, 0.4))


def piece(chords, melody_seed, arpeggio):
    """Four beats per chord: a pad, a bass note, an arpeggio and a sparse melody over the chord's tones."""
    rng = random.Random(melody_seed)
    bar = 4 * BEAT
    length = bar * len(chords) + 2.0
    buf = [0.0] * int(length * RATE)
    for i, chord in enumerate(chords):
        start = i * bar
        pad(buf, start, bar + 0.8, [n + 12 for n in chord], 0.06)
        bass(buf, start, chord[0] - 12, bar, 0.18)
        for k, step in enumerate(arpeggio):
            pluck(buf, start + k * BEAT / 2, chord[step % 3] + 12 * (step // 3) + 12, 0.09)
        for beat in range(4):
            if rng.random() < 0.55:
                note = rng.choice(chord) + 24 + rng.choice([0, 0, 2, -1])
                pluck(buf, start + beat * BEAT + rng.choice([0, BEAT / 2]), note, 0.12, 1.6)
    return normalise(buf, 0.7)


AM, F, C, G, DM, EM = [57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62], [50, 53, 57], [52, 55, 59]

PIECES = [
    ("menu-dawn.ogg", [AM, F, C, G, AM, F, G, EM], 11, [0, 1, 2, 3, 2, 1, 0, 1]),
    ("menu-hearth.ogg", [C, AM, DM, G, C, EM, F, G], 23, [0, 2, 1, 3, 0, 2, 1, 2]),
    ("menu-ember.ogg", [DM, AM, F, C, DM, G, AM, AM], 37, [0, 1, 2, 1, 3, 1, 2, 1]),
]


def main():
    os.makedirs(SOUND_DIR, exist_ok=True)
    os.makedirs(MUSIC_DIR, exist_ok=True)

    for name, make, _ in EFFECTS:
        write_ogg(os.path.join(SOUND_DIR, name), normalise(make(), 0.8), EFFECT_QUALITY)

    with open(DESC_FILE, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write("<!-- Generated by tools/make-audio.py: every sound the game may play, and how many of each group"
                  " play at once. -->\n")
        out.write('<root type="sounds">\n')
        for group, limit in GROUPS:
            out.write(f'\t<group name="{group}" playedSoundsLimit="{limit}"/>\n')
        for name, _, groups in EFFECTS:
            out.write(f'\t<sound path="{SOUND_DIR}/{name}" groups="{groups}"/>\n')
        out.write("</root>\n")

    if "--effects-only" in sys.argv:
        return
    for name, chords, seed, arpeggio in PIECES:
        write_ogg(os.path.join(MUSIC_DIR, name), piece(chords, seed, arpeggio), MUSIC_QUALITY)

    with open(PLAYLIST_FILE, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write("<!-- Generated by tools/make-audio.py: the main menu's music, in random order. -->\n")
        out.write('<root type="playlist" random="true">\n')
        for name, _, _, _ in PIECES:
            out.write(f'\t<song name="{MUSIC_DIR}/{name}"/>\n')
        out.write("</root>\n")


if __name__ == "__main__":
    main()
