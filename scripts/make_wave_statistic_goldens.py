#!/usr/bin/python3
"""Reference statistics of trial windows for the wave statistics tests, made with SciPy.

The tests build the same channels from a seeded splitmix64 generator whose doubles are
bit-identical in both languages (uniform values in [-1, 1)), combined only by single IEEE
operations. Each channel is SAMPLES long; the window is FIRST..LAST inclusive. Per channel and
per pooled group (the concatenated samples of its channels) the reference holds scipy.stats
kurtosis (Fisher, bias=True), skew (bias=True), the variance with divisor n - 1, its square
root, minimum, mean, maximum, smallest and largest absolute value and the root mean square.
One channel has mean 1e9 and standard deviation 1, which a naive sum of squares cannot
resolve. Written to analysis/wave_result/analyze/tests/data/WaveStatisticGoldens.inc.

Run: /usr/bin/python3 scripts/make_wave_statistic_goldens.py
"""
import math
import os
from fractions import Fraction

import numpy as np
import scipy.stats

SAMPLES, FIRST, LAST = 2000, 100, 1899
SQRT3 = 1.7320508075688772

# name, seed, kind: (scale, shift) of uniform, or "skewed" with its scale and shift
CHANNELS = [
    ("MLF11", 11, "uniform", 2.0, 0.5),
    ("MRF12", 12, "skewed", 1.0, 0.0),
    ("MLC21", 13, "uniform", 10.0, -3.0),
    ("MRT33", 14, "skewed", 0.5, 1.0),
    ("MZC01", 15, "uniform", 1.0, 0.0),
    ("MLO11", 16, "uniform", SQRT3, 1e9),
    ("MRP42", 17, "uniform", 3.0, 0.0),
    ("MLF23", 18, "skewed", 2.0, -1.0),
    ("MLC35", 19, "skewed", 3.0, 0.25),
    ("MRC14", 20, "uniform", 4.0, 2.0),
]
# group name tests in table order; the last is every channel
GROUPS = [("L", "F"), ("R", "F"), ("L", "C"), ("R", "C"), ("L", "T"), ("R", "T"), ("L", "P"), ("R", "P"),
          ("L", "O"), ("R", "O"), ("Z", None), (None, None)]


def splitmix(count, seed):
    mask = np.uint64(0xFFFFFFFFFFFFFFFF)
    with np.errstate(over='ignore'):
        z = (np.uint64(seed) + (np.arange(1, count + 1, dtype=np.uint64) * np.uint64(0x9E3779B97F4A7C15))) & mask
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z = z ^ (z >> np.uint64(31))
    return z >> np.uint64(11)


def uniform(count, seed):
    return splitmix(count, seed).astype(np.float64) * (2.0 ** -53) * 2.0 - 1.0


def channel(seed, kind, scale, shift):
    u = uniform(SAMPLES, seed)
    x = (2.0 * u * u * u + u) if kind == "skewed" else u
    return x * scale + shift


def exact(x):
    """The same values from the exact rational sums of the doubles."""
    fx = [Fraction(float(v)) for v in x]
    n = len(fx)
    m = sum(fx) / n
    d = [v - m for v in fx]
    m2 = sum(t * t for t in d)
    m3 = sum(t ** 3 for t in d)
    m4 = sum(t ** 4 for t in d)
    var = m2 / (n - 1)
    return [float(m4 * n / (m2 * m2)) - 3.0, float(m3 / n) / float(m2 / n) ** 1.5, float(var),
            math.sqrt(var), x.min(), float(m), x.max(), np.abs(x).min(), np.abs(x).max(),
            math.sqrt(float(sum(v * v for v in fx) / n))]


def stats(x):
    # Far from zero SciPy's own moments lose digits (its skewness of the 1e9 channel is off by
    # 1e-7): there the exact sums are the reference.
    if abs(float(np.mean(x))) > 1e6 and np.std(x) < 1e3:
        return exact(x)
    return [scipy.stats.kurtosis(x, fisher=True, bias=True), scipy.stats.skew(x, bias=True), np.var(x, ddof=1),
            np.sqrt(np.var(x, ddof=1)), x.min(), x.mean(), x.max(), np.abs(x).min(), np.abs(x).max(),
            np.sqrt(np.mean(x * x))]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(os.path.dirname(here), "analysis", "wave_result", "analyze", "tests", "data")
    os.makedirs(out, exist_ok=True)
    windows = [channel(s, k, a, b)[FIRST:LAST + 1] for _, s, k, a, b in CHANNELS]
    lines = ["// Made by scripts/make_wave_statistic_goldens.py with SciPy %s; do not edit." % scipy.__version__,
             "constexpr int kSamples = %d, kFirst = %d, kLast = %d;" % (SAMPLES, FIRST, LAST),
             "struct ChannelSpec { const char* name; unsigned long long seed; bool skewed; double scale, shift; };",
             "const ChannelSpec kChannels[] = {"]
    for name, seed, kind, a, b in CHANNELS:
        lines.append('    {"%s", %d, %s, %r, %r},' % (name, seed, "true" if kind == "skewed" else "false", a, b))
    lines.append("};")
    lines.append("// kurtosis, skewness, variance, deviation, min, mean, max, absMin, absMax, rms")
    lines.append("const double kChannelStats[][10] = {")
    for w in windows:
        lines.append("    {%s}," % ", ".join(repr(float(v)) for v in stats(w)))
    lines.append("};")
    lines.append("const int kGroupCounts[] = {%s};" % ", ".join(
        str(sum(1 for n, *_ in CHANNELS if (g[0] is None or (g[0] in n and (g[1] is None or g[1] in n)))))
        for g in GROUPS))
    lines.append("const double kGroupStats[][10] = {")
    for g in GROUPS:
        picked = [w for (n, *_), w in zip(CHANNELS, windows) if g[0] is None or (g[0] in n and (g[1] is None or g[1] in n))]
        values = stats(np.concatenate(picked)) if picked else [0.0] * 10
        lines.append("    {%s}," % ", ".join(repr(float(v)) for v in values))
    lines.append("};")
    with open(os.path.join(out, "WaveStatisticGoldens.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
