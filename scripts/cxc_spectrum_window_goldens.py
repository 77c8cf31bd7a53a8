#!/usr/bin/python3
"""Window means and colour-table indexes of one sensor pair's cross-channel spectrum.

The pair spectrum is v[t][f] = ((7 t + 3 f + 5) % 13 - 6) * 0.37 on a 7 x 9 grid (the test
builds the same values). For each inclusive window (t0, f0, t1, f1), cells outside the grid
skipped, this writes the signed mean, the mean of magnitudes, the cell count and the colour
indexes over the range 0 .. 1.5 with 256 steps, to
render3d/meg_spectrum_show_3d_cc_d3d/tests/data/CxcWindowMeans.inc.
"""
import pathlib

import numpy as np

T, F = 7, 9
LOW, HIGH, N = 0.0, 1.5, 256
t, f = np.meshgrid(np.arange(T), np.arange(F), indexing="ij")
v = ((7 * t + 3 * f + 5) % 13 - 6) * 0.37

WINDOWS = [
    (0, 0, 6, 8),     # the whole grid
    (2, 3, 2, 3),     # one cell
    (1, 2, 4, 5),     # inside
    (-3, -2, 1, 1),   # partly before the grid
    (5, 7, 12, 20),   # partly past the grid
    (3, 0, 3, 8),     # one time row
    (0, 4, 6, 4),     # one frequency column
]


def index(x):
    a = abs(x)
    if a <= LOW:
        return 0
    if a >= HIGH:
        return N - 1
    return min(int(abs(N / (HIGH - LOW) * (a - LOW))), N - 1)


rows = []
for t0, f0, t1, f1 in WINDOWS:
    block = v[max(t0, 0):min(t1, T - 1) + 1, max(f0, 0):min(f1, F - 1) + 1]
    signed, magnitude = float(block.mean()), float(np.abs(block).mean())
    rows.append(f"    {{{t0}, {f0}, {t1}, {f1}, {block.size}, {signed!r}, {magnitude!r}, "
                f"{index(signed)}, {index(magnitude)}}},")

out = pathlib.Path(__file__).resolve().parent.parent / "render3d/meg_spectrum_show_3d_cc_d3d/tests/data/CxcWindowMeans.inc"
out.write_text(
    "// Written by scripts/cxc_spectrum_window_goldens.py; do not edit.\n"
    f"constexpr int kGoldenT = {T}, kGoldenF = {F};\n"
    f"constexpr double kGoldenLow = {LOW!r}, kGoldenHigh = {HIGH!r};\n"
    "struct GoldenWindow {\n  long long t0, f0, t1, f1, cells;\n  double signedMean, magnitudeMean;\n"
    "  int signedIndex, magnitudeIndex;\n};\n"
    "constexpr GoldenWindow kGoldenWindows[] = {\n" + "\n".join(rows) + "\n};\n")
