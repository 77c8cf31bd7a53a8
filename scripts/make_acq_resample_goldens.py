#!/usr/bin/python3
"""Goldens for the acquired data set's re-sampling from the raw samples: decimation by plain
indexing (every F-th raw sample) and, with averaging, the mean of the F raw samples from there,
indices past the last raw sample reading the last one; N0 / F + 1 working samples.

Writes acquisition/me_acquisition_data/tests/data/AcqResampleGoldens.inc (C++ arrays)."""
import os
import numpy as np

rng = np.random.default_rng(20261231)
N0 = 1000
# A full channel and a shorter one, whose reads past its end take its last sample.
raws = [rng.normal(0.0, 50.0, N0), rng.normal(3.0, 1.0, 997)]
cases = [(1, False), (3, False), (3, True), (4, True), (7, False), (7, True), (16, True)]


def resample(raw, factor, average):
    length = N0 // factor + 1
    last = len(raw) - 1
    idx = np.minimum(np.arange(length) * factor, last)
    if factor > 1 and average:
        total = np.zeros(length)
        for j in range(factor):  # summed in index order, as the data set does
            total += raw[np.minimum(idx + j, last)]
        return total / factor
    return raw[idx]


def arr(name, values):
    body = ", ".join(repr(float(x)) for x in np.asarray(values, dtype=float).ravel())
    return f"constexpr double {name}[{len(values)}] = {{{body}}};"


out = ["// Made by scripts/make_acq_resample_goldens.py; do not edit.", f"constexpr long long kResampleN0 = {N0};"]
for c, raw in enumerate(raws):
    out.append(arr(f"kResampleRaw{c}", raw))
rows = []
for k, (factor, average) in enumerate(cases):
    for c, raw in enumerate(raws):
        out.append(arr(f"kResampled{k}_{c}", resample(raw, factor, average)))
    rows.append(f"{{{factor}, {'true' if average else 'false'}, kResampled{k}_0, kResampled{k}_1}}")
out.append("struct ResampleGolden { long long factor; bool average; const double* channel0; const double* channel1; };")
out.append("constexpr ResampleGolden kResampleGoldens[] = {" + ", ".join(rows) + "};")

path = os.path.join(os.path.dirname(__file__), "..", "acquisition", "me_acquisition_data", "tests", "data",
                    "AcqResampleGoldens.inc")
with open(path, "w") as f:
    f.write("\n".join(out) + "\n")
