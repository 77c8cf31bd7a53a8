#!/usr/bin/python3
"""Writes a small FIF recording of magnetometers and planar gradiometers as a whole-head
Neuromag/Elekta system records them (outside/meg_reader_neuro_mag/tests/data/mag_grad_raw.fif),
and what MNE-Python reads back from it (mag_grad_raw.mne.json beside it).

Twelve sensor triplets (one magnetometer, two orthogonal planar gradiometers each, named as the
system names them: MEGxxx1 the magnetometer, MEGxxx2 and MEGxxx3 the gradiometers) and a trigger
channel, 4 s at 500 Hz. Fields of realistic size: magnetometers of 150 to 900 fT, gradiometers of
5 to 60 fT/cm (in the file: tesla and tesla per metre, as the system stores them), an alpha
rhythm with noise on each, so that a display that gives both kinds one amplitude draws one of
them far too large or too small.

Run: /usr/bin/python3 scripts/make_mag_grad_fixture.py
"""
import json
import os

import numpy as np
import mne

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "outside", "meg_reader_neuro_mag", "tests", "data")
os.makedirs(out, exist_ok=True)

RATE = 500.0
SECONDS = 4.0
TRIPLETS = ["0111", "0121", "0131", "0141", "0211", "0221", "0231", "0241", "0311", "0321", "0331", "0341"]

rng = np.random.default_rng(75)
n = int(RATE * SECONDS)
t = np.arange(n) / RATE

names, types, rows = [], [], []
for k, code in enumerate(TRIPLETS):
    base = code[:3]
    phase = rng.uniform(0, 2 * np.pi)
    mag_ft = rng.uniform(150.0, 900.0)
    names.append("MEG" + base + "1")
    types.append("mag")
    rows.append((mag_ft * np.sin(2 * np.pi * 10.0 * t + phase) + rng.normal(0.0, 0.1 * mag_ft, n)) * 1e-15)
    for suffix in ("2", "3"):
        grad_ft_cm = rng.uniform(5.0, 60.0)
        names.append("MEG" + base + suffix)
        types.append("grad")
        wave = grad_ft_cm * np.sin(2 * np.pi * 10.0 * t + phase + rng.uniform(-1, 1)) + rng.normal(0.0, 0.1 * grad_ft_cm, n)
        rows.append(wave * 1e-13)  # fT/cm to T/m
names.append("STI101")
types.append("stim")
stim = np.zeros(n)
for onset in (250, 1000, 1750):
    stim[onset:onset + 10] = 1.0
rows.append(stim)

info = mne.create_info(names, RATE, types)
# Sensors on a sphere of 10 cm about the head's centre, each with its own orientation, so that
# the positions a reader makes of them are distinct.
for k, ch in enumerate(info["chs"][:-1]):
    triplet = k // 3
    az = 2 * np.pi * triplet / len(TRIPLETS)
    el = 0.35 + 0.25 * (triplet % 3)
    pos = 0.1 * np.array([np.cos(el) * np.cos(az), np.cos(el) * np.sin(az), np.sin(el)])
    ez = pos / np.linalg.norm(pos)
    ex = np.cross([0.0, 0.0, 1.0], ez)
    ex /= np.linalg.norm(ex)
    ey = np.cross(ez, ex)
    ch["loc"][:12] = np.concatenate([pos, ex, ey, ez])

raw = mne.io.RawArray(np.array(rows), info, verbose=False)
path = os.path.join(out, "mag_grad_raw.fif")
raw.save(path, fmt="single", overwrite=True, verbose=False)

back = mne.io.read_raw_fif(path, preload=True, verbose=False)
data = back.get_data()
scale = {"mag": 1e15, "grad": 1e13, "stim": 1.0}  # fT, fT/cm
channels = []
for k, ch in enumerate(back.info["chs"]):
    kind = mne.io.pick.channel_type(back.info, k)
    values = data[k] * scale[kind]
    lo, hi = np.percentile(values, [2, 98])
    channels.append({
        "name": ch["ch_name"],
        "mne_type": kind,
        "unit": int(ch["unit"]),
        "first": [float(v) for v in values[:8]],
        "p2": float(lo),
        "p98": float(hi),
    })
summary = {
    "reader": "MNE-Python " + mne.__version__,
    "file": "mag_grad_raw.fif",
    "sfreq": float(back.info["sfreq"]),
    "n_times": int(back.n_times),
    "unit_scale": {"mag": "fT (x1e15)", "grad": "fT/cm (x1e13)"},
    "channels": channels,
}
with open(os.path.join(out, "mag_grad_raw.mne.json"), "w") as f:
    json.dump(summary, f, indent=1)
print(path, os.path.getsize(path), back.n_times, len(channels))
