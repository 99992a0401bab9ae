#!/usr/bin/env python3
"""Make Trudgemoor's music and sound effects.

Writes res/audio/music/level1.wav (a seamless loop) and one file in
res/audio/sounds for each sound the game names (the events' table in
src/feedback/WorldEvents.hpp, and the hum in src/assets/ResourceNames.hpp),
all mono 16-bit at 22,050 Hz; hum.wav is a seamless loop too. Then it writes
the table of sounds in art/README.md from each maker's description below.
Python's standard library only; every random source has a fixed seed, so
the same files come out each time:

    python3 tools/make-audio.py

The loop is made seamless by building every layer as a periodic signal:
drones and slow swells use frequencies with a whole number of cycles in the
loop; notes that ring past the end are folded back onto its start; noise and
the reverb are run over the loop twice and only the second, settled pass is
kept.
"""
import math
import os
import random
import re
import struct
import wave
from array import array

RATE = 22050
TAU = 2 * math.pi
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------- helpers


def write_wav(path, samples, peak=0.85):
    """Scale `samples` so the loudest is `peak` of full scale; write 16-bit mono."""
    top = max(abs(s) for s in samples) or 1.0
    k = peak * 32767 / top
    data = array("h", (int(round(s * k)) for s in samples))
    if data.itemsize != 2:
        raise SystemExit("array('h') is not 16-bit here")
    if struct.pack("=h", 1) != struct.pack("<h", 1):
        data.byteswap()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
    print(os.path.relpath(path, ROOT), f"{len(data) / RATE:.2f} s")


def note_hz(name):
    """'A4' -> 440.0; sharps as 'F#4', flats as 'Bb3'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        n, rest = n + 1, rest[1:]
    elif rest[0] == "b":
        n, rest = n - 1, rest[1:]
    return 440.0 * 2 ** ((n + 12 * (int(rest) - 4)) / 12)


def lowpass(samples, cutoff, state=0.0):
    """One-pole low-pass filter."""
    a = 1 - math.exp(-TAU * cutoff / RATE)
    out = array("d", bytes(8 * len(samples)))
    y = state
    for i, x in enumerate(samples):
        y += a * (x - y)
        out[i] = y
    return out


def envelope(n, attack, release):
    """Linear attack then exponential-ish fall to exactly zero at the end."""
    a = max(1, int(attack * RATE))
    env = array("d", bytes(8 * n))
    for i in range(n):
        rise = min(1.0, i / a)
        fall = ((n - i) / n) ** release
        env[i] = rise * fall
    return env


# ---------------------------------------------------------------- the music

BPM = 60
BEAT = RATE * 60 // BPM            # 22,050 samples a beat
BARS = 8
LOOP = BARS * 4 * BEAT             # 32 s: eight bars of four beats


def loop_hz(f):
    """Nearest frequency with a whole number of cycles in the loop."""
    cycles = round(f * LOOP / RATE)
    return cycles * RATE / LOOP


def periodic(n, fn):
    return array("d", (fn(i) for i in range(n)))


def fold_into(loop, sound, start):
    """Add `sound` at sample `start`, wrapping whatever runs past the end."""
    n = len(loop)
    for j, s in enumerate(sound):
        loop[(start + j) % n] += s


def drone():
    """D and A a fifth apart, each two slightly beating voices, swelling slowly."""
    parts = []
    for name, level in (("D2", 1.0), ("A2", 0.55), ("D3", 0.3)):
        f = loop_hz(note_hz(name))
        g = loop_hz(note_hz(name) + 0.25)           # slow beating between voices
        parts.append((f, g, level))
    swell_a = 2 * TAU / LOOP                          # two swells a loop
    swell_b = 3 * TAU / LOOP
    w = TAU / RATE

    def at(i):
        t = i * w
        s = 0.0
        for f, g, level in parts:
            s += level * (math.sin(f * t) + 0.35 * math.sin(2 * f * t) + 0.12 * math.sin(3 * f * t)
                          + 0.8 * math.sin(g * t) + 0.2 * math.sin(2 * g * t))
        return s * (0.75 + 0.25 * math.sin(swell_a * i) * math.cos(swell_b * i))

    return periodic(LOOP, at)


def wind():
    """Low-passed noise with slow gusts; periodic because its noise repeats."""
    rng = random.Random(1707)
    noise = array("d", (rng.uniform(-1, 1) for _ in range(LOOP)))
    twice = noise + noise
    soft = lowpass(lowpass(twice, 500), 900)
    moan = lowpass(lowpass(twice, 180), 260)
    soft, moan = soft[LOOP:], moan[LOOP:]               # the settled second pass
    g1, g2 = 3 * TAU / LOOP, 5 * TAU / LOOP
    out = array("d", bytes(8 * LOOP))
    for i in range(LOOP):
        gust = 0.55 + 0.3 * math.sin(g1 * i + 0.7) + 0.15 * math.sin(g2 * i + 2.1)
        out[i] = gust * (soft[i] + 2.5 * moan[i] * gust)
    return out


def pad_note(f, length):
    """A soft pad voice: a few detuned sines under a slow envelope."""
    tail = int(2.5 * RATE)
    n = length + tail
    a = int(1.6 * RATE)
    out = array("d", bytes(8 * n))
    w1, w2, w3 = TAU * f / RATE, TAU * f * 1.003 / RATE, TAU * f * 2.0 / RATE
    for i in range(n):
        if i < a:
            e = math.sin(0.5 * math.pi * i / a) ** 2
        elif i < length:
            e = 1.0
        else:
            e = math.cos(0.5 * math.pi * (i - length) / tail) ** 2
        out[i] = e * (math.sin(w1 * i) + 0.7 * math.sin(w2 * i) + 0.18 * math.sin(w3 * i))
    return out


def whistle_note(f, length, rng):
    """A breathy low whistle with a vibrato that grows in."""
    rel = int(0.35 * RATE)
    n = length + rel
    att = int(0.09 * RATE)
    out = array("d", bytes(8 * n))
    phase = 0.0
    vib = TAU * 5.2 / RATE
    breath = lowpass(array("d", (rng.uniform(-1, 1) for _ in range(n))), 2500)
    for i in range(n):
        if i < att:
            e = i / att
        elif i < length:
            e = 1.0 - 0.15 * (i - att) / max(1, length - att)
        else:
            e = 0.85 * (1 - (i - length) / rel) ** 2
        depth = 0.006 * min(1.0, i / (0.5 * RATE))
        phase += TAU * f * (1 + depth * math.sin(vib * i)) / RATE
        out[i] = e * (math.sin(phase) + 0.12 * math.sin(2 * phase) + 0.04 * math.sin(3 * phase)
                      + 0.06 * breath[i])
    return out


# chords, two bars each, in D dorian
CHORDS = [("D3", "F3", "A3"), ("C3", "E3", "G3"), ("B2", "D3", "G3"), ("C3", "E3", "A3")]

# the tune, as (note or None for a rest, beats); eight bars of four beats
TUNE = [
    (None, 1), ("A4", 2), ("G4", 1),
    ("F4", 1.5), ("E4", 0.5), ("D4", 2),
    (None, 2), ("E4", 1), ("G4", 1),
    ("A4", 3), (None, 1),
    ("B4", 1.5), ("A4", 0.5), ("G4", 2),
    ("D5", 2), ("C5", 1), ("A4", 1),
    (None, 1), ("G4", 1), ("F4", 1), ("E4", 1),
    ("D4", 3), (None, 1),
]


def reverb_periodic(x):
    """Schroeder reverb run over the loop twice; the second pass is periodic."""
    twice = x + x
    combs = [(1187, 0.80), (1277, 0.79), (1361, 0.78), (1433, 0.77)]
    wet = array("d", bytes(8 * len(twice)))
    for delay, fb in combs:
        buf = [0.0] * delay
        k = 0
        damp = 0.0
        for i, s in enumerate(twice):
            y = buf[k]
            damp = 0.7 * y + 0.3 * damp
            buf[k] = s + fb * damp
            k += 1
            if k == delay:
                k = 0
            wet[i] += y
    for delay, g in ((347, 0.6), (113, 0.6)):
        buf = [0.0] * delay
        k = 0
        for i in range(len(wet)):
            b = buf[k]
            y = -g * wet[i] + b
            buf[k] = wet[i] + g * y
            k += 1
            if k == delay:
                k = 0
            wet[i] = y
    return wet[LOOP:]


def music():
    """Drone on D and A, slow pads (Dm, C, G, Am), a sparse low-whistle tune in D dorian, moor
    wind; a seamless loop: every layer periodic (drone frequencies with a whole number of cycles in
    the loop, notes ringing past the end folded onto the start, noise and reverb run over the loop
    twice keeping the settled second pass)."""
    rng = random.Random(4242)
    voices = array("d", bytes(8 * LOOP))
    for c, chord in enumerate(CHORDS):
        for name in chord:
            fold_into(voices, [0.13 * s for s in pad_note(note_hz(name), 8 * BEAT)], c * 8 * BEAT)
    t = 0
    for name, beats in TUNE:
        length = int(beats * BEAT)
        if name:
            fold_into(voices, [0.75 * s for s in whistle_note(note_hz(name), length - BEAT // 8, rng)], t)
        t += length
    if t != LOOP:
        raise SystemExit(f"the tune is {t / BEAT} beats, not {LOOP // BEAT}")
    wet = reverb_periodic(voices)
    d, w = drone(), wind()
    return array("d", (0.15 * d[i] + 0.55 * voices[i] + 0.22 * wet[i] + 0.65 * w[i] for i in range(LOOP)))


# ---------------------------------------------------------------- effects


def jump():
    """A quick rising whoop with a cloth swish."""
    rng = random.Random(11)
    n = int(0.26 * RATE)
    swish = lowpass(array("d", (rng.uniform(-1, 1) for _ in range(n))), 1800)
    env = envelope(n, 0.01, 1.6)
    out, phase = [], 0.0
    for i in range(n):
        f = 260 + 520 * (i / n) ** 0.7
        phase += TAU * f / RATE
        out.append(env[i] * (0.8 * math.sin(phase) + 0.2 * math.sin(2 * phase) + 0.5 * swish[i]))
    return fade(out)


def punch():
    """The wisp's punch into the sack: a slap of cloth with a burst of sand between 1 and 4 kHz
    (where laptop speakers carry it) on a dull thump (a sine falling from 125 to 45 Hz and twice
    low-passed noise), then the sand hissing out after it."""
    rng = random.Random(23)
    n = int(0.45 * RATE)
    noise = array("d", (rng.uniform(-1, 1) for _ in range(n)))
    thud = lowpass(lowpass(noise, 400), 400)
    hiss = array("d", (a - b for a, b in zip(noise, lowpass(noise, 3000))))
    slap = array("d", (a - b for a, b in zip(lowpass(lowpass(noise, 4000), 4000),
                                              lowpass(lowpass(noise, 1000), 1000))))
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 45 + 80 * math.exp(-t * 30)
        phase += TAU * f / RATE
        body = 0.5 * math.exp(-t * 18) * math.sin(phase)
        hit = math.exp(-t * 40) * 3 * thud[i]
        crack = 7.0 * min(1.0, t / 0.002) * math.exp(-t * 14) * slap[i]
        sand = 0.5 * math.exp(-((t - 0.12) / 0.09) ** 2) * hiss[i]
        out.append(body + hit + crack + sand)
    return fade(saturated(out, 1.5))


def hit():
    """The staff's attack hitting the wisp: a hard crack (noise between 700 Hz and 3.5 kHz)
    over a dull knock (a sine falling from 370 to 110 Hz), softly clipped so that it carries."""
    rng = random.Random(37)
    n = int(0.32 * RATE)
    noise = array("d", (rng.uniform(-1, 1) for _ in range(n)))
    band = array("d", (a - b for a, b in zip(lowpass(noise, 3500), lowpass(noise, 700))))
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 110 + 260 * math.exp(-t * 25)
        phase += TAU * f / RATE
        knock = 0.7 * math.exp(-t * 22) * (math.sin(phase) + 0.3 * math.sin(2.7 * phase))
        crack = math.exp(-t * 22) * 4.0 * band[i]
        out.append(knock + crack)
    return fade(saturated(out, 1.5))


def step():
    """A soft footfall on peat and heather: a low thud and a short scuff."""
    rng = random.Random(53)
    n = int(0.16 * RATE)
    noise = array("d", (rng.uniform(-1, 1) for _ in range(n)))
    scuff = lowpass(lowpass(noise, 900), 1200)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (70 + 40 * math.exp(-t * 40)) / RATE
        thud = math.exp(-t * 35) * math.sin(phase)
        rustle = 1.4 * math.exp(-((t - 0.03) / 0.03) ** 2) * scuff[i]
        out.append(thud + rustle)
    return fade(out)


def vanish():
    """The wisp coming apart: a falling airy whistle that breaks up into breath."""
    rng = random.Random(61)
    n = int(0.6 * RATE)
    breath = lowpass(array("d", (rng.uniform(-1, 1) for _ in range(n))), 3200)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 900 * math.exp(-t * 2.8) + 180
        phase += TAU * f * (1 + 0.02 * math.sin(TAU * 11 * t)) / RATE
        tone = math.exp(-t * 5) * (math.sin(phase) + 0.25 * math.sin(3 * phase))
        air = 0.6 * math.sin(math.pi * min(1.0, t / 0.6)) * breath[i]
        out.append(tone + air)
    return fade(out, ms_out=60)


def empty():
    """The bag giving out: a tearing rip of cloth (crackling noise between 1 and 4 kHz, grains
    of it at random, over its first quarter second) and the last sand trickling out, then two
    low notes falling (A3, F3) with their harmonics up to the fourth, where laptop speakers
    carry them."""
    rng = random.Random(67)
    n = int(0.9 * RATE)
    noise = array("d", (rng.uniform(-1, 1) for _ in range(n)))
    hiss = array("d", (a - b for a, b in zip(lowpass(noise, 5000), lowpass(noise, 1500))))
    tear = array("d", (a - b for a, b in zip(lowpass(lowpass(noise, 4000), 4000),
                                              lowpass(lowpass(noise, 1000), 1000))))
    grain, grains = 0.0, []
    for i in range(n):                                   # a new grain every 4 ms or so
        if i % int(0.004 * RATE) == 0:
            grain = rng.uniform(0.3, 1.0)
        grains.append(grain)
    notes = ((note_hz("A3"), 0.2, 0.52), (note_hz("F3"), 0.52, 0.9))
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        rip = 6.0 * grains[i] * min(1.0, t / 0.003) * max(0.0, 1 - t / 0.25) ** 1.5 * tear[i]
        trickle = 0.5 * math.exp(-t * 6) * (0.6 + 0.4 * math.sin(TAU * 23 * t)) * hiss[i]
        s = rip + trickle
        for f, start, end in notes:
            if start <= t < end:
                local = (t - start) / (end - start)
                e = min(1.0, (t - start) / 0.03) * (1 - local) ** 1.5
                phase += TAU * f / RATE
                s += 0.7 * e * (math.sin(phase) + 0.5 * math.sin(2 * phase)
                                + 0.35 * math.sin(3 * phase) + 0.2 * math.sin(4 * phase))
        out.append(s)
    return fade(saturated(out, 1.5))


def finish():
    """Three bell-like notes rising to the octave (D5, A5, D6): the cairn reached."""
    n = int(1.4 * RATE)
    out = [0.0] * n
    for k, name in enumerate(("D5", "A5", "D6")):
        f, start = note_hz(name), int(k * 0.16 * RATE)
        for i in range(n - start):
            t = i / RATE
            bell = (math.sin(TAU * f * t) + 0.4 * math.sin(TAU * 2.76 * f * t) * math.exp(-t * 6)
                    + 0.2 * math.sin(TAU * 5.4 * f * t) * math.exp(-t * 12))
            out[start + i] += math.exp(-t * 3.5) * min(1.0, t / 0.004) * bell
    return fade(out, ms_out=80)


def land():
    """Boots coming down on peat: a thud (a sine falling from 98 to 48 Hz under a puff of twice
    low-passed (300 Hz) noise) with the crunch of heather under it (noise between 600 Hz and
    3 kHz, over its first 100 ms), where laptop speakers carry it, and the heather settling
    (noise low-passed at 1.4 kHz, a short bump at 50 ms)."""
    rng = random.Random(71)
    n = int(0.22 * RATE)
    noise = array("d", (rng.uniform(-1, 1) for _ in range(n)))
    puff = lowpass(lowpass(noise, 300), 300)
    settle = lowpass(noise, 1400)
    crunch = array("d", (a - b for a, b in zip(lowpass(lowpass(noise, 3000), 3000),
                                                lowpass(lowpass(noise, 600), 600))))
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (48 + 50 * math.exp(-t * 30)) / RATE
        thud = math.exp(-t * 26) * math.sin(phase)
        body = 5 * math.exp(-t * 30) * puff[i]
        heather = 8.0 * min(1.0, t / 0.003) * max(0.0, 1 - t / 0.1) ** 2 * crunch[i]
        rustle = 0.6 * math.exp(-((t - 0.05) / 0.04) ** 2) * settle[i]
        out.append(thud + body + heather + rustle)
    return fade(saturated(out, 1.5), ms_in=3, ms_out=40)


def attack():
    """The staff cutting the air, an attack that has not hit: noise through a band (two one-pole
    low-passes subtracted) whose centre sweeps from 500 Hz to 2.2 kHz, under a swell that peaks at
    85 % of its length."""
    rng = random.Random(79)
    n = int(0.24 * RATE)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    out, low, high = [], 0.0, 0.0
    for i in range(n):
        t = i / n
        centre = 500 + 1700 * t                      # the band sweeps up as the staff passes
        a_low = 1 - math.exp(-TAU * centre * 1.6 / RATE)
        a_high = 1 - math.exp(-TAU * centre * 0.6 / RATE)
        low += a_low * (noise[i] - low)
        high += a_high * (noise[i] - high)
        swell = math.sin(math.pi * min(1.0, t / 0.85)) ** 2
        out.append(swell * (low - high))
    return fade(out, ms_in=5, ms_out=30)


HUM_LENGTH = RATE                                    # one second, looped while the wisp homes in


def hum():
    """The wisp's uneasy hum, 98 % of its energy between 150 and 800 Hz, where laptop speakers
    still give sound: 196 Hz beating against 198 Hz, harmonics at 392, 588 and 784 Hz, a faint
    tritone (277 Hz), a throb four times a second and a breath of noise between about 200 and
    600 Hz, saturated (tanh) so that it is dense and carries at a low volume; every part makes
    whole cycles in its second, so it loops without a seam."""
    rng = random.Random(83)
    n = HUM_LENGTH
    noise = array("d", (rng.uniform(-1, 1) for _ in range(n)))
    twice = noise + noise                                     # settled on the second pass
    low = lowpass(lowpass(twice, 600), 600)
    lower = lowpass(lowpass(twice, 200), 200)
    breath = [low[n + i] - lower[n + i] for i in range(n)]
    w = TAU / RATE
    out = []
    for i in range(n):
        throb = 0.8 + 0.2 * math.sin(4 * w * i)
        tone = (math.sin(196 * w * i) + 0.5 * math.sin(198 * w * i)
                + 0.6 * math.sin(392 * w * i + 0.5) + 0.35 * math.sin(588 * w * i + 1.0)
                + 0.2 * math.sin(784 * w * i + 2.0) + 0.12 * math.sin(277 * w * i))
        out.append(throb * tone + 2.0 * breath[i])
    # Saturated, so that it is dense rather than peaky and carries at a low volume.
    return saturated(out, 2.0)


def saturated(samples, drive):
    """Softly clipped (tanh) at `drive` times its peak: denser, so that it carries at its level."""
    top = max(abs(v) for v in samples) or 1.0
    return [math.tanh(drive * v / top) for v in samples]


def fade(samples, ms_in=2, ms_out=25):
    """Short ramps so an effect starts and ends on silence."""
    n = len(samples)
    a, b = int(ms_in * RATE / 1000), int(ms_out * RATE / 1000)
    out = list(samples)
    for i in range(a):
        out[i] *= i / a
    for i in range(b):
        out[n - 1 - i] *= i / b
    return out


def check_seam(x, what="the music"):
    """Fail unless the loop's end runs into its start like any other sample.

    Compares the step and the change of slope across the seam with the
    largest found anywhere inside the loop."""
    n = len(x)
    step = [x[(i + 1) % n] - x[i] for i in range(n)]
    bend = [step[i] - step[i - 1] for i in range(n)]
    inner_step = sorted(abs(v) for v in step[:-1])[int(0.99 * (n - 1))]
    inner_bend = sorted(abs(v) for v in bend[1:-1])[int(0.99 * (n - 2))]
    seam_step, seam_bend = abs(step[-1]), max(abs(bend[-1]), abs(bend[0]))
    print(f"  seam: step {seam_step:.4f} (99% of steps below {inner_step:.4f}), "
          f"slope change {seam_bend:.4f} (99% below {inner_bend:.4f})")
    if seam_step > inner_step or seam_bend > inner_bend:
        raise SystemExit(f"{what} does not loop smoothly")


def sound_keys():
    """The sounds the game looks up: each event's, as its table in WorldEvents.hpp names them,
    then the hum, as ResourceNames.hpp does."""
    with open(os.path.join(ROOT, "src", "feedback", "WorldEvents.hpp")) as table:
        keys = re.findall(r'^\s*\{"([a-z_]+)", \d+, \w+, (?:true|false), (?:true|false)\},$',
                          table.read(), re.M)
    with open(os.path.join(ROOT, "src", "assets", "ResourceNames.hpp")) as names:
        text = names.read()
    block = re.search(r"^namespace sounds \{\n(.*?)^\}", text, re.M | re.S).group(1)
    return keys + re.findall(r'= "([a-z_]+)";', block)


def makers():
    """Each sound's maker and its peak, of full scale."""
    return {
        "jump": (jump, 0.85),
        "punch": (punch, 0.9),
        "hit": (hit, 0.9),
        "step": (step, 0.7),
        "vanish": (vanish, 0.6),
        "empty": (empty, 0.9),
        "finish": (finish, 0.85),
        "land": (land, 0.85),
        "attack": (attack, 0.6),
        "hum": (hum, 0.9),
    }


def describe(maker):
    """A maker's description, on one line, for the art's README."""
    doc = (maker.__doc__ or "").strip()
    return " ".join(doc.split())


TABLE_START = "<!-- The table below is written by tools/make-audio.py from its makers' descriptions. -->"
TABLE_END = "<!-- end of the table written by tools/make-audio.py -->"


def write_table(rows):
    """Put the sounds' rows between the two markers of art/README.md."""
    path = os.path.join(ROOT, "art", "README.md")
    with open(path) as f:
        text = f.read()
    start, end = text.index(TABLE_START) + len(TABLE_START), text.index(TABLE_END)
    table = "\n".join(["", "| file | length | what it is |", "|---|---|---|"] +
                       ["| %s | %s | %s |" % row for row in rows] + [""])
    with open(path, "w") as f:
        f.write(text[:start] + table + text[end:])


def main():
    sounds = os.path.join(ROOT, "res", "audio", "sounds")
    made = makers()
    rows = []
    for key in sound_keys():
        if key not in made:
            raise SystemExit(f"make-audio: no sound made for {key}")
        make, peak = made[key]
        samples = make()
        write_wav(os.path.join(sounds, key + ".wav"), samples, peak=peak)
        if key == "hum":
            check_seam(samples, "the hum")
        length = "%.2f s" % (len(samples) / RATE) + (", looped" if key == "hum" else "")
        rows.append(("res/audio/sounds/%s.wav" % key, length, describe(make)))
    tune = music()
    write_wav(os.path.join(ROOT, "res", "audio", "music", "level1.wav"), tune, peak=0.7)
    check_seam(tune)
    rows.insert(0, ("res/audio/music/level1.wav", "%d s, %d bars at %d beats a minute, looped"
                    % (LOOP // RATE, BARS, BPM), describe(music)))
    write_table(rows)


if __name__ == "__main__":
    main()
