#!/usr/bin/python3
"""Writes the goldens of the live average reference: a small trial of EEG and MEG channels and
the channels after the common-average (kind 1) and reference-channel (kind 0) montage over a
range, computed with NumPy."""
import numpy as np

N, FROM, TO = 12, 3, 9          # range from ... to, both included
rng = np.random.default_rng(45105)
eeg = rng.normal(size=(4, N))   # EEG measurement channels; channel 3 has no samples
eeg_ref = rng.normal(size=(2, N))
meg = rng.normal(size=(3, N))
meg_ref = rng.normal(size=(1, N))
r = slice(FROM, TO + 1)

def after(meas, wave):
    out = meas.copy()
    out[:, r] -= wave[r]
    return out

# Kind 1: the sum of the EEG channels with samples over the count of all EEG measurement channels.
eeg_avg = np.zeros(N); eeg_avg[r] = eeg[:3, r].sum(axis=0) / 4
meg_avg = np.zeros(N); meg_avg[r] = meg[:, r].mean(axis=0)
# Kind 0: the mean of the reference channels.
eeg_refw = np.zeros(N); eeg_refw[r] = eeg_ref[:, r].mean(axis=0)
meg_refw = np.zeros(N); meg_refw[r] = meg_ref[0, r]

def arr(name, a):
    a = np.atleast_2d(a)
    rows = ",\n".join("  {" + ", ".join(repr(float(v)) for v in row) + "}" for row in a)
    return f"constexpr double {name}[{a.shape[0]}][{a.shape[1]}] = {{\n{rows}}};\n"

with open("acquisition/me_acquisition_data_process/tests/data/MontageGoldens.inc", "w") as f:
    f.write("// Written by scripts/make_acq_montage_goldens.py.\n")
    f.write(f"constexpr int kMtgN = {N}, kMtgFrom = {FROM}, kMtgTo = {TO};\n")
    for name, a in [("kEeg", eeg), ("kEegRef", eeg_ref), ("kMeg", meg), ("kMegRef", meg_ref),
                    ("kEegAfterAvg", after(eeg[:3], eeg_avg)), ("kMegAfterAvg", after(meg, meg_avg)),
                    ("kEegAvgWave", eeg_avg), ("kEegAfterRef", after(eeg[:3], eeg_refw)),
                    ("kMegAfterRef", after(meg, meg_refw))]:
        f.write(arr(name, a))
