#!/usr/bin/env python3
"""The edges of the silences in a recording of OpenAL Soft's wave backend: for each stretch of
silence of 100 ms or more after the first sound, the largest step from one sample to the next in
the 2 ms at its start and at its end, in dBFS. A sound held or started at full volume steps
there; one faded out and in does not.

    wave_edges.py FILE    prints one line a silence, "START END IN_DBFS OUT_DBFS" (seconds),
                          then "music LARGEST_STEP_DBFS" over the first second of sound
"""
import array
import math
import struct
import sys


def samples(path):
    data = open(path, "rb").read()
    pos, fmt, raw = 12, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if chunk == b"fmt ":
            fmt = data[pos + 8:pos + 8 + size]
        elif chunk == b"data":
            raw = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    tag, channels, rate, _, _, bits = struct.unpack("<HHIIHH", fmt[:16])
    if tag == 0xFFFE:  # WAVE_FORMAT_EXTENSIBLE: the sub-format's tag
        tag = struct.unpack("<H", fmt[24:26])[0]
    kinds = {(3, 32): ("f", 1.0), (1, 16): ("h", 32768.0), (1, 32): ("i", 2147483648.0)}
    if (tag, bits) not in kinds:
        sys.exit("wave_edges.py: format %d with %d bits is not read here" % (tag, bits))
    kind, scale = kinds[(tag, bits)]
    values = array.array(kind, raw[:len(raw) - len(raw) % (bits // 8)])
    return [v / scale for v in values], channels, rate


def main():
    values, channels, rate = samples(sys.argv[1])
    frames = len(values) // channels
    peak = [max(abs(values[i * channels + c]) for c in range(channels)) for i in range(frames)]
    quiet = 1e-6
    first = next((i for i, v in enumerate(peak) if v > quiet), frames)

    def step(a, b):
        worst = 0.0
        for n in range(max(a, 1), min(b, frames)):
            for c in range(channels):
                worst = max(worst, abs(values[n * channels + c] - values[(n - 1) * channels + c]))
        return 20 * math.log10(worst) if worst > 0 else -999.0

    edge = rate * 2 // 1000
    i = first
    while i < frames:
        if peak[i] > quiet:
            i += 1
            continue
        j = i
        while j < frames and peak[j] <= quiet:
            j += 1
        if j - i >= rate // 10 and j < frames:
            print("%.3f %.3f %.1f %.1f" % (i / rate, j / rate, step(i - edge, i + 1),
                                           step(j - 1, j + edge)))
        i = j
    print("music %.1f" % step(first, first + rate))


main()
