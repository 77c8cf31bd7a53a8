#!/usr/bin/python3
"""Small FIF recordings for the FIF reader's tests, written by MNE-Python from two recordings of
the test data, with a JSON summary of what MNE reads back from each written file.

One more file holds the tags of a written file in another order, linked by their next
pointers, one of which points back to an earlier position: the data buffers are moved behind
the tags that end the file, as a writer that appends or rewrites tags in place leaves them.
MNE reads it through the same links, and its reading is checked to equal the plain file's.

Run with /usr/bin/python3 (MNE-Python, NumPy):
    SORAVEX_TESTDATA=/work/shared/testdata /usr/bin/python3 scripts/make_fif_fixture.py
"""
import json
import os
import sys

import struct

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
ctf_tiny = ctf.copy().crop(0.0, 9 / ctf.info["sfreq"])


def tags_of(data):
    """(position, bytes) of every tag, following the sequential layout MNE writes."""
    out, at = [], 0
    while at < len(data):
        kind, type_, size, nxt = struct.unpack(">iiii", data[at:at + 16])
        assert nxt in (0, -1), "MNE wrote a tag with a next pointer"
        out.append((kind, bytearray(data[at:at + 16 + size])))
        at += 16 + size
        if nxt == -1:
            break
    return out


def relink(plain_path, path):
    """Writes the tags of plain_path as: the tags before the first data buffer, the tags after
    the last one, then the data buffers; the last tag before the buffers points forward to them
    and the last buffer's tag back to the tags after them."""
    with open(plain_path, "rb") as f:
        tags = tags_of(f.read())
    buffers = [i for i, (kind, _) in enumerate(tags) if kind == 300]
    first, last = buffers[0], buffers[-1]
    head, middle, tail = tags[:first], tags[first:last + 1], tags[last + 1:]
    head_bytes = sum(len(t) for _, t in head)
    tail_bytes = sum(len(t) for _, t in tail)
    head[-1][1][12:16] = struct.pack(">i", head_bytes + tail_bytes)
    middle[-1][1][12:16] = struct.pack(">i", head_bytes)
    with open(path, "wb") as f:
        for _, t in head + tail + middle:
            f.write(t)
    return head_bytes, head_bytes + tail_bytes

files = [
    ("ctf_single_raw.fif", ctf, "single", "STIM"),
    ("ctf_short_raw.fif", ctf_short, "short", None),
    ("ctf_int_raw.fif", ctf_short, "int", "STIM"),
    ("bv_double_raw.fif", bv, "double", None),
    ("ctf_relinked_raw.fif", ctf_tiny, "single", "STIM"),
]

summary = {"reader": "MNE-Python " + mne.__version__, "files": []}
for name, raw, fmt, stim in files:
    path = os.path.join(out, name)
    raw.save(path, fmt=fmt, overwrite=True, verbose=False)
    links = None
    if "relinked" in name:
        plain = path.replace("_raw.fif", "_plain_raw.fif")
        os.replace(path, plain)
        links = relink(plain, path)
        plain_data = mne.io.read_raw_fif(plain, preload=True, verbose=False).get_data()
        os.remove(plain)
    back = mne.io.read_raw_fif(path, preload=True, verbose=False)
    if links:
        assert np.array_equal(back.get_data(), plain_data)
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
    if links:
        # The byte where the data buffers end and the tags after them begin (the backward
        # link's target), and where the buffers start (the forward link's target).
        summary["files"][-1]["links"] = {"back_to": links[0], "forward_to": links[1]}

with open(os.path.join(out, "fif_fixture.mne.json"), "w") as f:
    json.dump(summary, f, indent=1)
for entry in summary["files"]:
    print(entry["file"], entry["bytes"], entry["n_times"], len(entry["channels"]), len(entry["events"] or []))
