#!/usr/bin/python3
"""Reference networks of the waveform coherence scan engine, from numpy sliding windows.

A seeded source image of 5 x 4 x 6 voxels, 3 values per voxel and 15 time points is cut into
nodes of 2^3 voxels (2 x 2 x 3 nodes). For every start time t = 0 .. 15 - W - D (all windows
that fit: W = 5 samples, delay D = 2) and every ordered node pair whose block origins lie more
than 2 voxels apart (Euclidean), the Pearson correlation and the covariance (means removed,
divided by W) of the windows x[t : t + W] of a voxel of the first node and y[t + D : t + D + W]
of the voxel at the same offset in the second node are averaged over the 8 offsets, or the one
of largest magnitude is kept. Writes source/volume_source_coherence_for_waveforms/tests/data/
wave_coherence_image.txt (the image) and wave_coherence_goldens.txt (the networks).
Run with /usr/bin/python3.
"""
import os

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

NX, NY, NZ, P, NT = 5, 4, 6, 3, 15
B, W, D, MINI, POINT = 2, 5, 2, 2, 1
OUT = os.path.join(os.path.dirname(__file__), "..", "source", "volume_source_coherence_for_waveforms", "tests",
                   "data")

rng = np.random.default_rng(20261229)
# [time][x][y][z][value]; a shared slow wave makes the correlations differ from node to node.
img = rng.normal(size=(NT, NX, NY, NZ, P))
img += np.sin(np.arange(NT) / 2.0)[:, None, None, None, None] * rng.uniform(0, 2, size=(1, NX, NY, NZ, P))

gx, gy, gz = NX // B, NY // B, NZ // B
nodes = [(x, y, z) for x in range(gx) for y in range(gy) for z in range(gz)]
T = NT - W - D + 1


def windows(series, start):
    # Rows: one window per start time t = 0 .. T - 1, beginning at start + t.
    return sliding_window_view(series[start:], W)[:T]


def pearson(a, b):
    da = a - a.mean(axis=1, keepdims=True)
    db = b - b.mean(axis=1, keepdims=True)
    return (da * db).sum(axis=1) / np.sqrt((da * da).sum(axis=1) * (db * db).sum(axis=1))


def covariance(a, b):
    da = a - a.mean(axis=1, keepdims=True)
    db = b - b.mean(axis=1, keepdims=True)
    return (da * db).sum(axis=1) / W


def network(measure, best):
    out = np.zeros((T, len(nodes), len(nodes)))
    for u, (x1, y1, z1) in enumerate(nodes):
        for v, (x2, y2, z2) in enumerate(nodes):
            d = np.sqrt(float((B * (x1 - x2)) ** 2 + (B * (y1 - y2)) ** 2 + (B * (z1 - z2)) ** 2))
            if not d > MINI:
                continue
            rs = []
            for ox in range(B):
                for oy in range(B):
                    for oz in range(B):
                        a = img[:, B * x1 + ox, B * y1 + oy, B * z1 + oz, POINT]
                        b = img[:, B * x2 + ox, B * y2 + oy, B * z2 + oz, POINT]
                        rs.append(measure(windows(a, 0), windows(b, D)))
            rs = np.array(rs)  # offsets x T
            if best:
                # The first offset of largest magnitude, sign kept.
                pick = np.argmax(np.abs(rs), axis=0)
                out[:, u, v] = rs[pick, np.arange(T)]
            else:
                out[:, u, v] = rs.sum(axis=0) / B ** 3
    return out


os.makedirs(OUT, exist_ok=True)
with open(os.path.join(OUT, "wave_coherence_image.txt"), "w") as f:
    f.write(f"{NX} {NY} {NZ} {P} {NT}\n")
    for value in img.ravel():
        f.write(f"{value:.17g}\n")
with open(os.path.join(OUT, "wave_coherence_goldens.txt"), "w") as f:
    f.write(f"{B} {W} {D} {MINI} {POINT} {T} {len(nodes)}\n")
    for name, measure, best in (("correlation-average", pearson, False), ("correlation-best", pearson, True),
                                ("covariance-average", covariance, False), ("covariance-best", covariance, True)):
        f.write(name + "\n")
        for value in network(measure, best).ravel():
            f.write(f"{value:.17g}\n")
