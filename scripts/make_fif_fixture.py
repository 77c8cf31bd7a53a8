#!/usr/bin/python3
"""Small FIF recordings for the FIF reader's tests, written by MNE-Python from two recordings of
the test data, with a JSON summary of what MNE reads back from each written file.

Run with /usr/bin/python3 (MNE-Python, NumPy):
    SORAVEX_TESTDATA=/work/shared/testdata /usr/bin/python3 scripts/make_fif_fixture.py
"""
import json
import os
import sys

import mne
import numpy as np

root = os.environ.get("SORAVEX_TESTDATA", "/work/shared/testdata")
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "outside", "meg_reader_neuro_mag", "tests",
                   "data")
os.makedirs(out, exist_ok=True)

ctf = mne.io.read_raw_ctf(os.path.join(root, "ctf", "somMDYO-18av.ds"), preload=True, verbose=False)
bv = mne.io.read_raw_brainvision(os.path.join(root, "brainvision", "test_NO.vhdr"), preload=True, verbose=False)
bv.crop(0.0, 999 / bv.info["sfreq"])
ctf_short = ctf.copy().crop(0.0, 99 / ctf.info["sfreq"])

files = [
    ("ctf_single_raw.fif", ctf, "single", "STIM"),
    ("ctf_short_raw.fif", ctf_short, "short", None),
    ("ctf_int_raw.fif", ctf_short, "int", "STIM"),
    ("bv_double_raw.fif", bv, "double", None),
]

summary = {"reader": "MNE-Python " + mne.__version__, "files": []}
for name, raw, fmt, stim in files:
    path = os.path.join(out, name)
    raw.save(path, fmt=fmt, overwrite=True, verbose=False)
    back = mne.io.read_raw_fif(path, preload=True, verbose=False)
    data = back.get_data()
    n = back.n_times
    picks = [int(j) for j in sorted({0, 1, n // 3, n // 2, n - 2, n - 1})]
    channels = []
    for k, ch in enumerate(back.info["chs"]):
        channels.append({
            "name": ch["ch_name"],
            "kind": int(ch["kind"]),
            "coil_type": int(ch["coil_type"]),
            "unit": int(ch["unit"]),
            "cal": float(ch["cal"]),
            "range": float(ch["range"]),
            "loc": [float(v) for v in ch["loc"]],
            "mne_type": mne.io.pick.channel_type(back.info, k),
            "at": [float(data[k, j]) for j in picks],
            "mean": float(np.mean(data[k])),
        })
    # The 16-bit copy cannot hold the trigger values; its events are not compared.
    events = None
    if stim:
        ev = mne.find_events(back, stim_channel=stim, consecutive=True, shortest_event=1, min_duration=0,
                             initial_event=False, verbose=False)
        events = [[int(e[0] - back.first_samp), int(e[2])] for e in ev]
    summary["files"].append({
        "file": name,
        "format": fmt,
        "sfreq": float(back.info["sfreq"]),
        "n_times": int(n),
        "first_samp": int(back.first_samp),
        "picks": picks,
        "channels": channels,
        "events": events,
        "bytes": os.path.getsize(path),
    })

with open(os.path.join(out, "fif_fixture.mne.json"), "w") as f:
    json.dump(summary, f, indent=1)
for entry in summary["files"]:
    print(entry["file"], entry["bytes"], entry["n_times"], len(entry["channels"]), len(entry["events"] or []))
