#!/usr/bin/python3
"""Links of a cross-channel table: the channel pairs whose signed mean over a block reaches a threshold.

The table has 5 rows and 6 columns; row r holds the pairs of channel ROWS[r] with channels 0..5
(column c pairs with channel c), so the table is not square, pairs a channel with itself off the
diagonal and holds most pairs twice, once in each order. Record (a, b) holds
v[t][f] = ((3 a + 5 b + a b) % 7 - 3) * 0.3 + ((7 t + 2 f) % 5 - 2) * 0.1 on a 9 x 7 grid (the test builds the same
values). Records are taken in row order; a pair of two different channels counts once, the first
record of it deciding; the block t0..t1 x f0..f1 is clipped into the grid. This writes, for each
case, the links (row, column, first channel, second channel, mean) in that order to
render3d/meg_spectrum_show_3d_cc_d3d/tests/data/CxcTopoLinks.inc.
"""
import pathlib

import numpy as np

T, F = 9, 7
ROWS = [2, 0, 5, 1, 3]
COLS = 6
t, f = np.meshgrid(np.arange(T), np.arange(F), indexing="ij")


def values(a, b):
    return ((3 * a + 5 * b + a * b) % 7 - 3) * 0.3 + ((7 * t + 2 * f) % 5 - 2) * 0.1


CASES = [
    # t0, t1, f0, f1, threshold, max links
    (0, 8, 0, 6, 0.05, 200),   # the whole grid
    (2, 5, 1, 3, 0.5, 200),    # a block inside
    (2, 5, 1, 3, 0.5, 3),      # capped
    (0, 0, 0, 0, 0.0, 200),    # one cell, every pair
    (6, 20, 4, 30, 0.3, 200),  # running past the grid
    (3, 3, 2, 6, 5.0, 200),    # nothing reaches it
]

cases = []
for t0, t1, f0, f1, threshold, cap in CASES:
    seen, links = set(), []
    for r, a in enumerate(ROWS):
        for b in range(COLS):
            key = (min(a, b), max(a, b))
            if a == b or key in seen:
                continue
            seen.add(key)
            block = values(a, b)[max(t0, 0):min(t1, T - 1) + 1, max(f0, 0):min(f1, F - 1) + 1]
            mean = float(block.sum() / block.size)
            if abs(mean) >= threshold and len(links) < cap:
                links.append((r, b, a, b, mean))
    cases.append((t0, t1, f0, f1, threshold, cap, links))

lines = ["// Written by scripts/cxc_topo_link_goldens.py; do not edit.",
         f"constexpr int kLinkT = {T}, kLinkF = {F}, kLinkCols = {COLS};",
         "constexpr int kLinkRows[] = {" + ", ".join(map(str, ROWS)) + "};",
         "struct GoldenLink {\n  long long row, column, first, second;\n  double mean;\n};",
         "struct GoldenLinkCase {\n  long long t0, t1, f0, f1;\n  double threshold;\n  long long maxLinks;\n"
         "  int count;\n  GoldenLink links[32];\n};",
         "constexpr GoldenLinkCase kLinkCases[] = {"]
for t0, t1, f0, f1, threshold, cap, links in cases:
    assert len(links) <= 32
    body = ", ".join(f"{{{r}, {c}, {a}, {b}, {m!r}}}" for r, c, a, b, m in links)
    lines.append(f"    {{{t0}, {t1}, {f0}, {f1}, {threshold!r}, {cap}, {len(links)}, {{{body}}}}},")
lines.append("};")
out = pathlib.Path(__file__).resolve().parent.parent / "render3d/meg_spectrum_show_3d_cc_d3d/tests/data/CxcTopoLinks.inc"
out.write_text("\n".join(lines) + "\n")
