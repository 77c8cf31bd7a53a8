"""Timing peer of RadiatorDirectionsBench: the radiator direction table built with NumPy.

Usage: RadiatorDirectionsPeer.py N [N ...]

For each lattice of N values per axis from -1 to 1: the unit directions of the lattice points,
one of each pair d and -d (the first non-zero component positive), without the zero vector, each
direction once at its first lattice point in lattice order (i, j, k, k fastest). Prints
"<N> <median seconds> <count> <order checksum>", the checksum being the sum over the table of
(index + 1) * (d0 + 2 d1 + 3 d2). Prints "skip <reason>" when NumPy cannot be imported."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")


def table(np, n):
    q = np.arange(n, dtype=np.int64) * 2 - (n - 1)
    a, b, c = (x.ravel() for x in np.meshgrid(q, q, q, indexing="ij"))
    lead = np.where(a != 0, a, np.where(b != 0, b, c))
    keep = lead > 0
    a, b, c = a[keep], b[keep], c[keep]
    g = np.gcd(np.gcd(a, b), c)
    key = ((a // g + 1024) << 22) | ((b // g + 1024) << 11) | (c // g + 1024)
    _, first = np.unique(key, return_index=True)
    first.sort()
    d = np.stack([a[first], b[first], c[first]], 1) / (n - 1.0)
    return d / np.sqrt((d * d).sum(1, keepdims=True))


def median_call(work, batches):
    times = []
    for _ in range(batches):
        t = time.perf_counter()
        work()
        times.append(time.perf_counter() - t)
    times.sort()
    return times[len(times) // 2]


def main():
    try:
        import numpy as np
    except ImportError as error:
        print("skip", "cannot import NumPy:", error)
        return
    for arg in sys.argv[1:]:
        n = int(arg)
        d = table(np, n)
        weights = np.arange(1, len(d) + 1, dtype=np.float64)
        checksum = float((weights * (d[:, 0] + 2 * d[:, 1] + 3 * d[:, 2])).sum())
        seconds = median_call(lambda: table(np, n), 5 if n > 60 else 15)
        print(n, f"{seconds:.9f}", len(d), repr(checksum))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
