#!/usr/bin/python3
"""Writes the small EDF+ and BDF recordings of the EDF/BDF reader's tests and what MNE reads
from them, an EDF+ recording whose first sample follows the header's start time by a
fraction of a second, and an EDF+ and a BDF recording whose signals are sampled at different
rates (256, 128, 25 and 1 samples a record), which MNE brings to the highest rate.

The samples come from the BrainVision test recording (testdata/brainvision/test_NO.vhdr) as
MNE reads it: eight channels, 2000 samples at 5000 Hz. The files are written by hand after the
published header layout (256 fixed bytes, then 256 bytes a signal), so the reader under test
and MNE both read bytes that neither of them wrote. MNE then reads them back with
read_raw_edf / read_raw_bdf, and its values go to a JSON summary beside the files.

Run: /usr/bin/python3 scripts/make_edf_fixture.py [testdata folder]
"""
import json
import os
import sys

import numpy as np
import mne

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "shared", "testdata")
out = os.path.join(root, "outside", "eeg_reader", "tests", "data")
os.makedirs(out, exist_ok=True)

N_CH = 8
RATE = 5000
SPR = 500  # samples a record: 0.1 s records
N_REC = 4
FIRST = 600  # samples of each channel kept in the summaries

raw = mne.io.read_raw_brainvision(os.path.join(testdata, "brainvision", "test_NO.vhdr"), preload=True,
                                  verbose="error")
names = raw.ch_names[:N_CH]
uv = raw.get_data(picks=names)[:, :SPR * N_REC] * 1e6  # microvolts


def field(text, width):
    b = text.encode("ascii")
    assert len(b) <= width, text
    return b + b" " * (width - len(b))


def num(value, width=8):
    text = ("%d" % value) if float(value).is_integer() else ("%.6g" % value)
    return field(text, width)


def header(version, reserved, signals, n_records, duration):
    ns = len(signals)
    h = version + field("X F 02-MAY-1951 Test_Person", 80)
    h += field("Startdate 03-JAN-2020 EEG1 tech eqp", 80)
    h += field("03.01.20", 8) + field("10.11.12", 8) + num(256 * (ns + 1)) + field(reserved, 44)
    h += num(n_records) + num(duration) + field("%d" % ns, 4)
    for key, width in (("label", 16), ("transducer", 80), ("unit", 8), ("pmin", 8), ("pmax", 8),
                       ("dmin", 8), ("dmax", 8), ("prefilter", 80), ("spr", 8)):
        for s in signals:
            v = s[key]
            h += num(v, width) if isinstance(v, (int, float)) else field(v, width)
    h += b" " * (32 * ns)
    assert len(h) == 256 * (ns + 1)
    return h


def eeg_signals(dmin, dmax):
    signals = []
    for i, name in enumerate(names):
        lo = float(np.floor(uv[i].min())) - 1.0
        hi = float(np.ceil(uv[i].max())) + 1.0
        signals.append(dict(label=name, transducer="AgAgCl electrode", unit="uV", pmin=lo, pmax=hi,
                            dmin=dmin, dmax=dmax, prefilter="HP:0.1Hz LP:1000Hz", spr=SPR))
    return signals


def digital(signals):
    rows = []
    for i, s in enumerate(signals[:N_CH]):
        scale = (s["dmax"] - s["dmin"]) / (s["pmax"] - s["pmin"])
        d = np.round((uv[i] - s["pmin"]) * scale + s["dmin"])
        rows.append(np.clip(d, s["dmin"], s["dmax"]).astype(np.int64))
    return rows


def seconds(value):
    return ("%.4f" % value).rstrip("0").rstrip(".")


def tal(onset, duration, texts):
    """One time-stamped annotation list; without texts, a record's time stamp ("+t" 20 20 0)."""
    t = ("-" if onset < 0 else "+") + seconds(abs(onset))
    if duration is not None:
        t += "\x15" + seconds(duration)
    return (t + "\x14" + "".join(x + "\x14" for x in (texts or [""])) + "\x00").encode("utf-8")


# EDF+: the eight signals, 16 bits, and an annotation signal with events in records 0 and 2.
ANN_SPR = 60
events = {0: [(0.0502, 0.02, "Stim A"), (0.08, None, "Eyes closed")], 2: [(0.2504, 0.0, "Stim B")],
          3: [(0.3, 0.05, "Stim A")]}
edf_signals = eeg_signals(-32768, 32767)
edf_signals.append(dict(label="EDF Annotations", transducer="", unit="", pmin=-1, pmax=1, dmin=-32768,
                        dmax=32767, prefilter="", spr=ANN_SPR))
edf = bytearray(header(field("0", 8), "EDF+C", edf_signals, N_REC, 0.1))
rows = digital(edf_signals)
for r in range(N_REC):
    for row in rows:
        edf += row[r * SPR:(r + 1) * SPR].astype("<i2").tobytes()
    ann = tal(r * 0.1, None, [])  # the record's time stamp
    for onset, duration, text in events.get(r, []):
        ann += tal(onset, duration, [text])
    assert len(ann) <= 2 * ANN_SPR
    edf += ann + b"\x00" * (2 * ANN_SPR - len(ann))
with open(os.path.join(out, "sample.edf"), "wb") as f:
    f.write(edf)

# BDF: the eight signals, 24 bits, and a status signal with trigger pulses.
status = np.zeros(SPR * N_REC, dtype=np.int64)
for at, width, code in ((120, 10, 1), (700, 25, 4), (1333, 5, 1), (1900, 50, 255)):
    status[at:at + width] = code
bdf_signals = eeg_signals(-8388608, 8388607)
bdf_signals.append(dict(label="Status", transducer="Triggers and Status", unit="Boolean", pmin=-8388608,
                        pmax=8388607, dmin=-8388608, dmax=8388607, prefilter="No filtering", spr=SPR))
bdf = bytearray(header(b"\xffBIOSEMI", "24BIT", bdf_signals, N_REC, 0.1))
rows = digital(bdf_signals) + [status]
for r in range(N_REC):
    for row in rows:
        chunk = row[r * SPR:(r + 1) * SPR].astype("<i4").tobytes()
        bdf += b"".join(chunk[k:k + 3] for k in range(0, len(chunk), 4))
with open(os.path.join(out, "sample.bdf"), "wb") as f:
    f.write(bdf)


# EDF+ whose first sample is taken 0.3945 s after the start time in the header (which counts
# whole seconds): every record's time stamp carries that fraction, and the annotations' onsets
# count from the header's start time. Four signals at 512 Hz (the source values relabelled, not
# resampled), records of 0.5 s.
SUB_RATE = 512
SUB_SPR = 256
SUB_REC = 4
SUB_START = 0.3945
SUB_CH = 4
sub_uv = uv[:SUB_CH, :SUB_SPR * SUB_REC]
sub_signals = []
for i in range(SUB_CH):
    lo = float(np.floor(sub_uv[i].min())) - 1.0
    hi = float(np.ceil(sub_uv[i].max())) + 1.0
    sub_signals.append(dict(label=names[i], transducer="AgAgCl electrode", unit="uV", pmin=lo, pmax=hi,
                            dmin=-32768, dmax=32767, prefilter="HP:0.1Hz LP:100Hz", spr=SUB_SPR))
sub_signals.append(dict(label="EDF Annotations", transducer="", unit="", pmin=-1, pmax=1, dmin=-32768,
                        dmax=32767, prefilter="", spr=30))
# Onsets from the header's start time: each lands in the record that holds it.
sub_events = {0: [(0.5, 0.1, "Stim A")], 1: [(0.8945, None, "Record edge"), (1.25, 0.25, "Stim B")],
              3: [(2.0, None, "Stim A"), (2.39, None, "Last")]}
sub = bytearray(header(field("0", 8), "EDF+C", sub_signals, SUB_REC, 0.5))
sub_rows = []
for i, sig in enumerate(sub_signals[:SUB_CH]):
    scale = (sig["dmax"] - sig["dmin"]) / (sig["pmax"] - sig["pmin"])
    d = np.round((sub_uv[i] - sig["pmin"]) * scale + sig["dmin"])
    sub_rows.append(np.clip(d, sig["dmin"], sig["dmax"]).astype(np.int64))
for r in range(SUB_REC):
    for row in sub_rows:
        sub += row[r * SUB_SPR:(r + 1) * SUB_SPR].astype("<i2").tobytes()
    ann = tal(SUB_START + r * 0.5, None, [])
    for onset, duration, text in sub_events.get(r, []):
        ann += tal(onset, duration, [text])
    assert len(ann) <= 60
    sub += ann + b"\x00" * (60 - len(ann))
with open(os.path.join(out, "subsecond_start.edf"), "wb") as f:
    f.write(sub)


# Mixed rates: records of 0.5 s whose signals hold 256, 128, 25 and 1 samples (512, 256, 50
# and 2 Hz). The source values are taken at each signal's own rate (relabelled, not resampled).
MIX_SECONDS = 0.5
MIX_REC = 3
MIX_ANN = 30  # samples (60 bytes) of the EDF+ annotation signal


def mixed_signal(label, unit, spr, values, dmin, dmax, pad=1.0):
    """A signal whose physical range holds its values (in `unit`); values at its own rate."""
    return dict(label=label, transducer="AgAgCl electrode" if "V" in unit else "Sensor", unit=unit,
                pmin=float(np.floor(values.min())) - pad, pmax=float(np.ceil(values.max())) + pad, dmin=dmin,
                dmax=dmax, prefilter="HP:0.1Hz LP:100Hz", spr=spr, values=values)


def quantised(sig):
    scale = (sig["dmax"] - sig["dmin"]) / (sig["pmax"] - sig["pmin"])
    d = np.round((sig["values"] - sig["pmin"]) * scale + sig["dmin"])
    return np.clip(d, sig["dmin"], sig["dmax"]).astype(np.int64)


def mixed_records(signals, width, n_rec, annotation_of=None):
    """The data records: each signal's record in turn; annotation_of(r) gives a record's TAL bytes."""
    rows = [quantised(sig) if "values" in sig else None for sig in signals]
    data = bytearray()
    for r in range(n_rec):
        for sig, row in zip(signals, rows):
            spr = sig["spr"]
            if row is None:  # the annotation signal
                ann = annotation_of(r)
                assert len(ann) <= width * spr
                data += ann + b"\x00" * (width * spr - len(ann))
                continue
            chunk = row[r * spr:(r + 1) * spr]
            if width == 2:
                data += chunk.astype("<i2").tobytes()
            else:
                b = chunk.astype("<i4").tobytes()
                data += b"".join(b[k:k + 3] for k in range(0, len(b), 4))
    return data


def source_of(signals):
    """What was written, in our units (microvolts for a voltage), at each signal's own rate."""
    out = []
    for sig in signals:
        if "values" not in sig or sig["label"] == "Status":
            continue
        scale = {"uV": 1.0, "mV": 1e3}.get(sig["unit"], 1.0)
        out.append(sig["values"] * scale)
    return out


n_fast = 256 * MIX_REC
spo2 = np.array([96.5, 97.0, 95.5])
edf_mixed = [
    mixed_signal("C3", "uV", 256, uv[0, :n_fast], -32768, 32767),
    mixed_signal("C4", "uV", 256, uv[1, :n_fast], -32768, 32767),
    mixed_signal("O1", "mV", 128, uv[2, :128 * MIX_REC] / 1000.0, -32768, 32767, pad=0.001),
    mixed_signal("Resp", "uV", 25, uv[3, :25 * MIX_REC], -32768, 32767),
    mixed_signal("SpO2", "%", 1, spo2, -32768, 32767),
    dict(label="EDF Annotations", transducer="", unit="", pmin=-1, pmax=1, dmin=-32768, dmax=32767, prefilter="",
         spr=MIX_ANN),
]
# An event over the first record boundary, one inside the last record, one at a record's start.
mixed_events = {0: [(0.3, 0.4, "Apnea")], 1: [(0.5, None, "Record start")], 2: [(1.2, 0.05, "Arousal")]}
edf_mix = bytearray(header(field("0", 8), "EDF+C", edf_mixed, MIX_REC, MIX_SECONDS))
edf_mix += mixed_records(edf_mixed, 2, MIX_REC, lambda r: tal(r * MIX_SECONDS, None, []) + b"".join(
    tal(o, d, [t]) for o, d, t in mixed_events.get(r, [])))
with open(os.path.join(out, "mixed_rates.edf"), "wb") as f:
    f.write(edf_mix)

# BDF: 24 bits, a temperature of one sample a record and the status signal at half the rate
# (MNE holds each status sample rather than interpolating it).
status_slow = np.zeros(128 * MIX_REC, dtype=np.int64)
for at, length, code in ((10, 3, 1), (127, 2, 2), (200, 40, 5), (300, 1, 9)):
    status_slow[at:at + length] = code
bdf_mixed = [
    mixed_signal("Fz", "uV", 256, uv[4, :n_fast], -8388608, 8388607),
    mixed_signal("Cz", "uV", 128, uv[5, :128 * MIX_REC], -8388608, 8388607),
    mixed_signal("Temp", "degC", 1, np.array([36.6, 36.7, 36.65]), -8388608, 8388607),
    dict(label="Status", transducer="Triggers and Status", unit="Boolean", pmin=-8388608, pmax=8388607,
         dmin=-8388608, dmax=8388607, prefilter="No filtering", spr=128, values=status_slow.astype(float)),
]
bdf_mix = bytearray(header(b"\xffBIOSEMI", "24BIT", bdf_mixed, MIX_REC, MIX_SECONDS))
bdf_mix += mixed_records(bdf_mixed, 3, MIX_REC)
with open(os.path.join(out, "mixed_rates.bdf"), "wb") as f:
    f.write(bdf_mix)


# Annotations at the edges of a recording of 1 s (two signals at 100 Hz, records of 0.2 s):
# one at exactly its end, one that begins before its start and one that ends after its end
# (both cut at the edge), and three outside it (before the start, just and well after the end),
# which MNE leaves out.
EDGE_RATE = 100
EDGE_SPR = 20
EDGE_REC = 5
edge_uv = uv[:2, :EDGE_SPR * EDGE_REC]
edge_signals = []
for i in range(2):
    edge_signals.append(dict(label=names[i], transducer="AgAgCl electrode", unit="uV",
                             pmin=float(np.floor(edge_uv[i].min())) - 1.0, pmax=float(np.ceil(edge_uv[i].max())) + 1.0,
                             dmin=-32768, dmax=32767, prefilter="HP:0.1Hz LP:40Hz", spr=EDGE_SPR,
                             values=edge_uv[i]))
edge_signals.append(dict(label="EDF Annotations", transducer="", unit="", pmin=-1, pmax=1, dmin=-32768, dmax=32767,
                         prefilter="", spr=50))
edge_events = {0: [(-0.05, 0.1, "Before start, into it"), (-0.2, 0.05, "Before start")],
               2: [(0.5, None, "Middle")],
               4: [(0.95, 0.2, "Over the end"), (1.0, None, "At the end"), (1.004, None, "Just after"),
                   (1.5, None, "Late")]}
edge = bytearray(header(field("0", 8), "EDF+C", edge_signals, EDGE_REC, 0.2))
edge += mixed_records(edge_signals, 2, EDGE_REC, lambda r: tal(r * 0.2, None, []) + b"".join(
    tal(o, d, [t]) for o, d, t in edge_events.get(r, [])))
with open(os.path.join(out, "edge_annotations.edf"), "wb") as f:
    f.write(edge)


def dimensions(path):
    """The physical dimension of each ordinary signal as the header writes it (MNE keeps only
    voltages)."""
    with open(path, "rb") as f:
        head = f.read(256)
        ns = int(head[252:256])
        table = f.read(256 * ns)
    labels = [table[16 * i:16 * (i + 1)].decode("latin-1").strip() for i in range(ns)]
    at = ns * (16 + 80)
    units = [table[at + 8 * i:at + 8 * (i + 1)].decode("latin-1").strip() for i in range(ns)]
    return [u for label, u in zip(labels, units) if label not in ("EDF Annotations", "BDF Annotations")]


def summary(path, reader, source=uv, first=FIRST, digits=6):
    """MNE's reading of the file: its first samples (rounded to `digits`, or kept whole with
    None), sums and extremes, annotations and status events."""
    def kept(v):
        return float(v) if digits is None else round(float(v), digits)

    r = reader(path, preload=True, verbose="error")
    data = r.get_data()
    dims = dimensions(path)
    chans = []
    for i, name in enumerate(r.ch_names):
        kind = mne.io.pick.channel_type(r.info, i)
        unit = r._orig_units.get(name, "")
        # MNE gives a voltage in volts (unit "µV" or "mV" here, "n/a" for the others) and any
        # other unit's values as they are: the unit shown is then the header's own.
        volts = kind == "eeg" and unit in ("\u00b5V", "mV", "V")
        scale = 1e6 if volts else 1.0
        values = data[i] * scale
        # The first samples (over a record boundary) and the sums over every sample.
        chans.append(dict(name=name, mne_type=kind, unit="uV" if volts else dims[i], unit_scale_from_si=scale,
                          first=[kept(v) for v in values[:first]],
                          sum=float(values.sum()), min=float(values.min()), max=float(values.max())))
    s = dict(reader="MNE-Python " + mne.__version__, file=os.path.basename(path), sfreq=float(r.info["sfreq"]),
             n_times=int(r.n_times), channels=chans,
             source_first=[[kept(v) for v in row[:first]] for row in source],
             annotations=[dict(onset_s=float(a["onset"]), duration_s=float(a["duration"]),
                               description=a["description"]) for a in r.annotations])
    if "Status" in r.ch_names:
        ev = mne.find_events(r, stim_channel="Status", verbose="error")
        s["events"] = [dict(sample=int(e[0]), value=int(e[2])) for e in ev]
    with open(path + ".mne.json", "w") as f:
        json.dump(s, f, separators=(",", ":"))


summary(os.path.join(out, "sample.edf"), mne.io.read_raw_edf)
summary(os.path.join(out, "sample.bdf"), mne.io.read_raw_bdf)
summary(os.path.join(out, "subsecond_start.edf"), mne.io.read_raw_edf, sub_uv)
# Every sample of the mixed-rate recordings; the source at each signal's own rate.
summary(os.path.join(out, "mixed_rates.edf"), mne.io.read_raw_edf, source_of(edf_mixed), n_fast, None)
summary(os.path.join(out, "mixed_rates.bdf"), mne.io.read_raw_bdf, source_of(bdf_mixed), n_fast, None)
summary(os.path.join(out, "edge_annotations.edf"), mne.io.read_raw_edf, edge_uv, EDGE_SPR * EDGE_REC)
