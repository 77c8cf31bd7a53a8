#!/usr/bin/python3
"""Reference values for the gradient-order change of the CTF test recording, made with MNE-Python.

The recording is stored at third order. For orders 0, 1 and 2, MNE's
raw.apply_gradient_compensation gives the samples of every MEG channel and
every reference (the 151 gradiometers and 29 references, in the file's
channel order) in tesla, over both trials laid end to end. MNE compensates a
channel at an order when that order's coefficients have a row for it: the
references have first-order rows, so at order 1 the reference gradiometers
change as well. Written to readers/ctf/tests/data:

  somMDYO-18av.gradients.json  the channels (name, index in the file, kind,
                               the order the file stores it at, the orders
                               whose coefficients have a row for it, which
                               samples were kept) and per channel and order
                               peak |value|, minimum, maximum, sum and sum of
                               squares over all samples
  somMDYO-18av.gradients.f64   little-endian float64: for each order, for
                               each channel, every second sample starting at
                               the channel's offset (0 or 1, alternating from
                               channel to channel, so that every sample index
                               is kept for half of the channels)

Run with the system Python that has MNE:
  /usr/bin/python3 scripts/make_ctf_gradient_goldens.py [testdata folder]
"""
import json
import os
import sys

import mne
import numpy as np
from mne.io.ctf.res4 import _read_res4

ORDERS = (0, 1, 2)
STEP = 2


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "shared", "testdata")
    ds = os.path.join(testdata, "ctf", "somMDYO-18av.ds")
    out = os.path.join(root, "readers", "ctf", "tests", "data")
    os.makedirs(out, exist_ok=True)

    raw = mne.io.read_raw_ctf(ds, preload=True, system_clock="ignore", verbose="error")
    if raw.compensation_grade != 3:
        raise SystemExit("expected a recording stored at third order")
    meg = mne.pick_types(raw.info, meg=True, ref_meg=True, exclude=[])
    refs = set(mne.pick_types(raw.info, meg=False, ref_meg=True, exclude=[]).tolist())
    n = raw.n_times
    stored = {ch["ch_name"]: int(ch["grad_order_no"]) for ch in _read_res4(ds)["chs"]}
    rows = {}
    for comp in raw.info["comps"]:
        if comp["kind"] in ORDERS:
            for name in comp["data"]["row_names"]:
                rows.setdefault(name, []).append(int(comp["kind"]))

    channels = []
    for k, index in enumerate(meg):
        name = raw.ch_names[index]
        channels.append({
            "name": name,
            "index": int(index),
            "kind": "ref_meg" if index in refs else "meg",
            "stored_order": stored[name],
            "rows": sorted(rows.get(name, [])),
            "offset": k % STEP,
            "orders": {},
        })
    blob = []
    for order in ORDERS:
        data = raw.copy().apply_gradient_compensation(order, verbose="error").get_data()
        for k, index in enumerate(meg):
            wave = data[index]
            channels[k]["orders"][str(order)] = {
                "peak": float(np.max(np.abs(wave))),
                "min": float(np.min(wave)),
                "max": float(np.max(wave)),
                "sum": float(np.sum(wave)),
                "sumsq": float(np.sum(wave * wave)),
            }
            blob.append(wave[channels[k]["offset"]::STEP])
    values = np.concatenate(blob).astype("<f8")

    summary = {
        "reader": "MNE-Python " + mne.__version__,
        "file": "somMDYO-18av.ds",
        "recorded_order": 3,
        "orders": list(ORDERS),
        "n_samples": int(n),
        "step": STEP,
        "unit": "T",
        "channels": channels,
    }
    with open(os.path.join(out, "somMDYO-18av.gradients.json"), "w") as f:
        json.dump(summary, f, indent=1)
        f.write("\n")
    values.tofile(os.path.join(out, "somMDYO-18av.gradients.f64"))
    print("%d channels, %d values" % (len(channels), values.size))


if __name__ == "__main__":
    main()
