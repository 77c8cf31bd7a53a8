#!/usr/bin/python3
"""Reference values for the lead-field operators and pair fits of the amplitude CxC pipeline.

A small fixture made here (seeded): one voxel's lead fields of 7 sensors with 3 moment
components, and a trial of 10 samples per sensor from a planted source moment plus noise. For
every operator code 0 to 9 it writes, computed with NumPy from the operator table:
  "ops":       all 7 x 7 pair records (pair (a, b) at a x 7 + b): kind, combined vector,
               strength (root mean square of the vector);
  "pick_operate": the 5 strongest sensors (root mean square of their lead field, ties to the
               earlier), then the operator on them: the 25 pairs (sensor positions and kind);
  "operate_pick": the operator on all 49 pairs, then the 16 strongest (ties to the earlier);
and for both picks, at row 2 of the window of all 10 samples: the measured pair values
(difference, sum, product of the two channels' samples; population covariance and Pearson
correlation over the running window of 3 samples from np.cov(bias=True) and np.corrcoef on
sliding_window_view), and the least-squares fit: the moment from the difference and sum pairs
(rows A -/+ B), the source covariance Q from the product, covariance and correlation pairs (rows
A_i B_i for the diagonal, A_i B_j + A_j B_i for i < j), the computed values of every pair, and
whether each part's design has full column rank (only then are its unknowns unique).
Writes source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/data/operator_goldens.json.
Run with /usr/bin/python3 (NumPy).
"""
import json
import os

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

S, C, T, L, K, B, ROW = 7, 3, 10, 3, 5, 4, 2
rng = np.random.default_rng(20240612)
lf = rng.normal(size=(S, C))
moment = rng.normal(size=(T, C)) + np.array([1.0, -0.5, 0.25])
samples = (lf @ moment.T) + 0.05 * rng.normal(size=(S, T))  # sensors x samples

DIF, SUM, PRO, COV, CRL = 0, 1, 2, 3, 4


def kind_of(code, a, b):
    """The operator table: the kind of pair (outer a, inner b) by b < a, b = a, b > a."""
    where = 0 if b < a else (1 if b == a else 2)
    table = {
        0: (DIF, SUM, PRO),
        1: (SUM, DIF, DIF),
        2: (SUM, SUM, DIF),
        3: (DIF, DIF, DIF),
        4: (DIF, SUM, DIF),
        5: (SUM, SUM, SUM),
        6: (PRO, PRO, PRO),
        7: (SUM, SUM, PRO),
        8: (COV, COV, COV),
        9: (CRL, CRL, CRL),
    }
    return table[code][where]


def vector(kind, A, B):
    if kind == DIF:
        return A - B
    if kind == SUM:
        return A + B
    return A * B  # products, covariances and correlations: the component-wise product


def strength(v):
    return float(np.sqrt(np.sum(v * v) / len(v)))


def operate(code, fields):
    n = len(fields)
    out = []
    for a in range(n):
        for b in range(n):
            k = kind_of(code, a, b)
            v = vector(k, fields[a], fields[b])
            out.append((a, b, k, v, strength(v)))
    return out


def strongest(values, count):
    return sorted(range(len(values)), key=lambda i: (-values[i], i))[:count]


def series(kind, x, y):
    if kind == DIF:
        return x - y
    if kind == SUM:
        return x + y
    if kind == PRO:
        return x * y
    wx, wy = sliding_window_view(x, L), sliding_window_view(y, L)
    if kind == COV:
        return np.array([np.cov(p, q, bias=True)[0, 1] for p, q in zip(wx, wy)])
    return np.array([np.corrcoef(p, q)[0, 1] for p, q in zip(wx, wy)])


def fit(pairs):
    """pairs: (a, b, kind) with a, b sensor positions. Returns the fit at ROW."""
    measured = np.array([series(k, samples[a], samples[b])[ROW] for a, b, k in pairs])
    lin = [i for i, (_, _, k) in enumerate(pairs) if k in (DIF, SUM)]
    quad = [i for i, (_, _, k) in enumerate(pairs) if k not in (DIF, SUM)]
    computed = np.zeros(len(pairs))
    out = {"measured": measured.tolist(), "moment": [], "covariance": []}
    if lin:
        D = np.array([vector(pairs[i][2], lf[pairs[i][0]], lf[pairs[i][1]]) for i in lin])
        m = np.linalg.lstsq(D, measured[lin], rcond=None)[0]
        computed[lin] = D @ m
        out["moment"] = m.tolist()
        out["moment_unique"] = bool(np.linalg.matrix_rank(D) == C)
    if quad:
        upper = [(i, j) for i in range(C) for j in range(i, C)]  # xx, xy, xz, yy, yz, zz
        rows = []
        for q in quad:
            A, Bv = lf[pairs[q][0]], lf[pairs[q][1]]
            rows.append([A[i] * Bv[i] if i == j else A[i] * Bv[j] + A[j] * Bv[i] for i, j in upper])
        D = np.array(rows)
        Q = np.linalg.lstsq(D, measured[quad], rcond=None)[0]
        computed[quad] = D @ Q
        out["covariance"] = Q.tolist()
        out["covariance_unique"] = bool(np.linalg.matrix_rank(D) == len(upper))
    out["computed"] = computed.tolist()
    return out


codes = []
for code in range(10):
    ops = operate(code, list(lf))
    sensor_strength = [strength(lf[j]) for j in range(S)]
    order = strongest(sensor_strength, K)
    work = operate(code, [lf[j] for j in order])
    pick_operate = [(order[a], order[b], k) for a, b, k, _, _ in work]
    best = strongest([r[4] for r in ops], B * B)
    operate_pick = [(ops[i][0], ops[i][1], ops[i][2]) for i in best]
    codes.append({
        "code": code,
        "ops": [{"a": a, "b": b, "kind": k, "lf": v.tolist(), "strength": s} for a, b, k, v, s in ops],
        "pick_operate": {"pairs": [list(p) for p in pick_operate], **fit(pick_operate)},
        "operate_pick": {"pairs": [list(p) for p in operate_pick], **fit(operate_pick)},
    })

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/data/operator_goldens.json")
doc = {
    "sensors": S, "components": C, "samples": T, "window": L, "pick": K, "beams": B, "row": ROW,
    "lf": lf.ravel().tolist(), "trial": samples.ravel().tolist(), "codes": codes,
}
with open(out, "w") as f:
    json.dump(doc, f, indent=1)
print(out)
