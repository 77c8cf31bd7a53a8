#!/usr/bin/python3
"""Reference values of the CTF test recording read reduced, made with MNE-Python.

The recording holds 2 trials of 313 samples; MNE lays them end to end. For every
trial this takes every 7th sample of the whole sevens (0, 7, ..., 301: 44 samples, no
filtering; the last 5 samples are dropped) and
the samples 100 to 299, and writes per trial the first and last value, the mean
and the standard deviation of a spread of channels, in this system's units
(femtotesla for MEG channels, the stimulus channel as stored), to
readers/ctf/tests/data/somMDYO-18av.reduced.json.

Run with the system Python that has MNE:
  /usr/bin/python3 scripts/make_ctf_reduced_goldens.py [testdata folder]
"""
import json
import os
import sys

import mne
import numpy as np

SAMPLES = 313
READS = {"resampled by 7": lambda t: t[:(SAMPLES // 7) * 7:7], "samples 100 to 299": lambda t: t[100:300]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "shared", "testdata")
    ds = os.path.join(testdata, "ctf", "somMDYO-18av.ds")
    out = os.path.join(root, "readers", "ctf", "tests", "data", "somMDYO-18av.reduced.json")

    raw = mne.io.read_raw_ctf(ds, system_clock="ignore", preload=True, verbose="error")
    data = raw.get_data()
    if data.shape[1] != 2 * SAMPLES:
        raise SystemExit("expected 2 trials of %d samples" % SAMPLES)
    types = raw.get_channel_types()
    picks = sorted(set([0, 1, 2, 3] + list(range(10, len(types), 10)) + [len(types) - 1]))
    channels = []
    for c in picks:
        scale = 1e15 if types[c] in ("mag", "grad", "ref_meg") else 1.0
        entry = {"index": c, "name": raw.ch_names[c]}
        for name, take in READS.items():
            entry[name] = []
            for t in range(2):
                v = take(data[c, t * SAMPLES:(t + 1) * SAMPLES]) * scale
                entry[name].append([float(v[0]), float(v[-1]), float(np.mean(v)), float(np.std(v))])
        channels.append(entry)
    # One channel a line, so that a change shows as the channels it touches.
    with open(out, "w") as f:
        f.write('{"reader": "mne %s", "fields": "first, last, mean, std per trial", "channels": [\n' % mne.__version__)
        f.write(",\n".join(json.dumps(c) for c in channels))
        f.write("\n]}\n")

if __name__ == "__main__":
    main()
