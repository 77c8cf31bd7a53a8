"""Timing peer of ConvexHullBench: scipy.spatial.ConvexHull on the point sets the bench wrote.

Usage: ConvexHullPeer.py POINTS.csv

The CSV has "<set>,x,y,z" rows. For each set, in the file's order, the script prints
"<set> <median seconds of one call> <facets>", the median over batches of ConvexHull calls on
the points as float64 arrays. When NumPy or SciPy cannot be imported it prints "skip <reason>"
and exits with 0, so the bench still reports its own figures."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")

BATCHES = 31


def median_call(work):
    reps = 1
    while True:
        t = time.perf_counter()
        for _ in range(reps):
            work()
        if time.perf_counter() - t > 5e-3:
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
    if len(sys.argv) != 2:
        print("skip usage: ConvexHullPeer.py POINTS.csv")
        return
    try:
        import numpy as np
        from scipy.spatial import ConvexHull
    except ImportError as error:
        print("skip", "cannot import NumPy or SciPy:", error)
        return
    sets = {}
    with open(sys.argv[1]) as f:
        for line in f:
            name, x, y, z = line.strip().split(",")
            sets.setdefault(name, []).append((float(x), float(y), float(z)))
    for name, rows in sets.items():
        pts = np.array(rows, dtype=np.float64)
        seconds = median_call(lambda: ConvexHull(pts))
        print(name, f"{seconds:.9f}", len(ConvexHull(pts).simplices))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
