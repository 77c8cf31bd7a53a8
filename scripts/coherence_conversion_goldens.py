#!/usr/bin/python3
"""Goldens of the source image to network image conversion, written independently with NumPy.

For a small random source image ([slice][x][y][z][item]) the script computes, with
sliding_window_view, the windowed Pearson correlation and the population covariance of every
voxel pair at the same offset inside two cubes of step^3 voxels, averaged over the cube or the
value of largest magnitude (first of equal magnitudes, offsets dx outermost), pairs of cubes
whose corners lie within the minimum distance (Euclidean, voxels) left 0. Every window that fits
is a slice: T - window - delay + 1 of them.

Usage: coherence_conversion_goldens.py OUT.txt DELAY
(the tests use delay 2 in conversion_goldens.txt and 0 in conversion_goldens_delay0.txt)
"""
import sys

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view


def network(src, item, window, delay, step, min_distance, measure, local):
    T, nx, ny, nz, m = src.shape
    x = src[..., item]
    starts = T - window - delay + 1
    bx, by, bz = nx // step, ny // step, nz // step
    # windows[t, x, y, z, k] = x[t + k]
    win = np.moveaxis(sliding_window_view(x, window, axis=0), -1, 1)  # (T-W+1, W, nx, ny, nz)
    dev = win - win.mean(axis=1, keepdims=True)
    ss = (dev * dev).sum(axis=1)
    corners = [(a * step, b * step, c * step) for a in range(bx) for b in range(by) for c in range(bz)]
    n = len(corners)
    offsets = [(i, j, k) for i in range(step) for j in range(step) for k in range(step)]
    out = np.zeros((starts, n, n))
    for t in range(starts):
        d1, d2 = dev[t], dev[t + delay]
        s1, s2 = ss[t], ss[t + delay]
        for a, ca in enumerate(corners):
            for b, cb in enumerate(corners):
                if np.sqrt(sum((p - q) ** 2 for p, q in zip(ca, cb))) <= min_distance:
                    continue
                vals = []
                for o in offsets:
                    va = tuple(c + e for c, e in zip(ca, o))
                    vb = tuple(c + e for c, e in zip(cb, o))
                    num = (d1[(slice(None),) + va] * d2[(slice(None),) + vb]).sum()
                    if measure == 0:
                        den = s1[va] * s2[vb]
                        vals.append(num / np.sqrt(den) if den > 0 else 0.0)
                    else:
                        vals.append(num / window)
                if local == 0:
                    out[t, a, b] = sum(vals) / len(vals)
                else:
                    best = 0.0
                    for v in vals:
                        if abs(v) > abs(best):
                            best = v
                    out[t, a, b] = best
    return out


def main():
    rng = np.random.default_rng(20261229)
    T, nx, ny, nz, m = 14, 7, 6, 5, 2
    step, window, min_distance, item = 2, 5, 2.5, 1
    delay = int(sys.argv[2])
    src = rng.normal(size=(T, nx, ny, nz, m)) + 3.0
    src[:, 0, 0, 0, item] = 7.0  # a constant time course correlates 0
    lines = [f"{T} {nx} {ny} {nz} {m} {step} {window} {delay} {min_distance!r} {item}"]
    lines.append(" ".join(repr(float(v)) for v in src.ravel()))
    for measure in (0, 1):
        for local in (0, 1):
            out = network(src, item, window, delay, step, min_distance, measure, local)
            lines.append(f"{measure} {local} {out.shape[0]} {out.shape[1]}")
            lines.append(" ".join(repr(float(v)) for v in out.ravel()))
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
