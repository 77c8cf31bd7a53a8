"""Timing peer of AnaDatCountBench: the mark counts of a 256^3 volume of 16-bit words by
np.bincount (count and grey sum per mark code, one thread), on the same words the benchmark
makes: word i = ((i * 2654435761) mod 2^32) >> 16.

Prints "marks <seconds>" (the best of several runs), then "mark1 <count> <sum>"."""
import time

import numpy as np

N = 256
RUNS = 7

i = np.arange(N * N * N, dtype=np.uint64)
vol = (((i * np.uint64(2654435761)) & np.uint64(0xFFFFFFFF)) >> np.uint64(16)).astype(np.uint16)
del i
best = float("inf")
for _ in range(RUNS):
    t = time.perf_counter()
    code = vol >> 12
    counts = np.bincount(code, minlength=16)
    sums = np.bincount(code, weights=vol & 0x0FFF, minlength=16)
    best = min(best, time.perf_counter() - t)
print("marks", best)
print("mark1", int(counts[1]), int(sums[1]))
