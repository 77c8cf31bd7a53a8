#!/usr/bin/python3
"""Writes the small LabVIEW measurement files (.lvm) of the reader conformance test
(readers/mcg/tests/data/) and what NumPy reads from their text (*.mne.json, in the layout of the
MNE summaries; MNE does not read this format).

The files are written after LabVIEW's published description of "Write To Measurement File": a
file header, then segments, each with its header (one value per channel: Samples, Date, Time,
Y_Unit_Label, X_Dimension, X0, Delta_X), the column titles (X_Value, the channels, Comment) and
its rows, every line ended by CR LF. Two OPM sensor outputs in volts (2.7 V per nT), 1000 Hz,
three segments of 64 rows.

- qzfm.lvm: whole.
- qzfm_cut.lvm: cut short as a copy broken off in transfer: its last segment ends after 39 of
  the 64 rows its header announces, the 40th row cut inside a number.

- qzfm224.lvm: a whole-head OPM recording of 224 channels in one segment: 222 sensor fields in
  nT and two digital lines whose unit label is "1|0" (values 0 and 1), which measure no field.

The independent reading is NumPy's of the rows whose line ends (a cut row has none), the time
in seconds and the fields in femtotesla (V / 2.7e9 T, nT x 1e6); a channel in a unit of no field
keeps its values.

Run: /usr/bin/python3 scripts/make_lvm_fixtures.py
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mne_summary  # noqa: E402

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "readers", "mcg", "tests", "data")
os.makedirs(out, exist_ok=True)

DELTA_X = 0.001
ROWS = 64
SEGMENTS = 3
NAMES = ["cDAQ1Mod1/ai0", "cDAQ1Mod1/ai1"]
EOL = "\r\n"

t = np.arange(ROWS * SEGMENTS) * DELTA_X
rng = np.random.default_rng(64)
volts = np.array([0.8 * np.sin(2 * np.pi * 11 * t) + rng.normal(0, 0.05, t.size),
                  -0.3 * np.cos(2 * np.pi * 7 * t) + rng.normal(0, 0.05, t.size) + 0.1])


def per_channel(key, value):
    return key + "".join("\t" + value for _ in NAMES) + "\t" + EOL


def text():
    s = "LabVIEW Measurement\t" + EOL
    for key, value in (("Writer_Version", "2"), ("Reader_Version", "2"), ("Separator", "Tab"),
                       ("Decimal_Separator", "."), ("Multi_Headings", "Yes"), ("X_Columns", "One"),
                       ("Time_Pref", "Relative"), ("Operator", "OPM lab"), ("Date", "2021/05/04"),
                       ("Time", "10:41:22.5127156249999945")):
        s += key + "\t" + value + EOL
    s += "***End_of_Header***\t" + EOL + "\t" + EOL
    for g in range(SEGMENTS):
        s += "Channels\t%d\t" % len(NAMES) + EOL
        s += per_channel("Samples", "%d" % ROWS)
        s += per_channel("Date", "2021/05/04")
        s += per_channel("Time", "10:41:22.5127156249999945")
        s += per_channel("Y_Unit_Label", "Volts")
        s += per_channel("X_Dimension", "Time")
        s += per_channel("X0", "%.16E" % (g * ROWS * DELTA_X))
        s += per_channel("Delta_X", "%.6f" % DELTA_X)
        s += "***End_of_Header***\t" + EOL
        s += "X_Value\t" + "\t".join(NAMES) + "\tComment" + EOL
        for r in range(g * ROWS, (g + 1) * ROWS):
            s += "%.6f" % t[r] + "".join("\t%.6f" % volts[c, r] for c in range(len(NAMES))) + EOL
    return s


def numpy_rows(content):
    """The data rows of a file's text, as NumPy reads them: lines whose cells are all numbers."""
    whole = content[:content.rfind("\n") + 1]  # a last line without its line end is cut
    rows = []
    for line in whole.splitlines():
        cells = line.split("\t")
        try:
            values = np.array(cells[:1 + len(NAMES)], dtype=float)
        except ValueError:
            continue
        if values.size == 1 + len(NAMES):
            rows.append(values)
    return np.array(rows)


def summary(name, content):
    rows = numpy_rows(content)
    channels = [("Time", "misc", 1.0, rows[:, 0])]
    for c, full in enumerate(NAMES):
        tesla = rows[:, 1 + c] / 2.7e9
        channels.append((full.replace("cDAQ1Mod1/", ""), "mag", 1e15, tesla * 1e15))
    s = mne_summary.summary("NumPy " + np.__version__, name, 1.0 / DELTA_X, channels)
    mne_summary.write(os.path.join(out, name.replace(".lvm", ".mne.json")), s)
    return rows


whole = text()
with open(os.path.join(out, "qzfm.lvm"), "w", newline="") as f:
    f.write(whole)
assert summary("qzfm.lvm", whole).shape[0] == ROWS * SEGMENTS

# Cut inside the 40th row of the last segment, in its second number.
lines = whole.split(EOL)
last_segment_rows = [i for i, line in enumerate(lines) if line.startswith("%.6f" % t[(SEGMENTS - 1) * ROWS])]
first = last_segment_rows[0]
cut = EOL.join(lines[:first + 39]) + EOL + lines[first + 39][:14]
with open(os.path.join(out, "qzfm_cut.lvm"), "w", newline="") as f:
    f.write(cut)
assert summary("qzfm_cut.lvm", cut).shape[0] == (SEGMENTS - 1) * ROWS + 39


# 224 channels: 222 fields in nT and two digital lines in "1|0", 24 rows at 1000 Hz.
MANY_ROWS = 24
many_names = ["QZFM%03d" % k for k in range(1, 223)] + ["Trig1", "Trig2"]
many_units = ["nT"] * 222 + ["1|0"] * 2
tm = np.arange(MANY_ROWS) * DELTA_X
nt = np.array([0.05 * k * np.sin(2 * np.pi * (3 + k % 17) * tm) + rng.normal(0, 0.01, MANY_ROWS) for k in range(222)])
lines_on = np.array([(np.arange(MANY_ROWS) // 4) % 2, (np.arange(MANY_ROWS) // 6) % 2], dtype=float)
many = np.vstack([nt, lines_on])


def many_text():
    def row_of(key, values):
        return key + "".join("\t" + v for v in values) + "\t" + EOL
    s = "LabVIEW Measurement\t" + EOL
    for key, value in (("Writer_Version", "2"), ("Reader_Version", "2"), ("Separator", "Tab"),
                       ("Decimal_Separator", "."), ("Multi_Headings", "Yes"), ("X_Columns", "One"),
                       ("Time_Pref", "Relative"), ("Operator", "OPM lab"), ("Date", "2021/05/04"),
                       ("Time", "10:41:22.5127156249999945")):
        s += key + "\t" + value + EOL
    s += "***End_of_Header***\t" + EOL + "\t" + EOL
    s += "Channels\t%d\t" % len(many_names) + EOL
    s += row_of("Samples", ["%d" % MANY_ROWS] * len(many_names))
    s += row_of("Date", ["2021/05/04"] * len(many_names))
    s += row_of("Time", ["10:41:22.5127156249999945"] * len(many_names))
    s += row_of("Y_Unit_Label", many_units)
    s += row_of("X_Dimension", ["Time"] * len(many_names))
    s += row_of("X0", ["0.0000000000000000E+00"] * len(many_names))
    s += row_of("Delta_X", ["%.6f" % DELTA_X] * len(many_names))
    s += "***End_of_Header***\t" + EOL
    s += "X_Value\t" + "\t".join(many_names) + "\tComment" + EOL
    for r in range(MANY_ROWS):
        s += "%.6f" % tm[r] + "".join("\t%.6f" % many[c, r] for c in range(len(many_names))) + EOL
    return s


content = many_text()
with open(os.path.join(out, "qzfm224.lvm"), "w", newline="") as f:
    f.write(content)
rows = []
for line in content.splitlines():
    try:
        values = np.array(line.split("\t")[:1 + len(many_names)], dtype=float)
    except ValueError:
        continue
    if values.size == 1 + len(many_names):
        rows.append(values)
rows = np.array(rows)
assert rows.shape == (MANY_ROWS, 225)
channels = [("Time", "misc", 1.0, rows[:, 0])]
for c, (n, u) in enumerate(zip(many_names, many_units)):
    if u == "nT":
        channels.append((n, "mag", 1e15, rows[:, 1 + c] * 1e-9 * 1e15))
    else:
        channels.append((n, "misc", 1.0, rows[:, 1 + c]))
mne_summary.write(os.path.join(out, "qzfm224.mne.json"),
                  mne_summary.summary("NumPy " + np.__version__, "qzfm224.lvm", 1.0 / DELTA_X, channels))
