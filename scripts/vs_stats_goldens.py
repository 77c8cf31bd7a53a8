#!/usr/bin/python3
"""Goldens for the virtual wave statistics tests.

Writes four channel courses and, for every channel window and for the pooled samples of
channel groups, the measures scipy.stats gives with bias=False (skewness G1, Fisher
excess kurtosis G2, variance with ddof=1), plus min, mean, max, |x| min/mean/max and RMS.

Format: "channel <i> <n>" then one line of n samples (the courses, whole);
"window <name> <first> <last> <channel ids...>" then one line of the 11 measures of the
samples first..last of those channels taken together, in the order kurtosis, skewness,
variance, standard deviation, min, mean, max, absMin, absMean, absMax, rms.
"""
import sys
import numpy as np
from scipy import stats

rng = np.random.default_rng(20261229)
courses = [
    rng.gamma(2.0, 1.5, 120) - 1.0,
    np.sin(np.arange(120) * 0.17) * 3.0 + rng.normal(0, 0.5, 120),
    rng.standard_t(5, 120) * 1e-3,
    rng.uniform(-2.0, 5.0, 120),
]
windows = [
    ("ch0_all", 0, 119, [0]),
    ("ch1_all", 0, 119, [1]),
    ("ch2_all", 0, 119, [2]),
    ("ch3_all", 0, 119, [3]),
    ("ch0_part", 10, 89, [0]),
    ("ch1_part", 10, 89, [1]),
    ("ch2_part", 10, 89, [2]),
    ("ch3_part", 10, 89, [3]),
    ("pool_012", 10, 89, [0, 1, 2]),
    ("pool_all", 10, 89, [0, 1, 2, 3]),
    ("pool_13", 0, 119, [1, 3]),
]


def measures(x):
    a = np.abs(x)
    return [stats.kurtosis(x, fisher=True, bias=False), stats.skew(x, bias=False), np.var(x, ddof=1),
            np.std(x, ddof=1), x.min(), x.mean(), x.max(), a.min(), a.mean(), a.max(),
            np.sqrt(np.mean(x * x))]


out = []
for i, c in enumerate(courses):
    out.append(f"channel {i} {len(c)}")
    out.append(" ".join(repr(float(v)) for v in c))
for name, first, last, ids in windows:
    x = np.concatenate([courses[i][first:last + 1] for i in ids])
    out.append(f"window {name} {first} {last} " + " ".join(str(i) for i in ids))
    out.append(" ".join(repr(float(v)) for v in measures(x)))
path = sys.argv[1] if len(sys.argv) > 1 else "virtual_sensors/virtual_sensor_analysis/tests/data/stats_goldens.txt"
with open(path, "w") as f:
    f.write("\n".join(out) + "\n")
