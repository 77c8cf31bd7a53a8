#!/usr/bin/python3
"""Reference values for the voxel store's running statistics and the accumulation divisors.

Writes source/cai_engines/source_scan_basic_process/tests/data/store_stats.txt:
  a line "values <N> <x...>": the stream fed into one statistic, in chunks of N;
  lines "kurtosis|skewness|sd <chunk> <value>" from scipy.stats (bias=True) and np.std(ddof=1);
  lines "divisors <total> <slots> <d...>" from np.bincount(arange(total) % slots).
Run with /usr/bin/python3 (NumPy and SciPy).
"""
import os

import numpy as np
from scipy import stats

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "source/cai_engines/source_scan_basic_process/tests/data/store_stats.txt")
rng = np.random.default_rng(20261219)
n = 7
x = rng.gamma(2.0, 1.5, size=4 * n) - 1.0
lines = ["values %d %s" % (n, " ".join(repr(float(v)) for v in x))]
for c in range(4):
    seg = x[c * n:(c + 1) * n]
    lines.append("kurtosis %d %r" % (c, float(stats.kurtosis(seg, bias=True))))
    lines.append("skewness %d %r" % (c, float(stats.skew(seg, bias=True))))
    lines.append("sd %d %r" % (c, float(np.std(seg, ddof=1))))
for total, slots in [(10, 4), (3, 4), (1000, 7), (12, 12), (0, 3)]:
    d = np.bincount(np.arange(total) % slots, minlength=slots)
    lines.append("divisors %d %d %s" % (total, slots, " ".join(str(int(v)) for v in d)))
with open(out, "w") as f:
    f.write("\n".join(lines) + "\n")
