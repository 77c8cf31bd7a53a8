#!/usr/bin/python3
"""Goldens for the acquisition trial tests: reference subtraction on a small trial and the three
2D layout projections, computed with NumPy from the formulas the trial implements.

Writes acquisition/me_acquisition_data/tests/data/AcqTrialGoldens.inc (C++ arrays)."""
import os
import numpy as np

rng = np.random.default_rng(20261231)
out = []


def arr(name, values, ctype="double"):
    v = np.asarray(values, dtype=float).ravel()
    body = ", ".join(repr(float(x)) for x in v)
    out.append(f"constexpr {ctype} {name}[{len(v)}] = {{{body}}};")


# ---- reference subtraction ------------------------------------------------------------------
# Five EEG channels of different lengths; samples and raw buffers differ (the samples have been
# processed), so the individual references can be told to start from the raw buffers.
lengths = [8, 6, 8, 8, 5]
raw = [rng.normal(0, 10, n).round(6) for n in lengths]
wave = [r * 1.5 + 0.25 for r in raw]
for i, (w, r) in enumerate(zip(wave, raw)):
    arr(f"kWave{i}", w)
    arr(f"kRaw{i}", r)
out.append("constexpr int kLengths[5] = {" + ", ".join(map(str, lengths)) + "};")

# Common reference: operators channel 0 (weight 1.0) and channel 1 (weight 0.5), divisor 2,
# channel list {2, 3, 4, 0}: reference channel 0 is itself re-referenced.
L = max(lengths[0], lengths[1])
R = np.zeros(L)
R[: lengths[0]] += 1.0 * wave[0]
R[: lengths[1]] += 0.5 * wave[1]
R /= 2.0
cr = [w.copy() for w in wave]
for ch in (2, 3, 4, 0):
    n = min(lengths[ch], L)
    cr[ch][:n] -= R[:n]
for i in range(5):
    arr(f"kCommonRef{i}", cr[i])

# Individual references: unit A, input channel 2, operators 0 and 1 (weights 1.0 and -0.5),
# divisor 4; unit B, input channel 3 found by its name, single operator channel 4.
Lraw = max(len(r) for r in (raw[0], raw[1], raw[4]))
refA = np.zeros(Lraw)
refA[: lengths[0]] += 1.0 * raw[0]
refA[: lengths[1]] += -0.5 * raw[1]
refA /= 4.0
ir = [w.copy() for w in wave]
ir[2] = raw[2].copy()
n = min(lengths[2], Lraw)
ir[2][:n] -= refA[:n]
ir[3] = raw[3].copy()
n = min(lengths[3], lengths[4])
ir[3][:n] -= raw[4][:n]
for i in range(5):
    arr(f"kIndividualRef{i}", ir[i])

# ---- 2D layouts ---------------------------------------------------------------------------
# MEG measurement sensors (first-coil positions, y is the height), kinds 100..103.
pos = np.array([[-80, 20, 10], [0, 90, -5], [70, 40, 30], [10, 60, -60], [-30, 5, 50], [45, 75, 20]], float)
flags = np.array([1, 0, 1, 1, 1, 1])
arr("kSensorPos", pos)
out.append("constexpr int kSensorFlags[6] = {" + ", ".join(map(str, flags)) + "};")

lo, hi = pos.min(0), pos.max(0)
cx, cz = (lo[0] + hi[0]) * 0.5, (lo[2] + hi[2]) * 0.5
lift = -lo[1] if lo[1] < 0 else 0.0
a, b, h = pos[:, 0] - cx, pos[:, 2] - cz, pos[:, 1] + lift


def frame(u, v):
    return [u.min(), u.max(), v.min(), v.max()]


# Standard projection with scale 2.
H = max(h.max(), np.finfo(float).tiny)
t = h / H + 1
u, v = a / t, b / t
scale = 2.0
u, v = (u - u.min()) / scale, (v - v.min()) / scale
arr("kStdU", u)
arr("kStdV", v)
arr("kStdFrame", frame(u, v))

# Selected projection over the flagged sensors.
sel = flags != 0
H = max(h[sel].max(), np.finfo(float).tiny)
t = h / (2 * H) + 1
u, v = a / t, b / t
u, v = u - u[sel].min(), v - v[sel].min()
arr("kProU", np.where(sel, u, 0.0))
arr("kProV", np.where(sel, v, 0.0))
arr("kProFrame", frame(u[sel], v[sel]))

# Azimuthal equidistant flattening, height y as the third argument.
x, z, y = pos[:, 0], pos[:, 2], pos[:, 1]
rho = np.hypot(x, z)
r = np.sqrt(rho**2 + y**2)
theta = np.where(rho >= r, np.pi / 2, np.arcsin(np.minimum(1.0, rho / r)))
theta = np.where((y < 0) & (rho < r), np.pi - theta, theta)
phi = np.where((x == 0) & (z == 0), 0.0, np.arctan2(z, x))
u = np.cos(phi) * theta / (0.6 * np.pi)
v = np.sin(phi) * theta / (0.6 * np.pi)
u, v = u - u.min(), v - v.min()
arr("kAziU", u)
arr("kAziV", v)
arr("kAziFrame", frame(u, v))

path = os.path.join(os.path.dirname(__file__), "..", "acquisition", "me_acquisition_data", "tests", "data",
                    "AcqTrialGoldens.inc")
with open(path, "w") as f:
    f.write("// Written by scripts/make_acq_trial_goldens.py; do not edit.\n")
    f.write("\n".join(out) + "\n")
