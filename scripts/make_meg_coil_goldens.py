#!/usr/bin/python3
"""Reference coil positions and normals of the 4D/BTi and CTF test recordings, from MNE-Python.

4D/BTi (readers/bti4d/tests/data/4Dsim.coils.json): MNE read without its conversion to
Neuromag coordinates keeps each MEG and reference channel's coil transform as the
configuration holds it, in what MNE calls the 4D head frame (metres, x toward the nasion,
y toward the left ear, z up). Its 'loc' is that transform's origin (the coil centre, the
middle of a reference gradiometer's two loops) and its third axis (the coil normal). The
script checks that MNE's default read (device frame, Neuromag axes) is the same geometry
moved by MNE's own transforms before it writes anything.

CTF (readers/ctf/tests/data/somMDYO-18av.coils.json): MNE's 'loc' is the first coil of
every MEG and reference channel in its device frame (the CTF dewar frame in Neuromag-like
axes); it is written taken back to the CTF dewar frame and, through dev_ctf_t, in the CTF
head frame. MNE turns the normal round where the proper gain is positive, and places an
off-diagonal reference gradiometer midway between its two coils ("between_coils").

Positions are written in millimetres, normals as unit vectors, both in the file's own axes.

Run with the system Python that has MNE:
  /usr/bin/python3 scripts/make_meg_coil_goldens.py [testdata folder]
"""
import json
import os
import sys

import mne
import numpy as np
from mne.io.constants import FIFF

KINDS = {FIFF.FIFFV_MEG_CH: "mag", FIFF.FIFFV_REF_MEG_CH: "ref_meg"}


def coil_rows(info, to_frame=np.eye(4)):
    rows = []
    for ch in info["chs"]:
        if ch["kind"] not in KINDS:
            continue
        loc = np.asarray(ch["loc"], dtype=float)
        pos = (to_frame @ np.append(loc[:3], 1.0))[:3] * 1000.0
        normal = to_frame[:3, :3] @ loc[9:12]
        rows.append({"name": ch["ch_name"], "kind": KINDS[ch["kind"]], "pos": pos.tolist(),
                     "normal": normal.tolist()})
    return rows


def bti(testdata, out):
    run = os.path.join(testdata, "bti", "4Dsim")
    files = [os.path.join(run, f) for f in ("c,rfDC", "config", "hs_file")]
    kept = mne.io.read_raw_bti(*files, convert=False, rename_channels=False, sort_by_ch_name=False,
                               verbose="error").info
    frames = {ch["coord_frame"] for ch in kept["chs"] if ch["kind"] in KINDS}
    if frames != {FIFF.FIFFV_MNE_COORD_4D_HEAD}:
        raise SystemExit("expected the coils in the 4D head frame, got %s" % frames)
    # The default read holds the same coils in the device frame: its 'loc' is the kept one
    # taken back from the 4D head frame and turned into Neuromag axes.
    moved = mne.io.read_raw_bti(*files, rename_channels=False, sort_by_ch_name=False, verbose="error").info
    bti_dev_t = mne.io.bti.bti._get_bti_dev_t(0.0, (0.0, 0.02, 0.11))
    to_device = bti_dev_t @ np.linalg.inv(moved["dev_ctf_t"]["trans"])
    for a, b in zip(coil_rows(kept, to_device), coil_rows(moved)):
        if a["name"] != b["name"] or np.max(np.abs(np.subtract(a["pos"], b["pos"]))) > 1e-3 \
                or np.max(np.abs(np.subtract(a["normal"], b["normal"]))) > 1e-6:
            raise SystemExit("the default read disagrees for %s" % a["name"])
    rows = coil_rows(kept)
    write(os.path.join(out, "bti4d", "tests", "data", "4Dsim.coils.json"),
          {"source": "MNE-Python %s read_raw_bti(convert=False)" % mne.__version__,
           "frame": "4D head, millimetres, file axes", "channels": rows})


def ctf(testdata, out):
    ds = os.path.join(testdata, "ctf", "somMDYO-18av.ds")
    info = mne.io.read_raw_ctf(ds, system_clock="ignore", verbose="error").info
    if {ch["coord_frame"] for ch in info["chs"] if ch["kind"] in KINDS} != {FIFF.FIFFV_COORD_DEVICE}:
        raise SystemExit("expected the coils in the device frame")
    # MNE's device frame is the CTF dewar frame turned into Neuromag-like axes.
    trans = mne.io.ctf.trans._make_ctf_coord_trans_set(None, mne.io.ctf.hc._read_hc(ds))
    to_dewar = np.linalg.inv(trans["t_ctf_dev_dev"]["trans"])
    dewar = coil_rows(info, to_dewar)
    head = coil_rows(info, info["dev_ctf_t"]["trans"])
    offdiag = {ch["ch_name"] for ch in info["chs"] if ch["coil_type"] == FIFF.FIFFV_COIL_CTF_OFFDIAG_REF_GRAD}
    rows = [{"name": d["name"], "kind": d["kind"], "between_coils": d["name"] in offdiag,
             "dewar_pos": d["pos"], "dewar_normal": d["normal"], "head_pos": h["pos"],
             "head_normal": h["normal"]} for d, h in zip(dewar, head)]
    write(os.path.join(out, "ctf", "tests", "data", "somMDYO-18av.coils.json"),
          {"source": "MNE-Python %s read_raw_ctf" % mne.__version__,
           "frame": "CTF dewar and CTF head, millimetres, file axes", "channels": rows})


def write(path, value):
    with open(path, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")
    print("wrote %s (%d channels)" % (path, len(value["channels"])))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "shared", "testdata")
    out = os.path.join(root, "readers")
    bti(testdata, out)
    ctf(testdata, out)


if __name__ == "__main__":
    main()
