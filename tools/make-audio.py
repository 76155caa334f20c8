#!/usr/bin/env python3
"""Composes the game's sound effects and music and writes data/sounds/sounds-desc.xml and the playlists of
data/music.

Everything here is synthesised from sine, triangle and noise voices with simple envelopes, in one soft, warm
style: short mono effects (positional sounds must be mono), three calm menu pieces in A minor / C major, and the
songs of the maps and the boss fights, which share the menu's tempo, timbres and keys so that every cross-fade
blends. Fixed random seeds keep the output stable: running the script again writes the same files.

Run from the repository root:  python3 tools/make-audio.py   (--effects-only skips the music, which takes long)
Needs only the standard library and oggenc (vorbis-tools) for the OGG files.
"""

import math
import multiprocessing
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


# ---------------------------------------------------------------- map and boss music
#
# The maps' and the boss's songs share the menu's tempo, voices and keys (C major, A minor and their neighbours), so
# that any two of them cross-fade without a clash. Each song is a whole number of bars rendered as a loop: what
# rings past the loop's end (release tails, echoes) is folded back onto its start, and the file carries 3 more
# seconds, the natural ring-out without new notes. The music player hands over 3 seconds before a song's end, so a
# one-song playlist restarts exactly at the loop point (the folded tails carry on seamlessly), and in a two-song
# playlist the old song fades out over its ring-out while the next one fades in.

BAR = 4 * BEAT
HANDOVER = 3.0  # seconds: the music player's cross-fade, and how long before the end it switches
RING = 10.0  # seconds rendered past the loop's end; everything has died away by then

# More triads beside the menu's, root first; voicings put them where each voice wants them.
BB, GMIN, A_MAJ, B_MAJ, E_MAJ = [58, 62, 65], [55, 58, 62], [57, 61, 64], [59, 63, 66], [52, 56, 59]


def voicing(chord, low):
    """The chord's tones placed in the octave starting at low, lowest first."""
    return sorted(low + (n - low) % 12 for n in chord)


def bass_note(chord):
    return 36 + chord[0] % 12


def scale_notes(pitch_classes, low, high):
    return [n for n in range(low, high + 1) if n % 12 in pitch_classes]


# Voices: each makes the samples of one note at unit level (frequency in Hz, held length in seconds).


def v_pad(f, length):
    total = length + 1.0
    return [(0.7 * math.sin(TAU * f * t) + 0.3 * triangle(TAU * f * 1.003 * t)) * adsr(t, total, 0.6, 1.0)
            for t in (i / RATE for i in range(int(total * RATE)))]


def v_pluck(f, length):
    """The menu's pluck; length is how long it may ring."""
    return [(math.sin(TAU * f * t) + 0.25 * math.sin(TAU * 3 * f * t) * math.exp(-t * 8)) * math.exp(-t * 3.5)
            * min(1.0, t * 200) for t in (i / RATE for i in range(int(length * RATE)))]


def v_bass(f, length):
    total = length + 0.1
    return [math.sin(TAU * f * t) * adsr(t, total, 0.05, 0.4) for t in (i / RATE for i in range(int(total * RATE)))]


def v_pulse(f, length):
    """A short, firm bass for driving lines: sine with a little triangle bite."""
    total = length + 0.08
    return [(0.75 * math.sin(TAU * f * t) + 0.25 * triangle(TAU * f * t)) * adsr(t, total, 0.01, 0.12)
            * (0.6 + 0.4 * math.exp(-t * 6)) for t in (i / RATE for i in range(int(total * RATE)))]


def _blown(f, length, harmonics, attack, release, vibrato):
    """A held, breathed note: a few harmonics on a phase that wavers gently once the note has settled."""
    total = length + release
    out = []
    phase = 0.0
    for i in range(int(total * RATE)):
        t = i / RATE
        depth = vibrato * min(1.0, max(0.0, (t - 0.3) / 0.5))
        phase += TAU * f * (1.0 + depth * math.sin(TAU * 5.0 * t)) / RATE
        tone = sum(level * math.sin(k * phase) for k, level in harmonics)
        if t < attack:
            env = math.sin(0.5 * math.pi * t / attack)
        elif t < length:
            env = 1.0 - 0.15 * min(1.0, (t - attack) / 2.0)
        else:
            env = (1.0 - 0.15 * min(1.0, (length - attack) / 2.0)) * max(0.0, 1.0 - (t - length) / release)
        out.append(tone * env)
    return out


def v_flute(f, length):
    return _blown(f, length, [(1, 1.0), (2, 0.12), (3, 0.05)], 0.08, 0.25, 0.005)


def v_reed(f, length):
    """A woody reed: odd harmonics, like a low clarinet."""
    return _blown(f, length, [(1, 1.0), (3, 0.4), (5, 0.18), (7, 0.07)], 0.05, 0.2, 0.004)


def v_kick(f, length):
    out = []
    phase = 0.0
    for i in range(int(0.45 * RATE)):
        t = i / RATE
        phase += TAU * (45 + 75 * math.exp(-t * 25)) / RATE
        out.append(math.sin(phase) * math.exp(-t * 9) * min(1.0, t * 400))
    return out


def v_snare(f, length):
    rng = random.Random(41)
    out = []
    low = 0.0
    for i in range(int(0.25 * RATE)):
        t = i / RATE
        noise = rng.uniform(-1, 1)
        low += 0.3 * (noise - low)
        out.append(((noise - low) * 0.9 + 0.5 * math.sin(TAU * 190 * t) * math.exp(-t * 10)) * math.exp(-t * 18))
    return out


def v_hat(f, length):
    rng = random.Random(43)
    out = []
    last = 0.0
    for i in range(int(0.08 * RATE)):
        noise = rng.uniform(-1, 1)
        out.append((noise - last) * 0.5 * math.exp(-i / RATE * 60))
        last = noise
    return out


def v_tom(f, length):
    out = []
    phase = 0.0
    for i in range(int(0.5 * RATE)):
        t = i / RATE
        phase += TAU * f * (1.0 + 0.5 * math.exp(-t * 20)) / RATE
        out.append(math.sin(phase) * math.exp(-t * 7) * min(1.0, t * 400))
    return out


def v_drip(f, length):
    """A water drop in a cave: a short sine whose pitch leaps up."""
    out = []
    phase = 0.0
    for i in range(int(0.3 * RATE)):
        t = i / RATE
        phase += TAU * f * (1.0 + 0.7 * (1.0 - math.exp(-t * 40))) / RATE
        out.append(math.sin(phase) * math.exp(-t * 16) * min(1.0, t * 300))
    return out


VOICES = {"pad": v_pad, "pluck": v_pluck, "bass": v_bass, "pulse": v_pulse, "flute": v_flute, "reed": v_reed,
          "kick": v_kick, "snare": v_snare, "hat": v_hat, "tom": v_tom, "drip": v_drip}


class Song:
    """A loop of whole bars being written: notes are placed by beat and mixed into a buffer long enough for
    everything that rings past the loop's end."""

    def __init__(self, bars):
        self.bars = bars
        self.loop = int(round(bars * BAR * RATE))
        self.buf = [0.0] * (self.loop + int(RING * RATE))
        self.cache = {}

    def note(self, kind, beat, note, beats, level):
        """Adds one note of the voice at the beat (from the song's start), held for beats."""
        key = (kind, note, round(beats, 4))
        samples = self.cache.get(key)
        if samples is None:
            samples = VOICES[kind](freq(note), beats * BEAT)
            self.cache[key] = samples
        first = int(round(beat * BEAT * RATE))
        end = min(len(self.buf), first + len(samples))
        if end > first:
            self.buf[first:end] = [a + level * b for a, b in zip(self.buf[first:end], samples)]

    def echo(self, delay, feedback, damping):
        """A dark feedback echo over everything written so far: each repeat is softer and duller."""
        d = int(round(delay * BEAT * RATE))
        low = 0.0
        buf = self.buf
        for i in range(d, len(buf)):
            low += damping * (buf[i - d] - low)
            buf[i] += feedback * low

    def finish(self, loudness=-14.0):
        """The file's samples: the loop with its ring folded onto its start, then the ring-out, at the loudness."""
        out = self.buf[:self.loop]
        ring = self.buf[self.loop:]
        for i, s in enumerate(ring):
            out[i % self.loop] += s
        tail = ring[:int(HANDOVER * RATE)]
        fade = int(0.3 * RATE)
        for i in range(fade):
            tail[len(tail) - 1 - i] *= i / fade
        return level(out + tail, loudness)


def level(samples, loudness):
    """Scales the song to the loudness (RMS in dB, the menu pieces sit near -14) and rounds off the few peaks
    above 0.55 softly (never past 0.8), so that drums do not make a song quieter than its neighbours."""
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    scale = 10.0 ** (loudness / 20.0) / max(rms, 1e-9)
    out = []
    for s in samples:
        y = s * scale
        if abs(y) > 0.55:
            y = math.copysign(0.55 + 0.25 * math.tanh((abs(y) - 0.55) / 0.25), y)
        out.append(y)
    return out


def melody(rng, chords, pitch_classes, low, high, rhythms, start):
    """A phrase over the chords, one bar each: strong beats land on chord tones, weak ones step through the scale,
    and the phrase ends on the last chord's root. Returns (beat from the phrase's start, note, beats)."""
    notes = []
    previous = start
    scale = scale_notes(pitch_classes, low, high)
    for bar, chord in enumerate(chords):
        chord_classes = {c % 12 for c in chord}
        tones = [n for n in scale if n % 12 in chord_classes]
        # Passing notes: the scale less what rubs a semitone against the chord.
        passing = [n for n in scale if n % 12 in chord_classes
                   or all((n - c) % 12 not in (1, 11) for c in chord_classes)]
        pattern = rng.choice(rhythms) if bar < len(chords) - 1 else [(0, 2), (2, 2)]
        for k, (beat, beats) in enumerate(pattern):
            last = bar == len(chords) - 1 and k == len(pattern) - 1
            if last:
                pool = [n for n in tones if n % 12 == chord[0] % 12]
            elif beat in (0, 2) or beats >= 2:
                pool = tones
            else:
                pool = passing
            # A step or a small leap, turned back towards the middle near the range's edges; the same note again
            # only when nothing else fits.
            step = rng.choice([-3, -2, -1, -1, 1, 1, 2, 3])
            if previous > high - 4:
                step = -abs(step)
            elif previous < low + 4:
                step = abs(step)
            target = previous + step
            note = min(pool, key=lambda n: (abs(n - target) + (2 if n == previous else 0), rng.random()))
            notes.append((bar * 4 + beat, note, beats))
            previous = note
    return notes


def play_melody(song, notes, bar, kind, level, transpose=0, ring=None):
    """Plays the phrase from the bar on; ring (in beats) replaces each note's length, for plucks."""
    for beat, note, beats in notes:
        song.note(kind, bar * 4 + beat, note + transpose, ring if ring is not None else beats, level)


def harmony(song, chords, bar, pad_low=60, pad=0.05, bass=0.17, bass_beats=(0,), fifth=False):
    """Pads and bass under the chords, one bar each, from the given bar on: a bass note on each of bass_beats,
    held to the next (with its fifth for a drone)."""
    for i, chord in enumerate(chords):
        at = (bar + i) * 4
        for n in voicing(chord, pad_low):
            song.note("pad", at, n, 4.6, pad)
        for b, until in zip(bass_beats, list(bass_beats[1:]) + [4]):
            length = until - b
            song.note("bass", at + b, bass_note(chord), length, bass)
            if fifth:
                song.note("bass", at + b, bass_note(chord) + 7, length, bass * 0.5)


def arpeggio(song, chords, bar, pattern, per_beat, low, level, kind="pluck", ring=1.2):
    """The chord's tones (and their octave) in the pattern, per_beat notes to a beat, repeating through the bar;
    each pluck rings for ring beats."""
    for i, chord in enumerate(chords):
        tones = voicing(chord, low)
        tones = tones + [n + 12 for n in tones]
        for k in range(4 * per_beat):
            step = pattern[k % len(pattern)]
            if step is not None:
                song.note(kind, (bar + i) * 4 + k / per_beat, tones[step], ring, level)


MAJOR_C = {0, 2, 4, 5, 7, 9, 11}
MAJOR_F = {5, 7, 9, 10, 0, 2, 4}
MINOR_D = {2, 4, 5, 7, 9, 10, 0, 1}  # with the leading note
MINOR_E = {4, 6, 7, 9, 11, 0, 2}
MINOR_A = {9, 11, 0, 2, 4, 5, 7, 8}  # with the leading note

CALM = [[(0, 2), (2, 1), (3, 1)], [(0, 1), (1, 1), (2, 2)], [(0, 1.5), (1.5, 0.5), (2, 2)], [(0, 3), (3, 1)],
        [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)]]
LILT = [[(0, 2 / 3), (2 / 3, 1 / 3), (1, 1), (2, 2 / 3), (2 + 2 / 3, 1 / 3), (3, 1)],
        [(0, 2), (2, 2 / 3), (2 + 2 / 3, 1 / 3), (3, 1)], [(0, 1), (1, 2 / 3), (1 + 2 / 3, 1 / 3), (2, 2)],
        [(0, 3), (3, 2 / 3), (3 + 2 / 3, 1 / 3)]]
WOODY = [[(0, 1.5), (1.5, 0.5), (2, 2)], [(0, 1), (1, 1), (2, 1), (3, 1)], [(0, 3), (3, 0.5), (3.5, 0.5)],
         [(0, 2), (2, 1.5), (3.5, 0.5)]]
SPARSE = [[(0, 3)], [(1, 2)], [], [(0, 1), (1.5, 2.5)], [(2, 2)], []]
DRIVING = [[(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)], [(0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)],
           [(0, 0.75), (0.75, 0.75), (1.5, 0.5), (2, 2)], [(0, 1), (1, 1), (2, 0.5), (2.5, 0.5), (3, 0.5), (3.5, 0.5)]]


def song_tutorial():
    """Calm and bright: C major, a running arpeggio, a simple tune on the pluck and then the flute."""
    rng = random.Random(101)
    a = [C, G, AM, F, C, F, G, C]
    b = [F, G, EM, AM, F, DM, G, G]
    song = Song(24)
    tune = melody(rng, a, MAJOR_C, 67, 84, CALM, 76)
    answer = melody(rng, b, MAJOR_C, 67, 84, CALM, tune[-1][1])
    for bar, chords in ((0, a), (8, a), (16, b)):
        harmony(song, chords, bar, pad_low=60, bass_beats=(0, 2))
        arpeggio(song, chords, bar, [0, 1, 2, 3, 2, 1, 3, 4], 2, 60, 0.075)
    play_melody(song, tune, 0, "pluck", 0.12, ring=1.6)
    play_melody(song, tune, 8, "flute", 0.10)
    play_melody(song, tune, 8, "pluck", 0.05, transpose=12, ring=1.2)
    play_melody(song, answer, 16, "flute", 0.10)
    return song.finish()


def song_meadows_larks():
    """Pastoral: F major over a drone of open fifths, lilting triplets and a flute."""
    rng = random.Random(202)
    a = [F, C, DM, BB, F, BB, C, F]
    b = [BB, F, GMIN, C, DM, BB, C, C]
    song = Song(24)
    tune = melody(rng, a, MAJOR_F, 65, 84, LILT, 72)
    answer = melody(rng, b, MAJOR_F, 65, 84, LILT, tune[-1][1])
    for bar, chords in ((0, a), (8, b), (16, a)):
        harmony(song, chords, bar, pad_low=57, pad=0.045, bass=0.15, bass_beats=(0,), fifth=True)
        arpeggio(song, chords, bar, [0, 1, 2, 3, 2, 1], 3, 60, 0.06)
    play_melody(song, tune, 0, "flute", 0.11)
    play_melody(song, answer, 8, "flute", 0.11)
    play_melody(song, answer, 8, "pluck", 0.05, transpose=-12, ring=1.2)
    play_melody(song, tune, 16, "pluck", 0.10, ring=1.6)
    play_melody(song, tune, 16, "flute", 0.07, transpose=12)
    return song.finish()


def song_meadows_shepherd():
    """Pastoral: C major, a shepherd's slower tune over a drone and plucked quarter notes."""
    rng = random.Random(303)
    a = [C, F, C, G, AM, F, G, C]
    b = [F, C, DM, G, EM, AM, F, G]
    song = Song(24)
    tune = melody(rng, a, MAJOR_C, 64, 81, CALM[:4], 72)
    answer = melody(rng, b, MAJOR_C, 64, 81, CALM[:4], tune[-1][1])
    for bar, chords in ((0, a), (8, a), (16, b)):
        harmony(song, chords, bar, pad_low=55, pad=0.05, bass=0.15, bass_beats=(0,), fifth=True)
        arpeggio(song, chords, bar, [0, 2, 1, 2], 1, 64, 0.08, ring=1.6)
    play_melody(song, tune, 8, "flute", 0.11)
    play_melody(song, answer, 16, "flute", 0.11)
    play_melody(song, answer, 16, "pluck", 0.06, transpose=12, ring=1.2)
    return song.finish()


def song_forest():
    """Darker: D minor, low pads, a reed's tune and a second reed holding the chords' thirds."""
    rng = random.Random(404)
    a = [DM, BB, C, AM, DM, GMIN, BB, A_MAJ]
    b = [GMIN, DM, C, F, BB, GMIN, A_MAJ, A_MAJ]
    song = Song(24)
    tune = melody(rng, a, MINOR_D, 62, 79, WOODY, 69)
    answer = melody(rng, b, MINOR_D, 62, 79, WOODY, tune[-1][1])
    for bar, chords in ((0, a), (8, b), (16, a)):
        harmony(song, chords, bar, pad_low=50, pad=0.055, bass=0.17, bass_beats=(0, 2))
        arpeggio(song, chords, bar, [0, None, 2, None, 1, None, 2, 3], 2, 50, 0.06, ring=1.4)
    play_melody(song, tune, 0, "reed", 0.10)
    play_melody(song, answer, 8, "reed", 0.10)
    for i, chord in enumerate(b):
        song.note("reed", (8 + i) * 4, voicing(chord, 55)[1], 3.8, 0.045)
    play_melody(song, tune, 16, "flute", 0.09)
    for i, chord in enumerate(a):
        song.note("reed", (16 + i) * 4, voicing(chord, 55)[1], 3.8, 0.045)
    return song.finish()


def song_caves():
    """Sparse and echoing: E minor, a chord every two bars, lone plucks and drops of water in a dark echo."""
    rng = random.Random(505)
    chords = [EM, EM, C, C, AM, AM, B_MAJ, B_MAJ, EM, EM, AM, AM, C, C, B_MAJ, B_MAJ,
              EM, EM, C, C, AM, AM, B_MAJ, B_MAJ]
    song = Song(24)
    for i in range(0, len(chords), 2):
        chord = chords[i]
        for n in voicing(chord, 52):
            song.note("pad", i * 4, n, 8.4, 0.045)
        song.note("bass", i * 4, bass_note(chord), 7.5, 0.16)
    tune = melody(rng, chords, MINOR_E, 64, 83, SPARSE, 71)
    play_melody(song, tune, 0, "pluck", 0.11, ring=1.6)
    for i, chord in enumerate(chords):
        if i % 4 == 3:
            song.note("reed", i * 4 + 1, voicing(chord, 57)[0], 2.5, 0.035)
    beat = 1.3
    while beat < 24 * 4 - 1:
        song.note("drip", beat, rng.choice([86, 88, 91, 93, 95]), 0.3, 0.05)
        beat += rng.choice([2.25, 3.5, 4.75, 5.5, 6.25])
    song.echo(0.75, 0.5, 0.35)
    return song.finish(-15.0)


def song_boss():
    """Driving and percussive: A minor with the raised seventh, a pulsing bass in eighths, running sixteenths,
    drums on every beat and a reed's fierce tune."""
    rng = random.Random(606)
    a = [AM, AM, F, G, AM, AM, F, E_MAJ]
    b = [DM, DM, AM, AM, F, G, E_MAJ, E_MAJ]
    song = Song(24)
    tune = melody(rng, a, MINOR_A, 64, 81, DRIVING, 76)
    answer = melody(rng, b, MINOR_A, 64, 81, DRIVING, tune[-1][1])
    kicks, snares = (0, 3, 8, 10), (4, 12)
    for bar, chords in ((0, a), (8, b), (16, a)):
        for i, chord in enumerate(chords):
            at = (bar + i) * 4
            for n in voicing(chord, 57):
                song.note("pad", at, n, 4.6, 0.04)
            for k, step in enumerate([0, 0, 12, 0, 7, 0, 12, 7]):
                song.note("pulse", at + k / 2, bass_note(chord) + step, 0.4, 0.2)
            for slot in range(16):
                if slot in kicks:
                    song.note("kick", at + slot / 4, 36, 0.5, 0.5)
                if slot in snares:
                    song.note("snare", at + slot / 4, 60, 0.3, 0.28)
                song.note("hat", at + slot / 4, 60, 0.1, 0.07 if slot % 2 == 0 else 0.035)
            if i == len(chords) - 1:
                for k, n in enumerate([50, 47, 43, 40]):
                    song.note("tom", at + 3 + k / 4, n, 0.5, 0.3)
        if chords is a:
            arpeggio(song, chords, bar, [0, 1, 2, 3, 4, 3, 2, 1], 4, 64, 0.045, ring=0.5)
    play_melody(song, tune, 0, "reed", 0.11)
    play_melody(song, answer, 8, "reed", 0.11)
    play_melody(song, answer, 8, "pluck", 0.05, transpose=12, ring=0.8)
    play_melody(song, tune, 16, "reed", 0.10, transpose=12)
    play_melody(song, tune, 16, "reed", 0.06)
    return song.finish(-13.0)


SONGS = [
    ("tutorial-morning.ogg", song_tutorial),
    ("meadows-larks.ogg", song_meadows_larks),
    ("meadows-shepherd.ogg", song_meadows_shepherd),
    ("forest-shade.ogg", song_forest),
    ("caves-deep.ogg", song_caves),
    ("boss-war-drums.ogg", song_boss),
]

# (playlist file, comment, random order, songs)
PLAYLISTS = [
    ("main-menu.xml", "the main menu's music, in random order", True, [name for name, _, _, _ in PIECES]),
    ("tutorial.xml", "the tutorial's map: calm and bright", False, ["tutorial-morning.ogg"]),
    ("meadows.xml", "the meadows: pastoral, two songs in turn", False, ["meadows-larks.ogg", "meadows-shepherd.ogg"]),
    ("forest.xml", "the forest: darker, with woodwinds", False, ["forest-shade.ogg"]),
    ("caves.xml", "the caves: sparse and echoing", False, ["caves-deep.ogg"]),
    ("boss.xml", "every boss fight: driving drums", False, ["boss-war-drums.ogg"]),
    ("boss-goblin-chief.xml", "the goblin chief's fight: the boss song", False, ["boss-war-drums.ogg"]),
]


def make_song(job):
    """Renders and writes one song (run in a worker process)."""
    name, make = job
    write_ogg(os.path.join(MUSIC_DIR, name), make(), MUSIC_QUALITY)
    return name


def make_piece(job):
    name, chords, seed, arpeggio_steps = job
    write_ogg(os.path.join(MUSIC_DIR, name), piece(chords, seed, arpeggio_steps), MUSIC_QUALITY)
    return name


def write_playlist(name, comment, random_order, songs):
    with open(os.path.join(MUSIC_DIR, name), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write(f"<!-- Generated by tools/make-audio.py: {comment}. -->\n")
        out.write(f'<root type="playlist" random="{"true" if random_order else "false"}">\n')
        for song in songs:
            out.write(f'\t<song name="{MUSIC_DIR}/{song}"/>\n')
        out.write("</root>\n")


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
    # Every song is seeded on its own, so rendering them side by side changes nothing in the files.
    with multiprocessing.Pool(3) as pool:
        pool.map(make_piece, PIECES)
        pool.map(make_song, SONGS)
    for name, comment, random_order, songs in PLAYLISTS:
        write_playlist(name, comment, random_order, songs)

if __name__ == "__main__":
    main()
