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

scan8_events.cnt is scan8.cnt with more events in its table (type 2): a response on pad key 3, a
response on keyboard key 5, and two events filed before the first sample (one inside the header,
one at the start of the samples, the position after sample -1). scan8_events3.cnt holds the same
events in a type 3 table, which gives each position in sample frames. MNE 1.3 names every
response by its stimulus code, "0"; MNE itself later took that for a bug and names a response by
its key ("KeyPad Response 3", "Keyboard Response 5"): the summaries give those names, taken from
this script's own reading of the event records. MNE leaves out the events before the first
sample.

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


def event_record(stim, keyboard, keypad, offset):
    return struct.pack("<HBBi", stim, keyboard, keypad, offset) + bytes(11)


def with_events(extra, kind):
    """scan8.cnt with the extra records after its own, in a table of the given type."""
    own = [records[k:k + record] for k in range(0, len(records), record)]
    frame = 2 * CHANNELS
    rows = []
    for r in own + extra:
        r = bytearray(r)
        if kind == 3:
            offset = struct.unpack_from("<i", r, 4)[0]
            struct.pack_into("<i", r, 4, -(-offset // frame))  # whole frames, rounded up
        rows.append(bytes(r))
    body = b"".join(rows)
    return bytes(head) + electrodes + samples + bytes([kind]) + struct.pack("<i", len(body)) + bytes(4) + body


def key_names(path):
    """This script's own reading of the table: the sample and key name of each response."""
    data = open(path, "rb").read()
    table = struct.unpack_from("<i", data, 886)[0]
    size = struct.unpack_from("<i", data, table + 1)[0]
    kind = data[table]
    rec = 8 if kind == 1 else 19
    names = {}
    for k in range(size // rec):
        stim, keyboard, keypad, offset = struct.unpack_from("<HBBi", data, table + 9 + k * rec)
        if kind == 3:
            offset *= 2 * CHANNELS
        sample = (offset - start) // (2 * CHANNELS) - 1
        if stim == 0 and keypad & 0x0F:
            names[sample] = "KeyPad Response %d" % (keypad & 0x0F)
        elif stim == 0 and keyboard:
            names[sample] = "Keyboard Response %d" % keyboard
    return names


extra = [event_record(0, 0, 0xD3, start + (200 + 1) * 2 * CHANNELS),  # pad 3, accepted, at sample 200
         event_record(0, 5, 0, start + (450 + 1) * 2 * CHANNELS),     # keyboard 5 at sample 450
         event_record(7, 0, 0, 100),                                  # inside the header
         event_record(7, 0, 0, start)]                                # after sample -1
for name, kind in (("scan8_events", 2), ("scan8_events3", 3)):
    path = os.path.join(out, name + ".cnt")
    with open(path, "wb") as f:
        f.write(with_events(extra, kind))
    raw = read(path)
    assert len(raw.annotations) == len(records) // record + 2, "MNE keeps the events inside the data only"
    summary = mne_summary.of_raw(raw, name + ".cnt")
    responses = key_names(path)
    assert len(responses) == 2
    for a in summary["annotations"]:
        sample = int(round(a["onset_s"] * raw.info["sfreq"]))
        if sample in responses and a["description"] == "0":
            a["description"] = responses.pop(sample)
    assert not responses, "every response renamed"
    mne_summary.write(os.path.join(out, name + ".mne.json"), summary)
