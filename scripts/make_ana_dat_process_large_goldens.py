#!/usr/bin/python3
"""Writes the reference checksums of the volume processor's tests on volumes larger than its
cache tiles and running windows: the axis exchanges, mirrors and neighbour means of a
37 x 41 x 23 volume (odd sizes, no axis a multiple of a tile), and the cube mean of a bright
90^3 volume whose window holds the whole volume (sums beyond 32 bits).

The volumes come from a 32-bit linear congruential sequence (s = s * 1103515245 + 12345 from
s = 1, word = s >> 16) that the test repeats. Each result is given as the sum over i of
word[i] * (i % 251 + 1), words in x-major order (z fastest).

    python3 scripts/make_ana_dat_process_large_goldens.py > anatomy/analysis_data_process/tests/AnaDatProcessLargeGoldens.inc
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ana_dat_process_goldens import cross, mean_of  # noqa: E402


def words(count):
    out = np.empty(count, dtype=np.uint16)
    s = 1
    for i in range(count):
        s = (s * 1103515245 + 12345) & 0xFFFFFFFF
        out[i] = s >> 16
    return out


def checksum(a):
    flat = np.asarray(a, dtype=np.uint64).ravel()
    weight = np.arange(flat.size, dtype=np.uint64) % np.uint64(251) + np.uint64(1)
    return int((flat * weight).sum())


def main():
    shape = (37, 41, 23)
    v = words(int(np.prod(shape))).reshape(shape)
    grey = v & 0x0FFF
    out = []
    for name, axes in (("FlipX2Y", (1, 0, 2)), ("FlipX2Z", (2, 1, 0)), ("FlipY2Z", (0, 2, 1))):
        out.append((name, np.transpose(v, axes)))
    for axis, name in enumerate(("X", "Y", "Z")):
        out.append((f"Reverse{name}", np.flip(v, axis)))
    out.append(("Cube0", mean_of(grey, np.ones((1, 1, 1)), 1)))
    out.append(("Cube1", mean_of(grey, np.ones((3, 3, 3)), 1)))
    out.append(("Cube2", mean_of(grey, np.ones((5, 5, 5)), 1)))
    out.append(("Cube3", mean_of(grey, np.ones((7, 7, 7)), 1)))
    for n in (1, 2):
        below = mean_of(grey, np.ones((2 * n + 1,) * 3), 0)
        out.append((f"CubeBelow2048Half{n}", np.where(grey < 2048, below, v).astype(np.uint16)))
    out.append(("Cross1", mean_of(grey, cross(1), 1)))
    # Half width 45 reaches past every axis of 41 or fewer: every window is the whole volume.
    g = grey.astype(np.int64)
    out.append(("Cube45", ((g.sum() + g) // (g.size + 1)).astype(np.uint16)))

    # Bright 90^3: every window is the whole volume, whose grey sum needs more than 32 bits.
    bright_shape = (90, 90, 90)
    b = (words(int(np.prod(bright_shape))).reshape(bright_shape) & np.uint16(0x3F)) + np.uint16(4000)
    gb = b.astype(np.int64)
    print(f"// Whole-volume grey sum of the bright volume: {int(gb.sum())} (2^31 = {2**31})")
    out.append(("BrightCube90", ((gb.sum() + gb) // (gb.size + 1)).astype(np.uint16)))

    print("// Written by scripts/make_ana_dat_process_large_goldens.py; do not edit.")
    print(f"const INT64 kLargeDims[3] = {{{', '.join(str(d) for d in shape)}}};")
    print(f"const INT64 kBrightDims[3] = {{{', '.join(str(d) for d in bright_shape)}}};")
    print("const unsigned long long kLargeVolume = %dull;" % checksum(v))
    for name, a in out:
        print("const unsigned long long kLarge%s = %dull;" % (name, checksum(a)))


if __name__ == "__main__":
    main()
