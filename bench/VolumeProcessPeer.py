"""Timing peer of VolumeProcessBench: the same work as the volume processor on the same volumes,
done by NumPy and SciPy on one thread.

The volumes are made with the bench's own generator (a 32-bit linear congruential sequence,
the high half of each state), so both sides start from identical words. Every operation prints
"<name> <seconds> <checksum>": the best time of several runs and a position-weighted sum of
the result, which the bench compares with its own result.

- transpose/mirror: np.transpose and np.flip followed by a contiguous copy, on 256^3.
- resample: the cubic resampling of 256 x 256 x 100 with spacings 1, 1, 2 mm: the per-axis
  source index maps (nearest lower voxel, -1 outside the old extent) and the gather.
- mean: scipy.ndimage.uniform_filter of size 3 over the grey values of 256^3 (the reference
  peer in time; its result is not the processor's, whose count excludes outside voxels and
  weighs the centre twice, so its checksum is printed as 0)."""
import os
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")

import numpy as np

RUNS = 5


def words(count):
    """The bench's generator: s = s * 1103515245 + 12345 (mod 2^32) from s = 1, word = s >> 16."""
    a, c = 1103515245, 12345
    # The sequence in blocks: s[i + k] = A_k s[i] + C_k, with the powers of the step.
    block = 1 << 16
    mult = np.empty(block, dtype=np.uint64)
    add = np.empty(block, dtype=np.uint64)
    m, k = 1, 0
    for i in range(block):
        m = (m * a) & 0xFFFFFFFF
        k = (k * a + c) & 0xFFFFFFFF
        mult[i], add[i] = m, k
    out = np.empty(count, dtype=np.uint16)
    s = 1
    for start in range(0, count, block):
        n = min(block, count - start)
        states = (mult[:n] * np.uint64(s) + add[:n]) & np.uint64(0xFFFFFFFF)
        out[start:start + n] = (states >> np.uint64(16)).astype(np.uint16)
        s = int(states[n - 1])
    return out


def checksum(vol):
    flat = vol.ravel().astype(np.uint64)
    weight = np.arange(flat.size, dtype=np.uint64) % np.uint64(251) + np.uint64(1)
    return int((flat * weight).sum())


def best(f):
    t_best, out = float("inf"), None
    for _ in range(RUNS):
        t = time.perf_counter()
        out = f()
        t_best = min(t_best, time.perf_counter() - t)
    return t_best, out


def report(name, seconds, result):
    print(name, seconds, checksum(result) if result is not None else 0, flush=True)


N = 256
vol = words(N * N * N).reshape(N, N, N)  # x slowest, z fastest, as the processor stores it

ops = {
    "flipX2Y": lambda: np.ascontiguousarray(np.transpose(vol, (1, 0, 2))),
    "flipX2Z": lambda: np.ascontiguousarray(np.transpose(vol, (2, 1, 0))),
    "flipY2Z": lambda: np.ascontiguousarray(np.transpose(vol, (0, 2, 1))),
    "reverseX": lambda: np.flip(vol, 0).copy(),
    "reverseY": lambda: np.flip(vol, 1).copy(),
    "reverseZ": lambda: np.flip(vol, 2).copy(),
}
for name, f in ops.items():
    report(name, *best(f))

small = words(256 * 256 * 100).reshape(256, 256, 100)
spacing = (1.0, 1.0, 2.0)


def resample():
    smin = min(spacing)
    padded = np.pad(small, ((0, 1), (0, 1), (0, 1)))  # index n holds the zero of outside voxels
    maps = []
    for n, s in zip(small.shape, spacing):
        nn = int(n * s / smin + 2.0)
        margin = (nn * smin - n * s) / 2
        end = n * s + margin
        pos = np.arange(nn, dtype=np.float64) * smin
        src = np.trunc((pos - margin) / s)
        inside = (pos >= margin) & (pos <= end) & (src >= 0) & (src < n)
        maps.append(np.where(inside, src, n).astype(np.intp))
    return padded[np.ix_(*maps)]


report("spatial3Dformat", *best(resample))

try:
    from scipy import ndimage
except ImportError:  # the NumPy lines above still count
    ndimage = None
if ndimage is not None:
    grey = vol & np.uint16(0x0FFF)
    t, _ = best(lambda: ndimage.uniform_filter(grey.astype(np.float64), size=3, mode="constant"))
    report("mean3", t, None)
