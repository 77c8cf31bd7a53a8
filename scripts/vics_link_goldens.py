#!/usr/bin/env python3
"""Goldens of the volume-source network links: the drawn links of a slice are the first k
entries of numpy.flatnonzero(|window| >= threshold) on the N x N slice, with the rows outside
the seed box and the columns outside the result box masked out.

Writes render3d/volume_source_coherence_show_3d_d3d/tests/data/vics_links.bin, little-endian:
  int64 W, H, D; N*N float64 (row s, column t); int64 case count; per case:
  float64 threshold; int64 limit; int64 seed box (6: w0 w1 h0 h1 d0 d1, or all -1: whole grid);
  int64 result box (same); int64 k; k pairs of int64 (s, t).
"""
import os
import struct

import numpy as np

W, H, D = 3, 4, 2
N = W * H * D
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "render3d", "volume_source_coherence_show_3d_d3d", "tests", "data", "vics_links.bin")


def slice_values():
    rng = np.random.default_rng(20261231)
    m = rng.uniform(-1.0, 1.0, size=(N, N))
    m = np.round(m * 64) / 64  # exact binary fractions: many values equal a threshold exactly
    m[5, 7] = np.nan
    m[0, 0] = 0.75  # a voxel's connection with itself
    return m


def box_mask(box):
    """Voxel indices inside an inclusive (w0, w1, h0, h1, d0, d1) box; every voxel for None."""
    keep = np.zeros(N, dtype=bool)
    for i in range(W):
        for j in range(H):
            for k in range(D):
                if box is None or (box[0] <= i <= box[1] and box[2] <= j <= box[3] and box[4] <= k <= box[5]):
                    keep[(i * H + j) * D + k] = True
    return keep


def links(m, threshold, limit, seed, result):
    with np.errstate(invalid="ignore"):
        hit = np.abs(m) >= threshold
    hit &= box_mask(seed)[:, None]
    hit &= box_mask(result)[None, :]
    flat = np.flatnonzero(hit)[:max(limit, 0)]
    return [(int(f // N), int(f % N)) for f in flat]


CASES = [
    (0.5, 100, None, None),
    (0.5, 1, None, None),
    (0.75, 1000, None, None),
    (0.96875, 1000, None, None),
    (0.0, 7, None, None),
    (0.5, 1000, (1, 2, 0, 1, 1, 1), None),
    (0.5, 1000, None, (0, 0, 2, 3, 0, 1)),
    (0.25, 1000, (0, 1, 1, 3, 0, 0), (2, 2, 0, 3, 1, 1)),
    (0.25, 5, (0, 1, 1, 3, 0, 0), (2, 2, 0, 3, 1, 1)),
]


def main():
    m = slice_values()
    out = bytearray()
    out += struct.pack("<3q", W, H, D)
    out += m.astype("<f8").tobytes()
    out += struct.pack("<q", len(CASES))
    for threshold, limit, seed, result in CASES:
        found = links(m, threshold, limit, seed, result)
        out += struct.pack("<dq", threshold, limit)
        out += struct.pack("<6q", *(seed if seed else (-1,) * 6))
        out += struct.pack("<6q", *(result if result else (-1,) * 6))
        out += struct.pack("<q", len(found))
        for s, t in found:
            out += struct.pack("<2q", s, t)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(out)
    print(OUT, len(out), "bytes")


if __name__ == "__main__":
    main()
