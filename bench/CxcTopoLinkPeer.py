"""Timing peer of CxcTopoLinkBench: the links of a cross-channel table in NumPy.

Usage: CxcTopoLinkPeer.py N T F T0 T1 F0 F1 THRESHOLD CAP

Builds the N x N records of T x F values the bench builds, then times one call of: the sums of
every record over the inclusive block T0..T1 x F0..F1 in one reduction, the means of the upper
triangle (each channel pair once), those whose magnitude reaches THRESHOLD, at most CAP. Prints
"links <median seconds of one call> <links>"; "skip <reason>" when NumPy cannot be imported."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

BATCHES = 15


def median_call(work):
    reps = 1
    while True:
        t = time.perf_counter()
        for _ in range(reps):
            work()
        if time.perf_counter() - t > 20e-3:
            break
        reps *= 2
    times = []
    for _ in range(BATCHES):
        t = time.perf_counter()
        for _ in range(reps):
            work()
        times.append((time.perf_counter() - t) / reps)
    times.sort()
    return times[BATCHES // 2]


def main():
    try:
        import numpy as np
    except ImportError as e:
        print(f"skip {e}")
        return
    n, T, F, t0, t1, f0, f1 = (int(v) for v in sys.argv[1:8])
    threshold, cap = float(sys.argv[8]), int(sys.argv[9])
    a = np.arange(n).reshape(n, 1, 1, 1)
    b = np.arange(n).reshape(1, n, 1, 1)
    t = np.arange(T).reshape(1, 1, T, 1)
    f = np.arange(F).reshape(1, 1, 1, F)
    x = ((a * 31 + b * 17) % 23 - 11) / 10.0 + ((t * 7 + f * 3) % 5 - 2) / 10.0
    iu = np.triu_indices(n, 1)
    cells = (t1 - t0 + 1) * (f1 - f0 + 1)
    result = []

    def work():
        means = x[:, :, t0:t1 + 1, f0:f1 + 1].sum(axis=(2, 3))[iu] / cells
        result[:] = [np.flatnonzero(np.abs(means) >= threshold)[:cap]]

    seconds = median_call(work)
    print(f"links {seconds!r} {len(result[0])}")


if __name__ == "__main__":
    main()
