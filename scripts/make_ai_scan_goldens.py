#!/usr/bin/python3
"""Reference values of the AI window scans: a synthetic 8-channel recording with a spike-wave
embedded 5 times (one negated, one in the last L samples) in seeded noise, the Pearson hits of a
template scan (np.corrcoef per window) and window moments (scipy.stats) of a channel with an
offset. The recording is regenerated bit for bit by the tests (same generator, same order), so
only the results are stored: analysis/ai_analysis/tests/data/ai_scan_goldens.txt."""
import math
import os

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view
from scipy import stats

MASK = (1 << 64) - 1
CH, N, L = 8, 20000, 200
COPIES = [(1, 1500, 1.0), (3, 5200, 0.8), (5, 9000, -1.2), (2, 14000, 1.1), (7, N - L, 0.9)]
THRESHOLD = 0.5
W = 100


class Lcg:
    def __init__(self, seed):
        self.s = seed

    def uniform(self):
        self.s = (self.s * 6364136223846793005 + 1442695040888963407) & MASK
        return (self.s >> 11) * (2.0 ** -53)


def spike_wave(k):
    spike = 1.5 * math.exp(-((k - 40.0) / 5.0) ** 2)
    wave = -0.6 * math.exp(-((k - 110.0) / 30.0) ** 2)
    return spike + wave


def recording():
    g = Lcg(20261231)
    root3 = math.sqrt(3.0)
    x = np.zeros((CH, N))
    for c in range(CH):
        for i in range(N):
            u = g.uniform() + g.uniform() + g.uniform() + g.uniform()
            x[c, i] = 0.1 * (u - 2.0) * root3
    for c, p, a in COPIES:
        for k in range(L):
            x[c, p + k] += a * spike_wave(k)
    x[4] += 50.0  # an offset channel for the moments
    return x


def main():
    x = recording()
    tpl = np.array([spike_wave(k) for k in range(L)])
    lines = []
    # Hits: per window start the channel with the largest |r| above the threshold.
    r = np.zeros((CH, N - L + 1))
    for c in range(CH):
        win = sliding_window_view(x[c], L)
        wc = win - win.mean(axis=1, keepdims=True)
        tc = tpl - tpl.mean()
        r[c] = (wc @ tc) / np.sqrt((wc * wc).sum(axis=1) * (tc * tc).sum())
    hits = []
    for i in range(N - L + 1):
        a = np.abs(r[:, i])
        c = int(np.argmax(a))
        if a[c] > THRESHOLD:
            # the coefficient itself from np.corrcoef on that window
            rc = np.corrcoef(x[c, i:i + L], tpl)[0, 1]
            hits.append((i, c, rc))
    lines.append(f"hits {len(hits)}")
    lines += [f"{i} {c} {rc:.17g}" for i, c, rc in hits]
    # Moments of channel 4 (offset 50) and channel 5 (a negated copy) for every 37th window.
    for c in (4, 5):
        win = sliding_window_view(x[c], W)
        idx = list(range(0, N - W + 1, 37)) + [N - W]
        lines.append(f"moments {c} {W} {len(idx)}")
        for s in idx:
            v = win[s]
            lines.append(f"{s} {v.mean():.17g} {v.std(ddof=1):.17g} {stats.skew(v, bias=True):.17g} "
                         f"{stats.kurtosis(v, fisher=True, bias=True):.17g}")
    out = os.path.join(os.path.dirname(__file__), "..", "analysis", "ai_analysis", "tests", "data",
                       "ai_scan_goldens.txt")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
