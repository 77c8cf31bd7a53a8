"""Timing peer of PdiParseBench: a NumPy structured parse of a P&O capture.

Usage: PdiParsePeer.py FILE

FILE holds back-to-back Liberty-form station frames of the default data list (8-byte header,
frame count, time stamp, position, Euler angles, line end: 42 bytes), stations 1 and 2 in turn.
Each run reads the frames with a structured frombuffer, widens positions and angles to double
and makes every pair's point (stylus - reference position, stylus angles). Prints
"parse <median seconds of one run> <pairs> <sum of the point coordinates>"; "skip <reason>"
when NumPy cannot be imported."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

RUNS = 7


def main():
    try:
        import numpy as np
    except ImportError as e:
        print(f"skip {e}")
        return
    dt = np.dtype([("hdr", "S2"), ("station", "u1"), ("cmd", "u1"), ("err", "u1"), ("res", "u1"), ("size", "<u2"),
                   ("fc", "<u4"), ("ts", "<u4"), ("pos", "<f4", 3), ("ori", "<f4", 3), ("crlf", "S2")])
    raw = open(sys.argv[1], "rb").read()
    times = []
    for _ in range(RUNS):
        t = time.perf_counter()
        a = np.frombuffer(raw, dtype=dt)
        pairs = len(a) // 2
        pos = a["pos"][: 2 * pairs].astype(np.float64).reshape(pairs, 2, 3)
        ori = a["ori"][0: 2 * pairs: 2].astype(np.float64)
        points = pos[:, 0, :] - pos[:, 1, :]
        stations = a["station"][: 2 * pairs]
        times.append(time.perf_counter() - t)
    times.sort()
    print(f"parse {times[len(times) // 2]!r} {pairs} {float(points.sum())!r} {int(stations.sum())} {float(ori[0, 0])!r}")


if __name__ == "__main__":
    main()
