#!/usr/bin/python3
"""Goldens of the EEG dipole fit and the MUSIC scan (numpy, scipy, MNE 1.3).

Writes source/eeg_source_process/tests/data/eeg_fit_goldens.txt:
- a 64-electrode montage (biosemi64) projected onto the outer sphere, the 4-shell model,
- noise-free data of one dipole from MNE's sphere forward, average-referenced, with the true
  position and moment and mne.fit_dipole's position, moment and goodness of fit per sample,
- MUSIC cases (one and two sources) on data from a NumPy restatement of the exact 4-shell
  series, a grid with the sources on it, and the expected values -1/2 ln(1 - c^2), c being the
  largest subspace correlation between a point's average-referenced lead field and the signal
  subspace (scipy.linalg.subspace_angles).

Run: /usr/bin/python3 scripts/make_eeg_fit_goldens.py [out]
"""
import os
import sys

import mne
import numpy as np
import scipy.linalg
from scipy.special import lpmv

assert mne.__version__.startswith("1.3"), mne.__version__
mne.set_log_level("ERROR")

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    HERE, "..", "source", "eeg_source_process", "tests", "data", "eeg_fit_goldens.txt")

RADII = np.array([0.071, 0.072, 0.079, 0.085])
SIGMAS = np.array([0.33, 1.0, 0.004, 0.33])

montage = mne.channels.make_standard_montage("biosemi64")
pos = montage.get_positions()["ch_pos"]
names = list(pos.keys())
elec = np.array([pos[k] for k in names])
elec = elec / np.linalg.norm(elec, axis=1, keepdims=True) * RADII[3]
n = len(names)
assert n == 64


def series_lead_field(r0, electrodes):
    """Exact 4-shell series, electrodes on the outer sphere, unit dipoles along x, y, z."""
    R = RADII
    s = SIGMAS
    if np.linalg.norm(r0) < 1e-5:  # a dipole at the centre is moved off it, as ours does
        r0 = np.array([0.0, 0.0, 1e-5])
    H = np.linalg.norm(r0)
    x1, x2, x3 = s[0] / s[1], s[1] / s[2], s[2] / s[3]
    m = np.arange(1, 201, dtype=float)
    e = 2 * m + 1
    A = ((m + 1) * ((x2 * (m + 1) + m) * (x1 - 1) * (R[0] / R[2]) ** e
                    + (x2 - 1) * (m * x1 + m + 1) * (R[1] / R[2]) ** e)
         * ((x3 * (m + 1) + m) * (R[2] / R[3]) ** e + (x3 - 1) * m)
         + (m * (m + 1) * (x1 - 1) * (x2 - 1) * (R[0] / R[1]) ** e
            + (m * x2 + m + 1) * (m * x1 + m + 1))
         * (m * x3 + m + 1 + (x3 - 1) * (m + 1) * (R[2] / R[3]) ** e))
    f = e ** 4 / A * (H / R[3]) ** (m - 1)
    K = 1.0 / (4 * np.pi * s[3] * R[3] ** 2)
    z = r0 / H
    out = np.zeros((len(electrodes), 3))
    for i, r in enumerate(electrodes):
        u = r / np.linalg.norm(r)
        c = np.clip(u @ z, -1, 1)
        S = np.sum(f * lpmv(0, m, c))
        T = np.sum(f / m * lpmv(1, m, c))
        tang = u - c * z
        tn = np.linalg.norm(tang)
        # Potential of a radial unit dipole (along z) and of a tangential one along tang.
        out[i] += S * K * z
        if tn > 0:
            out[i] += -T * K * tang / tn
    return out


def average_reference(a):
    return a - a.mean(axis=0, keepdims=True)


lines = []


def put(key, arr):
    arr = np.atleast_2d(np.asarray(arr, dtype=float))
    lines.append("%s %d %d" % (key, arr.shape[0], arr.shape[1]))
    for row in arr:
        lines.append(" ".join("%.17g" % v for v in row))


put("electrodes", elec)
put("radii", RADII)
put("sigmas", SIGMAS)

# Fit: one dipole, fixed orientation, T samples of varying amplitude, noise-free.
true_pos = np.array([0.010, 0.020, 0.050])
true_ori = np.array([0.6, -0.3, 0.74])
true_ori /= np.linalg.norm(true_ori)
amps = np.array([20e-9, 35e-9, 50e-9, 30e-9, 10e-9])
T = len(amps)
info = mne.create_info(names, 1000.0, "eeg")
mont = mne.channels.make_dig_montage(ch_pos=dict(zip(names, elec)), coord_frame="head")
info.set_montage(mont)
sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.0), head_radius=RADII[3],
                               relative_radii=RADII / RADII[3], sigmas=SIGMAS)
dip = mne.Dipole(np.arange(T) / 1000.0, np.tile(true_pos, (T, 1)), amps,
                 np.tile(true_ori, (T, 1)), np.ones(T))
fwd, stc = mne.make_forward_dipole(dip, sphere, info)
gain = fwd["sol"]["data"]  # n x T, one fixed-orientation source per sample
data = np.array([gain[:, t] * amps[t] for t in range(T)]).T  # n x T
evoked = mne.EvokedArray(data, info, tmin=0.0)
evoked.set_eeg_reference(projection=True)
cov = mne.make_ad_hoc_cov(info)
fit, _ = mne.fit_dipole(evoked, cov, sphere, n_jobs=1)
put("fit_data", data.T)
put("fit_true_position", true_pos)
put("fit_true_moments", np.outer(amps, true_ori))
put("mne_positions", fit.pos)
put("mne_moments", fit.ori * fit.amplitude[:, None])
put("mne_gof", fit.gof / 100.0)

# MUSIC: sources on a grid, data from the exact series.
rng = np.random.default_rng(7)
grid = []
step = 0.01
for gx in np.arange(-0.06, 0.0601, step):
    for gy in np.arange(-0.06, 0.0601, step):
        for gz in np.arange(-0.02, 0.0701, step):
            grid.append((gx, gy, gz))
grid.append((0.0, 0.0, 0.075))  # outside the innermost sphere
grid = np.round(np.array(grid), 12)
put("music_grid", grid)
cases = [[(0.02, 0.01, 0.05)], [(0.02, 0.01, 0.05), (-0.03, -0.02, 0.03)]]
for ci, sources in enumerate(cases):
    Ts = 40
    sig = np.zeros((n, Ts))
    for sp in sources:
        L = series_lead_field(np.array(sp), elec)
        q = rng.standard_normal((3, 1)) * 1e-8
        q = q / np.linalg.norm(q) * 2e-8
        sig += L @ q @ rng.standard_normal((1, Ts))
    sig += 1e-6  # a common offset that the reference and the covariance remove
    Xa = average_reference(sig)
    Xc = Xa - Xa.mean(axis=1, keepdims=True)
    C = Xc @ Xc.T / Ts
    w, V = np.linalg.eigh(C)
    p = len(sources)
    Vs = V[:, np.argsort(w)[::-1][:p]]
    vals = []
    for g in grid:
        if np.linalg.norm(g) > RADII[0]:
            vals.append(0.0)
            continue
        L = average_reference(series_lead_field(g, elec))
        theta = np.min(scipy.linalg.subspace_angles(L, Vs))
        t = max(np.sin(theta) ** 2, np.finfo(float).tiny)
        vals.append(-0.5 * np.log(t))
    put("music_data_%d" % (ci + 1), sig.T)
    put("music_sources_%d" % (ci + 1), np.array(sources))
    put("music_values_%d" % (ci + 1), np.array(vals)[None, :])

os.makedirs(os.path.dirname(OUT), exist_ok=True)
with open(OUT, "w") as f:
    f.write("\n".join(lines) + "\n")
print("wrote", OUT)
print("mne fit error vs true (mm):", np.linalg.norm(fit.pos - true_pos, axis=1) * 1e3)
print("mne gof:", fit.gof)

# The restated series and MNE's (Berg-Scherg) forward agree to MNE's approximation error.
check = average_reference(series_lead_field(true_pos, elec) @ true_ori[:, None])[:, 0]
ref = gain[:, 0] - gain[:, 0].mean()
err = np.abs(check - ref).max() / np.abs(ref).max()
print("series against MNE forward (relative):", err)
assert err < 5e-3
