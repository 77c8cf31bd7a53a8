"""Peers of the AI scan benchmarks: the sliding Pearson coefficient of a template by FFT plus
cumulative sums, and the sliding mean, SD, skewness and kurtosis by cumulative power sums, both
over channels x samples of seeded noise. Prints "<name> <seconds>"."""
import sys
import time

import numpy as np


def template(ch, n, L):
    rng = np.random.default_rng(1)
    x = rng.standard_normal((ch, n))
    t = rng.standard_normal(L)
    tc = t - t.mean()
    start = time.perf_counter()
    m = n + L
    nfft = 1 << (m - 1).bit_length()
    T = np.conj(np.fft.rfft(tc, nfft))
    c1 = np.concatenate([np.zeros((ch, 1)), np.cumsum(x, axis=1)], axis=1)
    c2 = np.concatenate([np.zeros((ch, 1)), np.cumsum(x * x, axis=1)], axis=1)
    s1 = c1[:, L:] - c1[:, :-L]
    s2 = c2[:, L:] - c2[:, :-L]
    sxx = s2 - s1 * s1 / L
    sxt = np.fft.irfft(np.fft.rfft(x, nfft, axis=1) * T, nfft, axis=1)[:, : n - L + 1]
    r = sxt / np.sqrt(sxx * (tc @ tc))
    best = np.abs(r).max(axis=0)
    elapsed = time.perf_counter() - start
    assert best.shape[0] == n - L + 1
    print(f"template {elapsed:.6f}")


def statistics(ch, n, W):
    rng = np.random.default_rng(2)
    x = rng.standard_normal((ch, n))
    start = time.perf_counter()
    ref = x[:, :1]
    y = x - ref
    out = []
    sums = []
    for p in (1, 2, 3, 4):
        c = np.concatenate([np.zeros((ch, 1)), np.cumsum(y ** p, axis=1)], axis=1)
        sums.append(c[:, W:] - c[:, :-W])
    s1, s2, s3, s4 = sums
    mu = s1 / W
    m2 = s2 - s1 * mu
    m3 = s3 - 3 * mu * s2 + 2 * W * mu ** 3
    m4 = s4 - 4 * mu * s3 + 6 * mu ** 2 * s2 - 3 * W * mu ** 4
    sd = np.sqrt(m2 / (W - 1))
    skew = np.sqrt(W) * m3 / m2 ** 1.5
    kurt = W * m4 / m2 ** 2 - 3
    g = ref + mu + 3 * sd
    out = [np.abs(g).max(axis=0), np.abs(kurt).max(axis=0), np.abs(skew).max(axis=0)]
    elapsed = time.perf_counter() - start
    assert out[0].shape[0] == n - W + 1
    print(f"statistics {elapsed:.6f}")


if __name__ == "__main__":
    mode, ch, n, L = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    (template if mode == "template" else statistics)(ch, n, L)
