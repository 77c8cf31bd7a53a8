"""Timing peer of SegmentConnectBench: the 6-connected component of a seed in the mask
"tissue, unmarked, grey in 95..125" of a 256^3 volume of 16-bit words, by scipy.ndimage.label.
The volume comes from the same formula as the benchmark's; the mask, the labelling and the
pick of the seed's component are timed together.

Prints "label <seconds>" (the best of a few runs) and "voxels <count>"."""
import time

import numpy as np
from scipy import ndimage

N = 256
RUNS = 5

c = N // 2
x, y, z = np.ogrid[0:N, 0:N, 0:N]
r2 = (x - c) ** 2 + (y - c) ** 2 + (z - c) ** 2
ball = 110 + (x * 7 + y * 13 + z * 3) % 21 - 10
ball = np.where((x % 9 == 0) & (y % 9 == 0), 200, ball)
vol = np.where(r2 < 100 * 100, ball, np.where(r2 < 110 * 110, 60, 0)).astype(np.uint16)  # [x, y, z]
seed = (128, 140, 128)  # coronal (u, v) = (128, 140) in the slice z = 128
g = int(vol[seed]) & 0xFFF
low, high = max(g - 15, 0), min(g + 15, 4094)
structure = ndimage.generate_binary_structure(3, 1)
best = float("inf")
count = 0
for _ in range(RUNS):
    t = time.perf_counter()
    grey = vol & 0x0FFF
    mask = (grey != 0) & (vol < 0x1000) & (grey >= low) & (grey <= high)
    labels, _ = ndimage.label(mask, structure=structure)
    region = labels == labels[seed]
    best = min(best, time.perf_counter() - t)
    count = int(region.sum())
print("label", best)
print("voxels", count)
