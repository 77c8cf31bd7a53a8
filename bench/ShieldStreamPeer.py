"""Timing peer of ShieldStreamBench: a NumPy decode of a captured shield stream.

Usage: ShieldStreamPeer.py FILE

FILE holds the bytes the shield sent: 33-byte packets, each followed by CR LF (the delimited
form), with stray bytes here and there. Each run finds the packets (a header 0xA0 with a footer
0xC0..0xC6 32 bytes on, not overlapping the packet before), turns the eight big-endian 24-bit
channel values into signed counts and microvolts (gain 24) and the three 16-bit auxiliary words
into signed values. Prints "decode <median seconds of one run> <packets> <sum of the counts>";
"skip <reason>" when NumPy cannot be imported."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

RUNS = 7

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from BoardDecodePeer import decode as decode_packets  # noqa: E402


def decode(np, a):
    n = a.size - 32
    start = np.flatnonzero((a[:n] == 0xA0) & (a[32:] >= 0xC0) & (a[32:] <= 0xC6))
    # A candidate inside the packet before it is not a packet: the first of each run of
    # overlapping candidates stays, the one after it goes, until none overlap.
    while True:
        bad = np.flatnonzero(np.diff(start) < 33) + 1
        if bad.size == 0:
            break
        start = np.delete(start, bad[~np.isin(bad - 1, bad)])
    return decode_packets(np, a[start[:, None] + np.arange(33)])


def main():
    try:
        import numpy as np
    except ImportError as e:
        print(f"skip {e}")
        return
    a = np.fromfile(sys.argv[1], dtype=np.uint8)
    times = []
    for _ in range(RUNS):
        t = time.perf_counter()
        counts, uv, aux = decode(np, a)
        times.append(time.perf_counter() - t)
    times.sort()
    print(f"decode {times[len(times) // 2]!r} {counts.shape[0]} {int(counts.sum(dtype=np.int64))}")


if __name__ == "__main__":
    main()
