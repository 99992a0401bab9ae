#!/usr/bin/env python3
"""Print SVG path data for the rolling hill outlines in background.svg.

Each outline is a sum of sines whose periods divide the picture width (1024),
so its height and slope match at x = 0 and x = 1024 and the backdrop tiles
without a seam.  This was run once and its output pasted into background.svg;
it is kept so the outlines can be changed and pasted again:

    python3 art/hill-curves.py
"""
import math

WIDTH = 1024
BOTTOM = 800
STEP = 8

# name: (base row, [(harmonic, amplitude, phase)])
HILLS = {
    "far":  (505, [(1, 28, 0.4), (2, 18, 2.1), (3, 9, 4.0), (7, 4, 1.3)]),
    "mid":  (585, [(1, 22, 2.6), (2, 14, 0.2), (4, 8, 3.3), (9, 3, 0.7)]),
    "near": (655, [(1, 16, 5.0), (3, 10, 1.1), (5, 5, 2.9), (11, 2, 4.4)]),
    "fore": (728, [(2, 7, 0.9), (3, 6, 3.7), (6, 3, 5.5), (13, 1.5, 2.0)]),
}


def row(base, terms, x):
    return base + sum(a * math.sin(2 * math.pi * k * x / WIDTH + p) for k, a, p in terms)


for name, (base, terms) in HILLS.items():
    pts = " ".join(f"{x},{row(base, terms, x):.1f}" for x in range(0, WIDTH + 1, STEP))
    print(f'<!-- {name} -->\n<path d="M0,{BOTTOM} L{pts} L{WIDTH},{BOTTOM} Z"/>')
