#!/usr/bin/python3
"""Writes two small continuous CTF recordings (readers/ctf/tests/data/cont1200.ds and
cont1200sys.ds) and what MNE-Python reads from each (*.mne.json beside them), for the reader
conformance test.

The datasets are written by hand after the published res4/meg4 layout (big-endian; the general
block up to byte 1844, run description, filters, channel names, 1328-byte sensor records,
coefficient records; "MEG41CP" then trial after trial, channel after channel, int32 counts).
Both are continuous recordings as the acquisition writes them: not averaged, trials of 40
samples at 1200 Hz that are one run, and every channel kind a real recording holds.

cont1200: nave 1, three trials, no pre-trigger samples, no run description or filters; the
trigger and digital channels, the system clock counting samples, reference magnetometers and
gradiometers, gradiometers, EEG electrodes (one with a negative proper gain), an ADC, a DAC and
a head-localisation channel. Every channel has a proper gain, Q gain and I/O gain of its own,
so that a factor taken from the wrong field or the wrong channel shows.

cont1200sys: laid out as a whole-head system writes a run: the channels in its order (trigger
channels, the clock with a Q gain far from 1, the digital channel, reference magnetometers and
gradiometers, gradiometers in third-order synthetic gradient with their coefficient records,
EEG electrodes without digitised positions (their coil records all zero), ADC channels of both
voltage kinds with I/O gains, a DAC, head-localisation channels), nave 0, four trials with
pre-trigger samples, a run description and two online filters before the channel table.

Run: /usr/bin/python3 scripts/make_ctf_continuous_fixture.py
"""
import os
import struct
import sys

import numpy as np
import mne

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mne_summary  # noqa: E402

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "readers", "ctf", "tests", "data")

RATE = 1200.0
MEG = (0, 1, 5)
G1BR, G3BR = 0x47314252, 0x47334252


class Layout:
    """One recording: channels are (name, CTF sensor type index, proper gain, Q gain, I/O gain)."""

    def __init__(self, name, channels, samples, trials, pre=0, nave=1, grade=0, description="",
                 filters=(), eeg_coils=True, coefficients=(), seed=1200, clock_start=1):
        self.name, self.channels, self.samples, self.trials = name, channels, samples, trials
        self.pre, self.nave, self.grade, self.description = pre, nave, grade, description
        self.filters, self.eeg_coils, self.coefficients = filters, eeg_coils, coefficients
        self.seed, self.clock_start = seed, clock_start


AMPLITUDE = {0: 3e6, 1: 2e5, 5: 5e5, 9: 2e5, 10: 3e4, 18: 3e4, 14: 500, 13: 1e6}


def counts(layout):
    """Channel x sample counts of the whole run."""
    n = layout.samples * layout.trials
    t = np.arange(n)
    rng = np.random.default_rng(layout.seed)
    rows = []
    for k, (name, index, _, _, _) in enumerate(layout.channels):
        if name.startswith("UPPT"):
            row = np.zeros(n, np.int64)
            for at, code in ((7, 5), (52, 3), (101, 5)):
                row[at:at + 4] = code * (1 if name.endswith("1") else 16)
        elif name.startswith("SCLK"):
            row = t + layout.clock_start  # never zero: the whole run is valid
        elif name.startswith("UDIO"):
            row = np.where((t // 9) % 2 == 1, 256, 0)
        else:
            amp = AMPLITUDE[index]
            row = np.round(amp * np.sin(2 * np.pi * (k + 1) * t / n) + rng.normal(0, amp / 50, n) + (k - 6) * amp / 7)
        rows.append(row.astype(np.int64))
    return np.array(rows)


def text(s, n):
    b = s.encode("latin-1")
    return b + b"\0" * (n - len(b))


def res4(layout):
    chans = layout.channels
    o = bytearray()
    o += text("MEG42RS", 8)
    o += text("Acq", 256) + text("origin", 256) + text("description", 256)
    o += struct.pack(">h", layout.nave) + text("10:00", 255) + text("01-Jan-2020", 255)
    o += struct.pack(">ih2xdd", layout.samples, len(chans), RATE, layout.samples / RATE)
    o += struct.pack(">h2xihhi", layout.trials, layout.pre, layout.trials, 1, 0)
    o += bytes(10) + bytes(2) + struct.pack(">h2xih2xii", 0, 0, 0, 0, 0)
    o += text("run", 32) + text("title", 256) + text("inst", 32) + text("coll", 32)
    o += text("subj", 32) + text("op", 32) + text("sensors", 60)
    description = layout.description.encode("latin-1") + (b"\0" if layout.description else b"")
    o += struct.pack(">ii", len(description), 0) + description
    o += struct.pack(">h", len(layout.filters))
    for freq, cls, kind, params in layout.filters:
        o += struct.pack(">diih", freq, cls, kind, len(params)) + b"".join(struct.pack(">d", p) for p in params)
    for c in chans:
        o += text(c[0], 32)
    for k, (name, index, proper, q, io) in enumerate(chans):
        start = len(o)
        o += struct.pack(">hhidddd", index, 1, 2, proper, q, io, 0.0)
        meg = index in MEG
        o += struct.pack(">hhi", 2 if meg else 1, layout.grade if index == 5 else 0, 1)
        az, el = 0.7 * k, 0.4 + 0.1 * k
        n = (np.cos(az) * np.sin(el), np.sin(az) * np.sin(el), np.cos(el))
        for frame in range(2):
            for slot in range(8):
                used = slot < (2 if meg else 1) and (meg or (index == 9 and layout.eeg_coils))
                r = 0.12 + 0.05 * slot
                if used:
                    o += struct.pack(">8d", r * n[0], r * n[1], r * n[2] + 0.04 * frame, 0, n[0], n[1], n[2], 0)
                else:
                    o += bytes(64)
                o += struct.pack(">h6xd", 1 if used and meg else 0, 2e-4 if used and meg else 0.0)
        assert len(o) - start == 1328
    o += struct.pack(">h", len(layout.coefficients))
    for sensor, kind, refs in layout.coefficients:
        o += text(sensor, 32) + struct.pack(">I4xh", kind, len(refs))
        o += b"".join(text(r, 31) for r, _ in refs) + bytes(31 * (50 - len(refs)))
        o += b"".join(struct.pack(">d", w) for _, w in refs) + bytes(8 * (50 - len(refs)))
    return bytes(o)


def meg4(layout, values):
    o = bytearray(text("MEG41CP", 8))
    for t in range(layout.trials):
        block = values[:, t * layout.samples:(t + 1) * layout.samples]
        o += block.astype(">i4").tobytes()
    return bytes(o)


HC = "".join(
    "%s %s coil position relative to %s (cm):\n\tx = %g\n\ty = %g\n\tz = %g\n" % (kind, coil, frame, x, y, z)
    for kind, frame, dz in (("standard", "dewar", -20), ("measured", "dewar", -20), ("measured", "head", 0))
    for coil, x, y, z in (("nasion", 9.3, 0, dz), ("left ear", 0, 7.3, dz), ("right ear", 0, -7.3, dz)))


CONT1200 = Layout("cont1200", [
    ("UPPT001", 11, 1.0, 1.0, 1.0),
    ("SCLK01-177", 17, 1.0, 1.0, 1.0),
    ("UDIO001", 20, 1.0, 4.0, 1.0),
    ("BG1-4304", 0, -4.26e7, 2.0 ** 20, 1.0),
    ("G11-4304", 1, 6.51e9, 2.0 ** 20, 1.0),
    ("MLC11-4304", 5, -3.24e9, 2.0 ** 20, 1.0),
    ("MRC11-4304", 5, 3.18e9, 2.0 ** 20, 1.0),
    ("EEG057-4302", 9, 1.0, 470.0, 4.0),
    ("EEG058-4302", 9, -0.8, 3.2e5, 0.25),
    ("UADC001-4302", 10, 1.0, 2.0 ** 16 / 10.0, 2.0),
    ("UDAC001-4302", 14, 3.0e4, 1.0, 1.0),
    ("HLC0011-4304", 13, 1.0e4, 2.0 ** 20, 1.0),
], samples=40, trials=3,
    # One gradient record: the reference gradiometer against the reference magnetometer.
    coefficients=[("MLC11-4304", G1BR, [("BG1-4304", 0.01)])])


def system_layout():
    refs = [("BG1", 0, -4.31e7), ("BG2", 0, 4.18e7), ("BG3", 0, -4.44e7), ("BP1", 0, 4.02e7), ("BR1", 0, -3.97e7),
            ("G11", 1, 6.51e9), ("G22", 1, -6.38e9), ("P11", 1, 6.62e9), ("Q11", 1, -6.47e9), ("R11", 1, 6.55e9)]
    grads = ["MLC11", "MLF21", "MLO31", "MLP41", "MLT51", "MRC11", "MRF21", "MZC01"]
    chans = [("UPPT001", 11, 1.0, 1.0, 1.0), ("UPPT002", 11, 1.0, 1.0, 1.0),
             ("SCLK01-177", 17, 1.0, 0.012, 1.0), ("UDIO001", 20, 1.0, 1.0, 1.0)]
    chans += [(r + "-4408", index, proper, 2.0 ** 20, 1.0) for r, index, proper in refs]
    chans += [(g + "-4408", 5, (-3.2e9 if k % 3 else 3.3e9) * (1 + 0.01 * k), 2.0 ** 20, 1.0)
              for k, g in enumerate(grads)]
    chans += [("EEG%03d-4408" % e, 9, -1.0e6 if e == 60 else 1.0e6, 2128.0 * (1 + 0.001 * (e - 57)), 1.0)
              for e in range(57, 65)]
    chans += [("UADC001-4408", 18, 1.0, 2.0 ** 15 / 10.0, 1.0), ("UADC002-4408", 18, 1.0, 2.0 ** 15 / 10.0, 2.0),
              ("UADC003-4408", 10, 1.0, 2.0 ** 15 / 10.0, 5.0), ("UADC004-4408", 10, 2.0, 2.0 ** 15 / 10.0, 1.0)]
    chans += [("UDAC001-4408", 14, 1.0, 2.0 ** 15 / 10.0, 1.0)]
    chans += [("HLC00%d%d-4408" % (coil, k), 13, 1.0e4 if k == 1 else 1.0, 2.0 ** 20 if k == 1 else 1.0e9, 1.0)
              for coil in (1, 2) for k in (1, 2, 3)]
    # Third-order gradient: every gradiometer against every reference.
    coefficients = [(g + "-4408", G3BR, [(r + "-4408", 0.001 * (j + 1) * (1 if (j + k) % 2 else -1))
                                         for j, (r, _, _) in enumerate(refs)]) for k, g in enumerate(grads)]
    return Layout("cont1200sys", chans, samples=40, trials=4, pre=12, nave=0, grade=3,
                  description="Continuous run, head coils on, EEG not digitised",
                  filters=[(300.0, 1, 1, ()), (60.0, 3, 1, (2.0,))], eeg_coils=False,
                  coefficients=coefficients, seed=356, clock_start=86401)


def write(layout):
    ds = os.path.join(out, layout.name + ".ds")
    os.makedirs(ds, exist_ok=True)
    values = counts(layout)
    for ext, data in (("res4", res4(layout)), ("meg4", meg4(layout, values)), ("hc", HC.encode())):
        with open(os.path.join(ds, layout.name + "." + ext), "wb") as f:
            f.write(data)
    raw = mne.io.read_raw_ctf(ds, preload=True, verbose="ERROR")
    index_of = {c[0].split("-")[0]: c[1] for c in layout.channels}
    index_of.update({c[0]: c[1] for c in layout.channels})

    def scale_of(i, kind):
        # ADC and DAC channels are voltages (microvolts here); MNE calls them misc.
        return 1e6 if kind == "misc" and index_of.get(raw.ch_names[i]) in (10, 14, 18) else None

    s = mne_summary.of_raw(raw, layout.name + ".ds", scale_of)
    # The calibration MNE applied, for the reader of the summary: 1 / (proper gain x Q gain).
    for ch, c in zip(s["channels"], layout.channels):
        ch["cal"] = 1.0 / (c[2] * c[3])
    mne_summary.write(os.path.join(out, layout.name + ".mne.json"), s)


def main():
    write(CONT1200)
    write(system_layout())


if __name__ == "__main__":
    main()
