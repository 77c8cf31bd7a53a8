"""Timing peer of NeuronetLinksBench: the links of one network slice in NumPy.

Usage: NeuronetLinksPeer.py N THRESHOLD CAP [CAP...]

Builds the N x N slice the bench builds (value of row s, column t: 2 h / 20010 - 1 with
h = (7919 s + 104729 t) mod 20011), then for each CAP times one call of: the flat indices of the
values whose magnitude reaches THRESHOLD, the first CAP of them (np.flatnonzero). Prints one line
"links CAP <median seconds of one call> <links> <sum of the indices>" a cap; "skip <reason>" when
NumPy cannot be imported."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

BATCHES = 7


def median_call(work):
    times = []
    work()
    for _ in range(BATCHES):
        t = time.perf_counter()
        work()
        times.append(time.perf_counter() - t)
    times.sort()
    return times[BATCHES // 2]


def main():
    try:
        import numpy as np
    except ImportError as e:
        print(f"skip {e}")
        return
    n, threshold = int(sys.argv[1]), float(sys.argv[2])
    s = np.arange(n, dtype=np.int64).reshape(n, 1)
    t = np.arange(n, dtype=np.int64).reshape(1, n)
    h = (7919 * s + 104729 * t) % 20011
    values = (2.0 * h) / 20010.0 - 1.0
    del h
    for cap in (int(c) for c in sys.argv[3:]):
        result = []

        def work():
            result[:] = [np.flatnonzero(np.abs(values) >= threshold)[:cap]]

        seconds = median_call(work)
        print(f"links {cap} {seconds!r} {len(result[0])} {int(result[0].sum())}")


if __name__ == "__main__":
    main()
