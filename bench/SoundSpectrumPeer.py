"""Timing peer of SoundSpectrumBench: NumPy's FFT, SciPy's lfilter and a NumPy band filter.

Usage: SoundSpectrumPeer.py

Prints "fft <median seconds>" for np.fft.fft(x) / N of 2^16 real points, "fir <seconds>" for
scipy.signal.lfilter of a 321-tap FIR over 10 s of 44.1 kHz stereo (both channels), and "band
<seconds>" for a band filter of 1.5 s of 44.1 kHz mono (FFT of the sound padded to 2^17, bins
outside 300..3000 Hz zeroed, inverse FFT); "skip <reason>" when NumPy or SciPy is missing."""
import os
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")


def median(work, runs):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        work()
        times.append(time.perf_counter() - t)
    times.sort()
    return times[len(times) // 2]


def main():
    try:
        import numpy as np
        from scipy import signal
    except ImportError as e:
        print(f"skip {e}")
        return
    rng = np.random.default_rng(1)
    x = rng.integers(-32768, 32767, 1 << 16).astype(np.float64)
    print(f"fft {median(lambda: np.fft.fft(x) / x.size, 51)!r}")
    h = signal.firwin(321, 1250, window=("kaiser", 5.65326), fs=44100)
    st = rng.integers(-20000, 20000, (2, 441000)).astype(np.float64)
    print(f"fir {median(lambda: signal.lfilter(h, [1.0], st, axis=1), 5)!r}")
    mono = rng.integers(-20000, 20000, 66150).astype(np.float64)

    def band():
        n = 1 << 17
        spectrum = np.fft.fft(np.r_[mono, np.zeros(n - mono.size)]) / n
        df = 44100 / n
        k = np.minimum(np.arange(n), n - np.arange(n))
        spectrum[(k < int(300 / df)) | (k > int(3000 / df))] = 0
        return np.clip(np.rint(np.real(np.fft.ifft(spectrum) * n))[: mono.size], -32768, 32767).astype(np.int16)

    print(f"band {median(band, 21)!r}")


if __name__ == "__main__":
    main()
