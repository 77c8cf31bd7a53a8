#!/usr/bin/python3
"""Writes a FIF recording of many channels (outside/meg_reader_neuro_mag/tests/data/
many_channels_raw.fif), too many for one column of the waveform view, and what NumPy makes of
MNE-Python's reading of it (many_channels_raw.stats.json beside it): the minimum, the mean, the
maximum and the RMS of the MEG channels' values at one sample (the RMS over the channels' values)
and over a range of samples (the largest of the channels' own RMS values over the range, the
mean of their means), of the magnetometers in femtotesla and of the gradiometers in femtotesla
per centimetre apart, as the system keeps them.

Sixty-four sensor triplets (one magnetometer, two planar gradiometers each, named MEGxxx1,
MEGxxx2 and MEGxxx3 as the system names them) and a trigger channel, 1.5 s at 200 Hz: an alpha
rhythm with noise on each, magnetometers of 150 to 900 fT, gradiometers of 5 to 60 fT/cm.

Run: /usr/bin/python3 scripts/make_many_channel_fif_fixture.py
"""
import json
import os

import numpy as np
import mne

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "outside", "meg_reader_neuro_mag", "tests", "data")
os.makedirs(out, exist_ok=True)

RATE = 200.0
SAMPLES = 300
TRIPLETS = 64
CURSOR = 123
RANGE = (50, 250)  # first and last sample, both included

rng = np.random.default_rng(306)
t = np.arange(SAMPLES) / RATE
names, types, rows = [], [], []
for k in range(TRIPLETS):
    base = "%02d%d" % (k // 4 + 1, k % 4 + 1)
    phase = rng.uniform(0, 2 * np.pi)
    mag_ft = rng.uniform(150.0, 900.0)
    names.append("MEG" + base + "1")
    types.append("mag")
    rows.append((mag_ft * np.sin(2 * np.pi * 10.0 * t + phase) + rng.normal(0.0, 0.1 * mag_ft, SAMPLES)) * 1e-15)
    for suffix in ("2", "3"):
        grad = rng.uniform(5.0, 60.0)
        names.append("MEG" + base + suffix)
        types.append("grad")
        wave = grad * np.sin(2 * np.pi * 10.0 * t + phase + rng.uniform(-1, 1)) + rng.normal(0.0, 0.1 * grad, SAMPLES)
        rows.append(wave * 1e-13)  # fT/cm to T/m
names.append("STI101")
types.append("stim")
stim = np.zeros(SAMPLES)
stim[100:105] = 1.0
rows.append(stim)

info = mne.create_info(names, RATE, types)
for k, ch in enumerate(info["chs"][:-1]):
    triplet = k // 3
    az = 2 * np.pi * (triplet % 16) / 16
    el = 0.2 + 0.3 * (triplet // 16)
    pos = 0.1 * np.array([np.cos(el) * np.cos(az), np.cos(el) * np.sin(az), np.sin(el)])
    ez = pos / np.linalg.norm(pos)
    ex = np.cross([0.0, 0.0, 1.0], ez)
    ex /= np.linalg.norm(ex)
    ey = np.cross(ez, ex)
    ch["loc"][:12] = np.concatenate([pos, ex, ey, ez])

path = os.path.join(out, "many_channels_raw.fif")
mne.io.RawArray(np.array(rows), info, verbose=False).save(path, fmt="single", overwrite=True, verbose=False)

back = mne.io.read_raw_fif(path, preload=True, verbose=False)
picks = mne.pick_types(back.info, meg=True)
kinds = [mne.io.pick.channel_type(back.info, k) for k in picks]
scale = np.array([1e15 if kind == "mag" else 1e13 for kind in kinds])
meg = back.get_data(picks=picks) * scale[:, None]


def summary(rows):
    at = rows[:, CURSOR]
    over = rows[:, RANGE[0]:RANGE[1] + 1]
    return ({"min": float(at.min()), "mean": float(at.mean()), "max": float(at.max()),
             "rms": float(np.sqrt(np.mean(at ** 2)))},
            {"min": float(over.min()), "mean": float(over.mean(axis=1).mean()), "max": float(over.max()),
             "rms": float(np.sqrt(np.mean(over ** 2, axis=1)).max())})


units = {"fT": np.array([k == "mag" for k in kinds]), "fT/cm": np.array([k == "grad" for k in kinds])}
per_unit = {unit: summary(meg[rows]) for unit, rows in units.items()}
stats = {
    "reader": "MNE-Python " + mne.__version__ + ", NumPy " + np.__version__,
    "file": "many_channels_raw.fif",
    "sfreq": float(back.info["sfreq"]),
    "n_times": int(back.n_times),
    "meg_channels": int(len(picks)),
    "cursor": CURSOR,
    "range": list(RANGE),
    "at_cursor": {unit: s[0] for unit, s in per_unit.items()},
    "over_range": {unit: s[1] for unit, s in per_unit.items()},
}
# The view writes each value with one decimal: none may lie where a last bit decides it.
for part in ("at_cursor", "over_range"):
    for block in stats[part].values():
        for v in block.values():
            assert abs(v * 10 - np.floor(v * 10) - 0.5) > 1e-6, (part, v)
with open(os.path.join(out, "many_channels_raw.stats.json"), "w") as f:
    json.dump(stats, f, indent=1)
print(path, os.path.getsize(path), stats)
