#!/usr/bin/python3
"""Writes the small Neuroscan continuous recordings of the reader conformance test
(readers/eeg_nx/tests/data/neuroscan/) and what MNE-Python reads from them (*.mne.json).

scan8.cnt is the shared recording testdata/neuroscan/scan41_short.cnt cut down after the
format's published layout (900-byte header, 75-byte electrode records, 16-bit frames, the event
table after the samples): its first 8 channels and 1100 samples, with the events that fall
inside them (their byte offsets recomputed for the smaller frames), and the header's channel
count, sample count and event table position changed to match.

scan8_clipped.cnt is scan8.cnt clipped at an arbitrary byte inside its samples, as a copy cut
short in transfer is: its last frame is partial and its event table is gone. MNE refuses it
(it reads as many samples as the header's event table position gives), so the independent
reading is MNE's of scan8.cnt, of the whole frames that the clipped file holds, without events.

Run: /usr/bin/python3 scripts/make_neuroscan_fixtures.py [testdata folder]
"""
import os
import struct
import sys

import numpy as np
import mne

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mne_summary  # noqa: E402

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "shared", "testdata")
out = os.path.join(root, "readers", "eeg_nx", "tests", "data", "neuroscan")
os.makedirs(out, exist_ok=True)

CHANNELS = 8
SAMPLES = 1100
CLIP_FRAMES = 700  # whole frames left in the clipped copy
CLIP_EXTRA = 5     # bytes of the partial frame after them

src = open(os.path.join(testdata, "neuroscan", "scan41_short.cnt"), "rb").read()
n0 = struct.unpack_from("<H", src, 370)[0]
table0 = struct.unpack_from("<i", src, 886)[0]
start0 = 900 + 75 * n0
frames0 = np.frombuffer(src, "<i2", (table0 - start0) // 2, start0).reshape(-1, n0)

start = 900 + 75 * CHANNELS
head = bytearray(src[:900])
struct.pack_into("<H", head, 370, CHANNELS)
struct.pack_into("<i", head, 864, SAMPLES)
struct.pack_into("<i", head, 886, start + SAMPLES * CHANNELS * 2)
electrodes = src[900:900 + 75 * CHANNELS]
samples = frames0[:SAMPLES, :CHANNELS].astype("<i2").tobytes()

# The event table: its type, the records' bytes, each record's offset at +4.
kind = src[table0]
size0 = struct.unpack_from("<i", src, table0 + 1)[0]
record = 8 if kind == 1 else 19
records = bytearray()
for k in range(size0 // record):
    r = bytearray(src[table0 + 9 + k * record:table0 + 9 + (k + 1) * record])
    offset = struct.unpack_from("<i", r, 4)[0]
    sample = (offset - start0) // (2 * n0) - 1
    if 0 <= sample < SAMPLES:
        struct.pack_into("<i", r, 4, start + (sample + 1) * 2 * CHANNELS)
        records += r
table = bytes([kind]) + struct.pack("<i", len(records)) + src[table0 + 5:table0 + 9] + bytes(records)
whole = bytes(head) + electrodes + samples + table
with open(os.path.join(out, "scan8.cnt"), "wb") as f:
    f.write(whole)
with open(os.path.join(out, "scan8_clipped.cnt"), "wb") as f:
    f.write(whole[:start + CLIP_FRAMES * 2 * CHANNELS + CLIP_EXTRA])


def read(path):
    return mne.io.read_raw_cnt(path, preload=True, verbose="error")


raw = read(os.path.join(out, "scan8.cnt"))
assert raw.n_times == SAMPLES and len(raw.annotations) >= 1
mne_summary.write(os.path.join(out, "scan8.mne.json"), mne_summary.of_raw(raw, "scan8.cnt"))
try:
    read(os.path.join(out, "scan8_clipped.cnt"))
    raise SystemExit("MNE now reads the clipped file: compare with that reading instead")
except ValueError:
    pass
clipped = raw.copy().crop(tmax=(CLIP_FRAMES - 1) / raw.info["sfreq"])
clipped.set_annotations(None)
assert clipped.n_times == CLIP_FRAMES
mne_summary.write(os.path.join(out, "scan8_clipped.mne.json"), mne_summary.of_raw(clipped, "scan8_clipped.cnt"))
