#!/usr/bin/python3
"""The surfaces of the cross-channel one-channel window: one sensor pair, and the trial mean,
minimum and maximum over all pairs.

A 3 x 3 table of pairs holds, for each data part k, v[r][c][k][t][f] =
((5 r + 3 c + 2 t + 7 f + 4 k) % 11 - 5) * 0.25 + 0.1 r c on a 6 x 5 grid. This writes the
values, the grid each statistic shows (pair (1, 2), and the mean, minimum and maximum over the
nine pairs per cell, for part 0 and part 2) and the absolute range of each, the absolute range
over the pairs of each row for each part, to
render3d/meg_spectrum_show_3d_cc_d3d/tests/data/CxcOneChannel.inc.
"""
import pathlib

import numpy as np

R, C, T, F, K = 3, 3, 6, 5, 3
PAIR = (1, 2)
r, c, k, t, f = np.meshgrid(np.arange(R), np.arange(C), np.arange(K), np.arange(T), np.arange(F), indexing="ij")
v = ((5 * r + 3 * c + 2 * t + 7 * f + 4 * k) % 11 - 5) * 0.25 + 0.1 * r * c


def grids(part):
    allPairs = v[:, :, part].reshape(R * C, T, F)
    return [v[PAIR[0], PAIR[1], part], allPairs.mean(axis=0), allPairs.min(axis=0), allPairs.max(axis=0)]


def cxx(a):
    return "{" + ", ".join(repr(float(x)) for x in a.ravel()) + "}"


lines = ["// Written by scripts/cxc_one_channel_goldens.py; do not edit.",
         f"constexpr int kOneR = {R}, kOneC = {C}, kOneT = {T}, kOneF = {F};",
         f"constexpr int kOnePairRow = {PAIR[0]}, kOnePairCol = {PAIR[1]};",
         f"constexpr double kOneValues[{R * C * K * T * F}] = {cxx(v)};  // [r][c][part][t][f]",
         "struct OneShown {",
         "  int part, statistic;  // 0 the pair, 1 mean, 2 min, 3 max",
         "  double absMin, absMax;",
         f"  double grid[{T * F}];  // [t][f]",
         "};",
         "constexpr OneShown kOneShown[] = {"]
for part in (0, 2):
    for s, g in enumerate(grids(part)):
        a = np.abs(g)
        lines.append(f"    {{{part}, {s}, {float(a.min())!r}, {float(a.max())!r}, {cxx(g)}}},")
lines.append("};")
rowAbs = [[[float(np.abs(v[row, :, part]).min()), float(np.abs(v[row, :, part]).max())] for row in range(R)]
          for part in range(K)]
lines.append(f"constexpr double kOneRowAbs[{K}][{R}][2] = {{" +
             ", ".join("{" + ", ".join(f"{{{a!r}, {b!r}}}" for a, b in rows) + "}" for rows in rowAbs) + "};")
root = pathlib.Path(__file__).resolve().parent.parent
out = root / "render3d/meg_spectrum_show_3d_cc_d3d/tests/data/CxcOneChannel.inc"
out.write_text("\n".join(lines) + "\n")
