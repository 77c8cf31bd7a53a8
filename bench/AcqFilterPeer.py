"""Timing peer of AcqFilterBench: scipy.signal.sosfilt over the array the bench filters.

Usage: AcqFilterPeer.py CHANNELS SAMPLES RATE

Builds the CHANNELS x SAMPLES array the bench builds (channel c, sample i:
sin(0.001 (i + 1) (c + 1)) + ((7919 i + 104729 c) mod 20011) / 20011 - 0.5) and the sections of a
Butterworth high pass at 1 Hz and low pass at 100 Hz, order 4 each, at RATE (4 sections), then
times sosfilt over the samples axis. Prints "sosfilt <median seconds of one call> <sum of the
output>"; "skip <reason>" when SciPy cannot be imported."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

BATCHES = 7


def main():
    try:
        import numpy as np
        from scipy import signal
    except ImportError as e:
        print(f"skip {e}")
        return
    channels, samples, rate = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    c = np.arange(channels, dtype=np.int64).reshape(channels, 1)
    i = np.arange(samples, dtype=np.int64).reshape(1, samples)
    x = np.sin(0.001 * (i + 1) * (c + 1)) + ((7919 * i + 104729 * c) % 20011) / 20011.0 - 0.5
    sos = np.concatenate([signal.butter(4, 1.0, 'highpass', fs=rate, output='sos'),
                          signal.butter(4, 100.0, 'lowpass', fs=rate, output='sos')])
    y = signal.sosfilt(sos, x, axis=-1)
    times = []
    for _ in range(BATCHES):
        t = time.perf_counter()
        signal.sosfilt(sos, x, axis=-1)
        times.append(time.perf_counter() - t)
    times.sort()
    print(f"sosfilt {times[BATCHES // 2]!r} {float(y.sum())!r}")


if __name__ == "__main__":
    main()
