"""Timing peer of SoundFileBench: scipy.io.wavfile reading and writing the same WAV file.

Usage: SoundFilePeer.py IN OUT

IN is the 16-bit stereo WAV file the benchmark wrote; each run reads it whole into memory
(wavfile.read) or writes its samples to OUT (wavfile.write). Prints "read <median seconds>
<sum of the samples>" and "write <median seconds> <bytes written>"; "skip <reason>" when SciPy
cannot be imported."""
import os
import sys
import time

RUNS = 7


def median(times):
    times.sort()
    return times[len(times) // 2]


def main():
    try:
        import numpy as np
        from scipy.io import wavfile
    except ImportError as e:
        print(f"skip {e}")
        return
    src, dst = sys.argv[1], sys.argv[2]
    reads = []
    for _ in range(RUNS):
        t = time.perf_counter()
        rate, data = wavfile.read(src)
        reads.append(time.perf_counter() - t)
        total = int(data.sum(dtype=np.int64))
        del data
    rate, data = wavfile.read(src)
    writes = []
    for _ in range(RUNS):
        t = time.perf_counter()
        wavfile.write(dst, rate, data)
        writes.append(time.perf_counter() - t)
    size = os.path.getsize(dst)
    os.remove(dst)
    print(f"read {median(reads)!r} {total}")
    print(f"write {median(writes)!r} {size}")


if __name__ == "__main__":
    main()
