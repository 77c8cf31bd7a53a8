"""Timing peer of AiHfoBench: the HFO detection chain in NumPy/SciPy on one thread.

Usage: AiHfoPeer.py CHANNELS SAMPLES RATE WINDOW

Makes CHANNELS records of SAMPLES noise samples with 150 Hz bursts, then times, over every
channel, the chain the bench times: low-, band- and high-pass Butterworth runs forward and
backward (order 4, 80-250 Hz), extrema of the band-passed record, their piecewise-linear
envelope and its running maximum, the high-passed turn counts, their sliding signal-to-noise
ratio and its running maximum, and the product. Prints "hfo <seconds>". When NumPy or SciPy
cannot be imported it prints "skip <reason>" and exits with 0."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")


def main():
    try:
        import numpy as np
        from scipy import signal
        from scipy.ndimage import maximum_filter1d
    except ImportError as e:
        print("skip", e)
        return
    channels, n, fs, w = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    rng = np.random.default_rng(5)
    data = 0.2 * rng.standard_normal((channels, n))
    k = np.arange(int(8 * fs / 150))
    burst = 2.0 * np.sin(2 * np.pi * 150 * k / fs) * np.hanning(len(k))
    for c in range(channels):
        for s in range(1000, n - len(k), 4000):
            data[c, s:s + len(k)] += burst
    low_sos = signal.butter(4, 250, "lowpass", fs=fs, output="sos")
    band_sos = signal.butter(4, [80, 250], "bandpass", fs=fs, output="sos")
    high_sos = signal.butter(4, 80, "highpass", fs=fs, output="sos")
    wo = w + 1 if w % 2 == 0 else w
    t_index = np.arange(n, dtype=float)

    def running_snr(sig, filt):
        e = np.convolve(sig * sig, np.ones(w), "valid") / w
        nz = np.convolve((filt - sig) ** 2, np.ones(w), "valid") / w
        v = np.where((nz > 0) & (e > 0), np.sqrt(e) / np.where(nz > 0, nz, 1), 0.0)
        first = w // 2 - 1
        return np.concatenate([np.full(first, v[0]), v, np.full(n - first - len(v), v[-1])])

    def chain(x):
        low = signal.sosfiltfilt(low_sos, x)
        band = signal.sosfiltfilt(band_sos, x)
        d = np.diff(band)
        turns = np.nonzero(np.sign(d[1:]) != np.sign(d[:-1]))[0] + 1
        idx = np.concatenate([[0], turns])
        env = np.interp(t_index, idx, np.abs(band[idx]))
        amp = maximum_filter1d(env, wo, mode="nearest")
        band_diff = signal.sosfiltfilt(high_sos, np.concatenate([[0.0], np.cumsum(np.sign(d))]))
        low_diff = signal.sosfiltfilt(high_sos, np.concatenate([[0.0], np.cumsum(np.sign(np.diff(low)))]))
        fdom = maximum_filter1d(running_snr(band_diff, low_diff), wo, mode="nearest")
        return amp, fdom, np.maximum(fdom, 0) * np.maximum(amp, 0)

    t = time.perf_counter()
    for c in range(channels):
        chain(data[c])
    print("hfo", time.perf_counter() - t)


if __name__ == "__main__":
    main()
