#!/usr/bin/python3
"""Reference head-coil positions of the CTF test recording, made with MNE-Python.

MNE reads the measured coil positions (nasion, left ear, right ear) of the
recording's .hc file in two frames: relative to the dewar and relative to the
head. Both are written in millimetres, in CTF axes (x toward the nasion, y
toward the left ear, z up), to readers/ctf/tests/data/somMDYO-18av.headcoils.json.

The head-frame positions are also what MNE's info['dig'] holds once its own
head transform is undone, and the dewar-frame positions are what dev_head_t
was computed from; the script checks both before it writes anything.

Run with the system Python that has MNE:
  /usr/bin/python3 scripts/make_ctf_headcoil_goldens.py [testdata folder]
"""
import json
import os
import sys

import mne
import numpy as np
from mne.io.constants import FIFF
from mne.io.ctf.hc import _read_hc

COILS = {1: "left", 2: "right", 3: "nasion"}  # MNE's coil kinds of the .hc file
DIG = {FIFF.FIFFV_POINT_NASION: "nasion", FIFF.FIFFV_POINT_LPA: "left", FIFF.FIFFV_POINT_RPA: "right"}
FRAMES = {FIFF.FIFFV_MNE_COORD_CTF_DEVICE: "dewar", FIFF.FIFFV_MNE_COORD_CTF_HEAD: "head"}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "shared", "testdata")
    ds = os.path.join(testdata, "ctf", "somMDYO-18av.ds")
    out = os.path.join(root, "readers", "ctf", "tests", "data")

    coils = {"dewar": {}, "head": {}}
    for p in _read_hc(ds):
        if p["valid"] and p["kind"] in COILS and p["coord_frame"] in FRAMES:
            coils[FRAMES[p["coord_frame"]]][COILS[p["kind"]]] = (np.asarray(p["r"]) * 1000.0).tolist()
    for frame in coils.values():
        if sorted(frame) != ["left", "nasion", "right"]:
            raise SystemExit("expected the three measured coils in both frames")

    # The same head-frame positions from the public info: the digitised cardinal points in
    # MNE's head frame, taken back to the CTF head frame.
    raw = mne.io.read_raw_ctf(ds, system_clock="ignore", verbose="error")
    to_ctf_head = np.linalg.inv(raw.info["hpi_results"][0]["coord_trans"]["trans"])
    for d in raw.info["dig"]:
        if d["kind"] == FIFF.FIFFV_POINT_CARDINAL and d["ident"] in DIG:
            r = (to_ctf_head @ np.append(d["r"], 1.0))[:3] * 1000.0
            if np.max(np.abs(r - coils["head"][DIG[d["ident"]]])) > 1e-6:
                raise SystemExit("info['dig'] disagrees with the head-coil file")
    # And dev_head_t maps the dewar-frame coils (in MNE's device frame) onto the digitised
    # points.
    trans = mne.io.ctf.trans._make_ctf_coord_trans_set(None, _read_hc(ds))
    dev = trans["t_ctf_dev_dev"]["trans"]
    head = raw.info["dev_head_t"]["trans"]
    dig = {DIG[d["ident"]]: d["r"] for d in raw.info["dig"] if d["ident"] in DIG}
    for name, r in coils["dewar"].items():
        mapped = (head @ dev @ np.append(np.asarray(r) / 1000.0, 1.0))[:3]
        if np.max(np.abs(mapped - dig[name])) > 1e-7:
            raise SystemExit("dev_head_t disagrees with the dewar-frame coils")

    summary = {
        "reader": "MNE-Python " + mne.__version__,
        "file": "somMDYO-18av.ds",
        "unit": "mm",
        "axes": "CTF: x toward the nasion, y toward the left ear, z up",
        "measured": coils,
    }
    with open(os.path.join(out, "somMDYO-18av.headcoils.json"), "w") as f:
        json.dump(summary, f, indent=1)
        f.write("\n")
    print(json.dumps(coils))


if __name__ == "__main__":
    main()
