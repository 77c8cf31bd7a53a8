#!/usr/bin/python3
"""Goldens of the slice measurements (distance, directions, vertex angle, rectangle, ellipse
and polygon areas) computed with numpy on complex numbers and the trapezoid area, written to
anatomy/analysis_data_analyze/tests/MeasureGoldens.inc."""
import math
import os

import numpy as np

rng = np.random.default_rng(20261229)
f32 = lambda x: float(np.float32(x))

cases = []
for i in range(24):
    zoom = f32(rng.choice([0.5, 0.75, 1.0, 1.3, 2.0, 2.7, 4.0]))
    sx, sy, sz = (f32(rng.choice([0.5, 0.9375, 1.0, 1.2, 2.5])) for _ in range(3))
    plane = int(rng.choice([10, 11, 12]))
    h, v = {10: (sx, sy), 11: (sz, sy), 12: (sx, sz)}[plane]
    p = [int(c) for c in rng.integers(-40, 300, size=6)]
    if i == 0:
        p[4:6] = p[2:4]  # third point on the vertex
    n = int(rng.integers(3, 9))
    poly = [(int(a), int(b)) for a, b in rng.integers(0, 400, size=(n, 2))]
    cases.append((zoom, sx, sy, sz, plane, h, v, p, poly))


def mm(x, y, zoom, h, v):
    # Window y grows downwards; millimetres upwards.
    return complex(x / zoom * h, -y / zoom * v)


def direction(z):
    return 90.0 if z == 0 else float(np.angle(z, deg=True)) % 360.0


out = []
out.append("// Made by scripts/analysis_data_analyze_goldens.py; do not edit.")
out.append("// zoom, spacing x y z, plane, points x1 y1 xv yv x2 y2, polygon, then the expected")
out.append("// distance (1 to 2), direction (1 to 2), angle at the vertex, rectangle, ellipse, polygon.")
for zoom, sx, sy, sz, plane, h, v, p, poly in cases:
    x1, y1, xv, yv, x2, y2 = p
    a, b, c = mm(x1, y1, zoom, h, v), mm(xv, yv, zoom, h, v), mm(x2, y2, zoom, h, v)
    dist = abs(c - a)
    dir12 = direction(c - a)
    u, w = a - b, c - b
    if u == 0 or w == 0:
        ang = abs(direction(u) - direction(w))
        ang = 360.0 - ang if ang > 180.0 else ang
    else:
        ang = abs(float(np.angle(w / u, deg=True)))
    wmm, hmm = abs(x2 - x1) / zoom * h, abs(y2 - y1) / zoom * v
    rect = wmm * hmm
    ell = math.pi * (wmm / 2) * (hmm / 2)
    pts = [mm(x, y, zoom, h, v) for x, y in poly]
    trap = 0.0
    for k in range(len(pts)):
        p0, p1 = pts[k], pts[(k + 1) % len(pts)]
        trap += (p1.real - p0.real) * (p1.imag + p0.imag) / 2.0
    area = abs(trap)
    polytxt = ", ".join(f"{{{x}, {y}}}" for x, y in poly)
    out.append(
        f"{{{zoom!r}, {sx!r}, {sy!r}, {sz!r}, {plane}, {{{', '.join(map(str, p))}}}, {{{polytxt}}}, "
        f"{dist!r}, {dir12!r}, {ang!r}, {rect!r}, {ell!r}, {area!r}}},")

path = os.path.join(os.path.dirname(__file__), "..", "anatomy", "analysis_data_analyze", "tests",
                    "MeasureGoldens.inc")
with open(path, "w") as f:
    f.write("\n".join(out) + "\n")
