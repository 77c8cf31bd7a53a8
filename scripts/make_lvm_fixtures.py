#!/usr/bin/python3
"""Writes the small LabVIEW measurement files (.lvm) of the MCG reader's tests
(readers/mcg/tests/data/) and what NumPy reads from their text, through a parser of the file
format written here on its own (MNE does not read this format).

The files are written after LabVIEW's published description of "Write To Measurement File": a
file header, then segments, each with its header (one value per channel: Samples, Date, Time,
Y_Unit_Label, X_Dimension, X0, Delta_X), the column titles (X_Value, the channels, Comment) and
its rows, every line ended by CR LF unless said otherwise.

For the reader conformance test (*.mne.json, in the layout of the MNE summaries), read as the
program's import reads an .lvm file (a time channel, then the sensors):
- qzfm.lvm: two OPM sensor outputs in volts (2.7 V per nT), 1000 Hz, three segments of 64 rows.
- qzfm_cut.lvm: cut short as a copy broken off in transfer: its last segment ends after 39 of
  the 64 rows its header announces, the 40th row cut inside a number.
- qzfm224.lvm: a whole-head OPM recording of 224 channels in one segment: 222 sensor fields in
  nT and two digital lines whose unit label is "1|0" (values 0 and 1), which measure no field.

For the LabVIEW route tests (*.numpy.json: every sample of every channel), one file per way the
reader takes a LabVIEW file:
- route_noeol.lvm: the import's .lvm reader, no unit labels (volts), 39 rows, no line end after
  the last row.
- route_comma_multi.lvm: the import's .lvm reader, commas between the columns, an X column per
  channel, two segments, channels in pT, nT and % (a unit of no field).
- route_decimal_nox.lvm: the import's .lvm reader, decimal commas, no X column, one header for
  two segments' rows (Multi_Headings No), channels in mV and T, no line end after the last row.
- route_quspin224.lvm: the QuSpin reader (V7, from its file chooser or as a .txt file), 222
  fields in pT and two digital lines in "1|0", no line end after the last row.
- route_quspin_pair.lvm: the QuSpin reader (V7), one sensor's field and filtered field without
  unit labels, read with and without the filtered channel.
- route_quspin_v3.lvm: the QuSpin reader (V3), three sensors in V, nT and pT.

The independent reading: the time in seconds, fields in femtotesla (V / 2.7e9 T, nT x 1e6,
pT x 1e3, ...); a channel in a unit of no field keeps its values. Without a unit label the
import's .lvm reader takes volts, the QuSpin reader its text layouts' 1000 per unit.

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


# ---- the independent reading ------------------------------------------------------------------

FEMTOTESLA_PER = {"T": 1e15, "Tesla": 1e15, "mT": 1e12, "uT": 1e9, "\u00b5T": 1e9, "nT": 1e6, "pT": 1e3,
                  "fT": 1.0, "V": 1e15 / 2.7e9, "Volt": 1e15 / 2.7e9, "Volts": 1e15 / 2.7e9,
                  "mV": 1e12 / 2.7e9}


def read_lvm(content):
    """The file as its format describes it: the X value of every row (seconds), and per channel
    its column title, unit label and values. A last line without its line end is a row when it
    holds every column and completes the rows its segment header announces; otherwise it was cut
    and is left out."""
    raw = content.splitlines(keepends=True)
    ended = [line.endswith(("\n", "\r")) for line in raw]
    lines = [line.rstrip("\r\n") for line in raw]
    assert lines[0].startswith("LabVIEW Measurement")
    sep, dec, xcols = "\t", ".", "One"
    i = 1
    while not lines[i].startswith("***End_of_Header***"):
        line = lines[i].strip()
        cuts = [k for k in (line.find("\t"), line.find(",")) if k >= 0]
        if cuts:
            cut = min(cuts)
            key, value = line[:cut].strip(), line[cut + 1:].split(line[cut])[0].strip()
            if key == "Separator":
                sep = {"Tab": "\t", "Comma": ","}[value]
            elif key == "Decimal_Separator":
                dec = value
            elif key == "X_Columns":
                xcols = value
        i += 1
    i += 1

    def cells(line):
        out = [c.strip() for c in line.split(sep)]
        while out and out[-1] == "":
            out.pop()
        return out

    def number(cell):
        return float(cell.replace(",", ".") if dec == "," else cell)

    def blank(line):
        return line.strip(sep + " \t") == ""

    names, units, dx, x, columns = None, None, None, [], None
    while i < len(lines):
        if blank(lines[i]):
            i += 1
            continue
        head = {}
        while not lines[i].startswith("***End_of_Header***"):
            c = cells(lines[i])
            head[c[0]] = c[1:]
            i += 1
        n = int(head["Channels"][0])
        announced = int(number(head["Samples"][0]))
        step = number(head["Delta_X"][0])
        x0 = number(head["X0"][0]) if "X0" in head else 0.0
        labels = (head.get("Y_Unit_Label", []) + [""] * n)[:n]
        titles = cells(lines[i + 1])
        i += 2
        width = n + (1 if xcols == "One" else n if xcols == "Multi" else 0)
        ys = [1 + c if xcols == "One" else 2 * c + 1 if xcols == "Multi" else c for c in range(n)]
        if names is None:
            names, units, dx, columns = [titles[y] for y in ys], labels, step, [[] for _ in range(n)]
        rows = 0
        while i < len(lines):
            if blank(lines[i]):
                i += 1
                continue
            c = cells(lines[i])
            if c[0] == "Channels":
                break
            complete = len(c) >= width
            if not ended[i] and not (complete and rows + 1 >= announced):
                i += 1
                break
            values = [number(v) for v in c[:width]]
            x.append(values[0] if xcols != "No" else x0 + rows * step)
            for k, y in enumerate(ys):
                columns[k].append(values[y])
            rows += 1
            i += 1
    return dict(names=names, units=units, dx=dx, x=np.array(x), values=[np.array(v) for v in columns])


def channel_of(name, label, values, unlabelled):
    """(name, kind, unit shown, values in our units); unlabelled: fT per value without a label."""
    if label == "":
        return (name, "mag", "fT", values * unlabelled)
    if label in FEMTOTESLA_PER:
        return (name, "mag", "fT", values * FEMTOTESLA_PER[label])
    return (name, "misc", label, values)


def import_route(lvm):
    """The program's import of an .lvm file: the time, then every channel without the DAQ
    module's prefix; no label means volts."""
    out = [("Time", "misc", "s", lvm["x"])]
    for name, label, values in zip(lvm["names"], lvm["units"], lvm["values"]):
        out.append(channel_of(name.replace("cDAQ1Mod1/", ""), label, values, FEMTOTESLA_PER["V"]))
    return out


def quspin_route(lvm, layout, filtered=False):
    """The QuSpin reader: a sensor a channel; in V7 two channels are one sensor's field and
    filtered field (the second kept only when asked for); no label means 1000 per unit."""
    if layout == "V7" and len(lvm["names"]) == 2:
        name = lvm["names"][0]
        out = [channel_of(name, lvm["units"][0], lvm["values"][0], 1000.0)]
        if filtered:
            out.append(channel_of(name + "_Flt", lvm["units"][1], lvm["values"][1], 1000.0))
        return out
    return [channel_of(n, u, v, 1000.0) for n, u, v in zip(lvm["names"], lvm["units"], lvm["values"])]


def conformance_summary(name, content):
    lvm = read_lvm(content)
    channels = []
    for cname, kind, unit, values in import_route(lvm):
        channels.append((cname, kind, 1e15 if kind == "mag" else 1.0, values))
    mne_summary.write(os.path.join(out, name.replace(".lvm", ".mne.json")),
                      mne_summary.summary("NumPy " + np.__version__, name, 1.0 / lvm["dx"], channels))
    return len(lvm["x"])


def route_golden(golden, name, content, channels):
    lvm = read_lvm(content)
    value = dict(reader="NumPy " + np.__version__, file=name, rate=1.0 / lvm["dx"], samples=len(lvm["x"]),
                 channels=[dict(name=n, kind=k, unit=u, values=[float(v) for v in vals]) for n, k, u, vals in channels])
    mne_summary.write(os.path.join(out, golden), value)


whole = text()
with open(os.path.join(out, "qzfm.lvm"), "w", newline="") as f:
    f.write(whole)
assert conformance_summary("qzfm.lvm", whole) == ROWS * SEGMENTS

# Cut inside the 40th row of the last segment, in its second number.
lines = whole.split(EOL)
last_segment_rows = [i for i, line in enumerate(lines) if line.startswith("%.6f" % t[(SEGMENTS - 1) * ROWS])]
first = last_segment_rows[0]
cut = EOL.join(lines[:first + 39]) + EOL + lines[first + 39][:14]
with open(os.path.join(out, "qzfm_cut.lvm"), "w", newline="") as f:
    f.write(cut)
assert conformance_summary("qzfm_cut.lvm", cut) == (SEGMENTS - 1) * ROWS + 39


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
assert conformance_summary("qzfm224.lvm", content) == MANY_ROWS


# ---- the LabVIEW route fixtures ------------------------------------------------------------------

def lvm_text(names, units, segments, sep="\t", dec=".", xcols="One", multi_headings=True, dx=DELTA_X,
             last_eol=True, fmt="%.6f"):
    """A file as LabVIEW writes it: segments of rows (one value per channel, written with fmt);
    units None: no Y_Unit_Label line."""
    def num(v, form="%.6f"):
        text = form % v
        return text.replace(".", ",") if dec == "," else text

    def per_channel(key, values):
        return key + "".join(sep + v for v in values) + sep + EOL

    s = "LabVIEW Measurement" + sep + EOL
    for key, value in (("Writer_Version", "2"), ("Reader_Version", "2"),
                       ("Separator", "Tab" if sep == "\t" else "Comma"), ("Decimal_Separator", dec),
                       ("Multi_Headings", "Yes" if multi_headings else "No"), ("X_Columns", xcols),
                       ("Time_Pref", "Relative"), ("Operator", "OPM lab"), ("Date", "2021/05/04"),
                       ("Time", "10:41:22.5127156249999945")):
        s += key + sep + value + EOL
    s += "***End_of_Header***" + sep + EOL + sep + EOL
    row = 0
    for g, rows in enumerate(segments):
        if g == 0 or multi_headings:
            s += "Channels" + sep + "%d" % len(names) + sep + EOL
            s += per_channel("Samples", ["%d" % len(rows)] * len(names))
            s += per_channel("Date", ["2021/05/04"] * len(names))
            s += per_channel("Time", ["10:41:22.5127156249999945"] * len(names))
            if units is not None:
                s += per_channel("Y_Unit_Label", units)
            s += per_channel("X_Dimension", ["Time"] * len(names))
            s += per_channel("X0", [num(row * dx, "%.16E")] * len(names))
            s += per_channel("Delta_X", [num(dx)] * len(names))
            s += "***End_of_Header***" + sep + EOL
            titles = ["X_Value"] if xcols == "One" else []
            for n in names:
                titles += (["X_Value"] if xcols == "Multi" else []) + [n]
            s += sep.join(titles + ["Comment"]) + EOL
        for values in rows:
            x = num(row * dx)
            cells = [x] if xcols == "One" else []
            for v in values:
                cells += ([x] if xcols == "Multi" else []) + [num(v, fmt)]
            s += sep.join(cells) + EOL
            row += 1
    return s if last_eol else s[:-len(EOL)]


def write_route(name, content, goldens):
    """The fixture and, for each (golden, channels of its reading), what NumPy reads."""
    with open(os.path.join(out, name), "w", newline="") as f:
        f.write(content)
    lvm = read_lvm(content)
    for golden, route in goldens:
        route_golden(golden, name, content, route(lvm))
    return lvm


def waves(count, rows, scale, t0=0.0):
    t = t0 + np.arange(rows) * DELTA_X
    return np.array([scale * (k + 1) * np.sin(2 * np.pi * (5 + 3 * k) * t) + rng.normal(0, 0.02 * scale, rows)
                     for k in range(count)])


# 39 rows of two sensor outputs in volts (no unit labels), the last one without its line end.
v = waves(2, 39, 0.4)
lvm = write_route("route_noeol.lvm", lvm_text(["cDAQ1Mod1/ai0", "cDAQ1Mod1/ai1"], None, [v.T.tolist()],
                                               last_eol=False),
                  [("route_noeol.numpy.json", import_route)])
assert len(lvm["x"]) == 39

# Commas between the columns, an X column per channel, two segments; pT, nT and % (no field).
v = np.vstack([waves(1, 20, 800.0), waves(1, 20, 0.6), 50 + waves(1, 20, 10.0)])
lvm = write_route("route_comma_multi.lvm",
                  lvm_text(["cDAQ1Mod1/ai0", "cDAQ1Mod1/ai1", "Humidity"], ["pT", "nT", "%"],
                           [v[:, :12].T.tolist(), v[:, 12:].T.tolist()], sep=",", xcols="Multi"),
                  [("route_comma_multi.numpy.json", import_route)])
assert len(lvm["x"]) == 20

# Decimal commas, numbers with exponents, no X column, one header over the rows of two segments,
# mV and T, the last row without its line end.
v = np.vstack([waves(2, 18, 3.0), waves(1, 18, 2e-9)])
lvm = write_route("route_decimal_nox.lvm",
                  lvm_text(["cDAQ1Mod1/ai0", "cDAQ1Mod1/ai1", "cDAQ1Mod1/ai2"], ["mV", "mV", "T"],
                           [v[:, :10].T.tolist(), v[:, 10:].T.tolist()], dec=",", xcols="No",
                           multi_headings=False, last_eol=False, fmt="%.6E"),
                  [("route_decimal_nox.numpy.json", import_route)])
assert len(lvm["x"]) == 18

# The QuSpin reader's whole-head file: 222 fields in pT and two digital lines, 10 rows, the
# last one without its line end.
QUSPIN_ROWS = 10
fields = waves(222, QUSPIN_ROWS, 20.0)
digital = np.array([(np.arange(QUSPIN_ROWS) // 2) % 2, (np.arange(QUSPIN_ROWS) // 3) % 2], dtype=float)
lvm = write_route("route_quspin224.lvm",
                  lvm_text(["QZFM%03d" % k for k in range(1, 223)] + ["Trig1", "Trig2"], ["pT"] * 222 + ["1|0"] * 2,
                           [np.vstack([fields, digital]).T.tolist()], last_eol=False),
                  [("route_quspin224.numpy.json", lambda f: quspin_route(f, "V7"))])
assert len(lvm["x"]) == QUSPIN_ROWS and len(lvm["names"]) == 224

# One sensor's field and filtered field without unit labels (V7), at 250 Hz.
v = waves(2, 16, 1.5)
write_route("route_quspin_pair.lvm", lvm_text(["BZ7", "BZ7 filtered"], None, [v.T.tolist()], dx=0.004),
            [("route_quspin_pair.numpy.json", lambda f: quspin_route(f, "V7")),
             ("route_quspin_pair_filtered.numpy.json", lambda f: quspin_route(f, "V7", filtered=True))])

# Three sensors read as V3: the output volts, nT and pT.
v = np.vstack([waves(1, 12, 2.7), waves(1, 12, 1.2), waves(1, 12, 900.0)])
write_route("route_quspin_v3.lvm", lvm_text(["QZFM-1", "QZFM-2", "QZFM-3"], ["V", "nT", "pT"], [v.T.tolist()]),
            [("route_quspin_v3.numpy.json", lambda f: quspin_route(f, "V3"))])
