"""Timing peer of SegmentConnectBench: the 6-connected labelling (scipy.ndimage.label with face
connectivity) of the grey window [1, 100] of the same 256^3 volume of blocky random greys.

Prints "label <seconds>" (the best of several runs) and "component <voxels>", the size of the
component that holds the seed voxel (the first voxel of the window at or after the volume's
centre in word order)."""
import time

import numpy as np
from scipy import ndimage

N = 256
RUNS = 5

x, y, z = np.meshgrid(*(np.arange(N, dtype=np.uint32) >> 2,) * 3, indexing='ij')
h = (x * np.uint32(73856093)) ^ (y * np.uint32(19349663)) ^ (z * np.uint32(83492791))
h ^= h >> np.uint32(13)
h *= np.uint32(0x5BD1E995)
h ^= h >> np.uint32(15)
grey = (h % np.uint32(200)).astype(np.uint16) + 1
mask = (grey >= 1) & (grey <= 100)
flat = mask.ravel()
start = (N // 2 * N + N // 2) * N + N // 2
seed = start + int(np.argmax(flat[start:]))
faces = ndimage.generate_binary_structure(3, 1)
best = float('inf')
for _ in range(RUNS):
    t = time.perf_counter()
    labels, _ = ndimage.label(mask, structure=faces)
    best = min(best, time.perf_counter() - t)
print('label', best)
print('component', int(np.count_nonzero(labels.ravel() == labels.ravel()[seed])))
