#!/usr/bin/python3
"""Writes the small BrainVision recordings of the reader conformance test
(readers/eeg_nx/tests/data/brainvision/) and what MNE-Python reads from each (*.mne.json).

The samples are the BrainVision test recording's (testdata/brainvision/test_NO.vhdr) as MNE
reads it, in microvolts. The files are written by hand after the format's published
description (a text header, a binary sample file, a text marker file), so that the reader under
test and MNE both read bytes that neither of them wrote:

- vamp.ahdr / vamp.amrk / vamp.eeg: a V-Amp recording: six float channels in frames of seven
  values (28 bytes), the seventh the amplifier's status channel that the header does not list.
- points_<layout>_<format>_<more|fewer>: header DataPoints other than the data file holds, for
  multiplexed and vectorized samples of INT_16, INT_32 and IEEE_FLOAT_32 (one of them holds 2
  samples a channel where its header says 64).
- resolution_empty: a version 2 header whose channels give their unit (nV, µV, mV, V) but leave
  the resolution empty, beside one channel in nV with a resolution: one unit per stored count.
- cut_*: sample files cut short: a multiplexed file cut in half inside a frame, a multiplexed file
  with its header count cut to half on a frame boundary, and a vectorized file cut inside its
  third channel. MNE reads the multiplexed ones as they are; for the vectorized one, whose
  channels lie one after another, the independent reading is MNE's of the whole file, of the
  channels that the cut file still holds whole.

Run: /usr/bin/python3 scripts/make_brainvision_fixtures.py [testdata folder]
"""
import os
import sys
import tempfile

import numpy as np
import mne

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mne_summary  # noqa: E402

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "shared", "testdata")
out = os.path.join(root, "readers", "eeg_nx", "tests", "data", "brainvision")
os.makedirs(out, exist_ok=True)

source = mne.io.read_raw_brainvision(os.path.join(testdata, "brainvision", "test_NO.vhdr"), preload=True,
                                     verbose="error")
UV = source.get_data() * 1e6  # microvolts, 65 channels at 5000 Hz
RATE = 5000
INTERVAL = 1e6 / RATE

FORMATS = {"i16": ("INT_16", "<i2", 0.1), "i32": ("INT_32", "<i4", 0.01), "f32": ("IEEE_FLOAT_32", "<f4", 1.0)}


def header(first_line, data_file, marker_file, names, units, resolutions, fmt, orientation, points=None):
    lines = [first_line, "", "[Common Infos]", "Codepage=UTF-8", "DataFile=" + data_file]
    lines.append("MarkerFile=" + marker_file)
    lines += ["DataFormat=BINARY", "DataOrientation=" + orientation, "NumberOfChannels=%d" % len(names)]
    if points is not None:
        lines.append("DataPoints=%d" % points)
    lines += ["SamplingInterval=%g" % INTERVAL, "", "[Binary Infos]", "BinaryFormat=" + fmt, "", "[Channel Infos]"]
    for k, (name, unit, res) in enumerate(zip(names, units, resolutions)):
        lines.append("Ch%d=%s,,%s,%s" % (k + 1, name, res if isinstance(res, str) else "%g" % res, unit))
    return ("\n".join(lines) + "\n").encode("utf-8")


def markers(first_line, data_file, entries):
    lines = [first_line, "", "[Common Infos]", "Codepage=UTF-8", "DataFile=" + data_file, "", "[Marker Infos]"]
    for k, e in enumerate(entries):
        lines.append("Mk%d=%s" % (k + 1, e))
    return ("\n".join(lines) + "\n").encode("utf-8")


def stored(values_uv, dtype, resolution):
    raw = values_uv / resolution
    if dtype != "<f4":
        raw = np.round(raw)
    return raw.astype(dtype)


def samples_bytes(block, orientation):
    """Channels x samples of stored values, as the sample file lays them out."""
    return (block.T if orientation == "MULTIPLEXED" else block).tobytes()


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def read(path):
    return mne.io.read_raw_brainvision(path, preload=True, verbose="error")


def summarise(raw, name, picks=None):
    if picks is not None:
        raw = raw.copy().pick(picks)
    mne_summary.write(os.path.join(out, name + ".mne.json"), mne_summary.of_raw(raw, name))


V1 = "Brain Vision Data Exchange Header File Version 1.0"
M1 = "Brain Vision Data Exchange Marker File Version 1.0"

# A V-Amp recording: six listed channels and the status channel after them in every frame.
names = ["Fp1", "Fp2", "C3", "C4", "O1", "HEOG"]
units = ["µV"] * 6
res = [1.0, 1.0, 1.0, 1.0, 0.5, 1.0]
n = 120
block = np.array([stored(UV[k, 300:300 + n], "<f4", res[k]) for k in range(6)])
status = np.where((np.arange(n) // 10) % 3 == 0, 65280.0, 65281.0).astype("<f4")
write("vamp.ahdr", header("Brain Vision V-Amp Data Header File Version 1.0", "vamp.eeg", "vamp.amrk", names, units,
                          res, "IEEE_FLOAT_32", "MULTIPLEXED"))
write("vamp.eeg", samples_bytes(np.vstack([block, status]), "MULTIPLEXED"))
write("vamp.amrk", markers("Brain Vision V-Amp Data Marker File Version 1.0", "vamp.eeg",
                           ["New Segment,,1,1,0,20200103101112000000", "Stimulus,S  1,21,1,0",
                            "Stimulus,S  2,60,1,0", "Comment,ok,90,1,0"]))
assert os.path.getsize(os.path.join(out, "vamp.eeg")) == n * 28
summarise(read(os.path.join(out, "vamp.ahdr")), "vamp")

# Header counts the data file contradicts, in every layout and value format.
write("points.vmrk", markers(M1, "points.eeg", ["New Segment,,1,1,0"]))
names4 = ["Fz", "Cz", "Pz", "Oz"]
for orientation, short in (("MULTIPLEXED", "mux"), ("VECTORIZED", "vec")):
    for key, (fmt, dtype, resolution) in FORMATS.items():
        for direction, (held, given) in (("more", (40, 64)), ("fewer", (40, 16))):
            if (short, key, direction) == ("vec", "f32", "more"):
                held = 2  # two samples a channel where the header says 64
            name = "points_%s_%s_%s" % (short, key, direction)
            block = np.array([stored(UV[8 + k, 100:100 + held], dtype, resolution) for k in range(4)])
            write(name + ".vhdr", header(V1, name + ".eeg", "points.vmrk", names4, ["µV"] * 4, [resolution] * 4, fmt,
                                         orientation, given))
            write(name + ".eeg", samples_bytes(block, orientation))
            summarise(read(os.path.join(out, name + ".vhdr")), name)

# Sample files cut short.
names8 = ["F3", "F4", "P3", "P4", "T7", "T8", "O1", "O2"]
write("cut.vmrk", markers(M1, "cut.eeg", ["New Segment,,1,1,0", "Stimulus,S  3,40,1,0"]))
# Multiplexed floats, no count in the header, cut in half inside a frame.
name = "cut_mux_f32_half"
block = np.array([stored(UV[20 + k, 1000:1200], "<f4", 1.0) for k in range(8)])
data = samples_bytes(block, "MULTIPLEXED")
write(name + ".vhdr", header(V1, name + ".eeg", "cut.vmrk", names8, ["µV"] * 8, [1.0] * 8, "IEEE_FLOAT_32",
                             "MULTIPLEXED"))
write(name + ".eeg", data[:len(data) // 2 - 6])
summarise(read(os.path.join(out, name + ".vhdr")), name)
# Multiplexed 32-bit integers whose header gives 200 samples, cut to 100 on a frame boundary.
name = "cut_mux_i32_frames"
block = np.array([stored(UV[30 + k, 1000:1200], "<i4", 0.01) for k in range(8)])
data = samples_bytes(block, "MULTIPLEXED")
write(name + ".vhdr", header(V1, name + ".eeg", "cut.vmrk", names8, ["µV"] * 8, [0.01] * 8, "INT_32", "MULTIPLEXED",
                             200))
write(name + ".eeg", data[:len(data) // 2])
summarise(read(os.path.join(out, name + ".vhdr")), name)
# Vectorized 16-bit integers, 100 samples a channel, cut inside the third of four channels.
name = "cut_vec_i16"
block = np.array([stored(UV[40 + k, 2000:2100], "<i2", 0.1) for k in range(4)])
data = samples_bytes(block, "VECTORIZED")
text = header(V1, name + ".eeg", "cut.vmrk", names4, ["µV"] * 4, [0.1] * 4, "INT_16", "VECTORIZED", 100)
write(name + ".vhdr", text)
write(name + ".eeg", data[:517])
with tempfile.TemporaryDirectory() as whole:
    for f, b in ((name + ".vhdr", text), (name + ".eeg", data)):
        with open(os.path.join(whole, f), "wb") as fh:
            fh.write(b)
    with open(os.path.join(out, "cut.vmrk"), "rb") as fh, open(os.path.join(whole, "cut.vmrk"), "wb") as to:
        to.write(fh.read())
    summarise(read(os.path.join(whole, name + ".vhdr")), name, picks=names4[:517 // 200])

# Version 2: units given, resolutions left empty (one unit per count), and one nV channel with a
# resolution.
V2 = "Brain Vision Data Exchange Header File Version 2.0"
M2 = "Brain Vision Data Exchange Marker File Version 2.0"
name = "resolution_empty"
names5 = ["Fp1", "Fp2", "C3", "C4", "Oz"]
units5 = ["nV", "µV", "mV", "V", "nV"]
res5 = ["", "", "", "", 0.5]
# Counts per microvolt of the source (its offset taken off); the mV and V channels keep the
# source's numbers as counts of their own unit.
per_uv = [1000.0, 1.0, 1.0, 1.0, 2000.0]
source_uv = UV[50:55, 500:600] - UV[50:55, 500:600].mean(axis=1, keepdims=True)
block = np.array([np.round(source_uv[k] * per_uv[k]).astype("<i4") for k in range(5)])
write(name + ".vhdr", header(V2, name + ".eeg", name + ".vmrk", names5, units5, res5, "INT_32", "MULTIPLEXED"))
write(name + ".eeg", samples_bytes(block, "MULTIPLEXED"))
write(name + ".vmrk", markers(M2, name + ".eeg", ["New Segment,,1,1,0", "Stimulus,S  4,30,1,0"]))
summarise(read(os.path.join(out, name + ".vhdr")), name)
