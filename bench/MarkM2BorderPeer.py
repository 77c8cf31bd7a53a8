"""Timing peer of MarkM2BorderBench on the same 256^3 volume (built by the same formula): the
border of d = 3 around the Mk1 region with scipy.ndimage.binary_dilation and a ball
structuring element (truncated distance at most 3), limited to unmarked tissue in 60 .. 95; and
the growth of the Mk1 region into tissue of grey 60 .. 95 as scipy.ndimage.label of the mask
plus the pick of the labels that hold a seed.

Prints "<name> <seconds>" lines, the best of a few runs, and "<name>_count <voxels>"."""
import time

import numpy as np
from scipy import ndimage

N = 256
RUNS = 5

x, y, z = np.ogrid[0:N, 0:N, 0:N]
head = (x - 128) ** 2 + (y - 128) ** 2 + (z - 128) ** 2 <= 120 ** 2
grey = np.where(head, 60 + (x * 7 + y * 13 + z * 3) % 36, 0)
mk1 = ((x - 128) / 70.0) ** 2 + ((y - 128) / 85.0) ** 2 + ((z - 128) / 60.0) ** 2 <= 1.0
words = (grey | np.where(mk1 & head, 0x1000, 0)).astype(np.uint16)

r = np.arange(-3, 4)
dx, dy, dz = np.meshgrid(r, r, r, indexing='ij')
ball = np.floor(np.sqrt(dx * dx + dy * dy + dz * dz)) <= 3
six = ndimage.generate_binary_structure(3, 1)


def border():
    w = words.copy()
    g = w & 0x0FFF
    near = ndimage.binary_dilation((w & 0xF000) == 0x1000, structure=ball)
    hit = near & (w < 0x1000) & (g >= 60) & (g <= 95)
    w[hit] |= 0x2000
    return int(hit.sum())


def grow():
    w = words.copy()
    g = w & 0x0FFF
    seeds = ((w & 0xF000) == 0x1000) & (g >= 60) & (g <= 95)
    cand = (w < 0x1000) & (g >= 60) & (g <= 95)
    labels, _ = ndimage.label(seeds | cand, structure=six)
    keep = np.unique(labels[seeds])
    hit = np.isin(labels, keep[keep != 0]) & cand
    w[hit] |= 0x1000
    return int(hit.sum())


for name, f in (('border', border), ('grow', grow)):
    best = float('inf')
    for _ in range(RUNS):
        t = time.perf_counter()
        count = f()
        best = min(best, time.perf_counter() - t)
    print(name, best)
    print(name + '_count', count)
