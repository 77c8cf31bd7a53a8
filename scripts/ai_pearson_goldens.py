#!/usr/bin/python3
"""Pearson coefficients of series pairs from np.corrcoef, for the wave sample's Pearson parameters.

Pairs: seeded normal noise (200 samples), a spike-wave shape against the same shape in noise
(200), a pair riding on a large offset (1e6, 64 samples), an anti-correlated pair (50) and the
shortest series that correlate (2 and 3 samples). Writes the series and r to
analysis/ai_disease_manager/tests/data/PearsonGolden.inc.
"""
import pathlib

import numpy as np

rng = np.random.default_rng(20170609)


def spike_wave(n):
    t = np.arange(n) / n
    return np.exp(-((t - 0.2) / 0.02) ** 2) * 5.0 - np.exp(-((t - 0.5) / 0.12) ** 2) * 2.0


pairs = []
pairs.append((rng.standard_normal(200), rng.standard_normal(200)))
sw = spike_wave(200)
pairs.append((sw, sw + 0.3 * rng.standard_normal(200)))
a = rng.standard_normal(64)
pairs.append((1e6 + a, 1e6 + 0.5 * a + rng.standard_normal(64)))
b = rng.standard_normal(50)
pairs.append((b, -2.0 * b + 0.1 * rng.standard_normal(50)))
pairs.append((np.array([1.0, 2.0]), np.array([3.0, -1.0])))
pairs.append((np.array([0.5, -1.25, 4.0]), np.array([2.0, 1.0, 7.5])))


def cxx(v):
    return "{" + ", ".join(repr(float(x)) for x in v) + "}"


lines = ["// Written by scripts/ai_pearson_goldens.py: series pairs and r from np.corrcoef.", "{"]
for x, y in pairs:
    r = np.corrcoef(x, y)[0, 1]
    lines.append(f"    {{{cxx(x)},\n     {cxx(y)},\n     {float(r)!r}}},")
lines.append("}")
out = pathlib.Path(__file__).resolve().parent.parent / "analysis/ai_disease_manager/tests/data/PearsonGolden.inc"
out.parent.mkdir(parents=True, exist_ok=True)
out.write_text("\n".join(lines) + "\n")
