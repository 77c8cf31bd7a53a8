"""Timing peer of SliceRenderBench: one slice of each plane of a 256^3 volume of 16-bit words,
taken by NumPy slicing and turned into 32-bit pixels through a 4096-entry table.

Prints "<plane> <seconds>" lines, the best of many runs: coronal, sagittal, axial."""
import time

import numpy as np

N = 256
RUNS = 200

rng = np.random.default_rng(1)
vol = rng.integers(0, 1 << 16, size=(N, N, N), dtype=np.uint16)  # x slowest, z fastest
table = rng.integers(0, 1 << 32, size=4096, dtype=np.uint32)
s = N // 2
planes = {
    "coronal": lambda: table[vol[:, :, s].T & 0x0FFF],  # rows y, columns x
    "sagittal": lambda: table[vol[s, :, :] & 0x0FFF],  # rows y, columns z
    "axial": lambda: table[vol[:, s, :].T & 0x0FFF],  # rows z, columns x
}
for name, f in planes.items():
    best = float("inf")
    for _ in range(RUNS):
        t = time.perf_counter()
        out = np.ascontiguousarray(f())
        best = min(best, time.perf_counter() - t)
    print(name, best)
