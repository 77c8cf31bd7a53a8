#!/usr/bin/python3
"""Writes a small continuous CTF recording (readers/ctf/tests/data/cont1200.ds) and what MNE-Python
reads from it (cont1200.mne.json beside it), for the reader conformance test.

The dataset is written by hand after the published res4/meg4 layout (big-endian; the general
block up to byte 1844, filters, channel names, 1328-byte sensor records, coefficient records;
"MEG41CP" then trial after trial, channel after channel, int32 counts). It is a continuous
recording as the acquisition writes one: no averaging (nave 1), three trials of 40 samples at
1200 Hz that are one run, no pre-trigger samples, and every channel kind a real recording holds:
the trigger and digital channels, the system clock counting samples, reference magnetometers
and gradiometers, gradiometers, EEG electrodes (one with a negative proper gain), an ADC, a
DAC and a head-localisation channel. Every channel has a proper gain, Q gain and I/O gain of
its own, so that a factor taken from the wrong field or the wrong channel shows.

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
NAME = "cont1200"

SAMPLES = 40
TRIALS = 3
RATE = 1200.0

# name, CTF sensor type index, proper gain, Q gain, I/O gain
CHANNELS = [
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
]
MEG = (0, 1, 5)


def counts():
    """Channel x sample counts of the whole run."""
    n = SAMPLES * TRIALS
    t = np.arange(n)
    rng = np.random.default_rng(1200)
    rows = []
    for k, (name, index, _, _, _) in enumerate(CHANNELS):
        if name.startswith("UPPT"):
            row = np.zeros(n, np.int64)
            for at, code in ((7, 5), (52, 3), (101, 5)):
                row[at:at + 4] = code
        elif name.startswith("SCLK"):
            row = t + 1  # never zero: the whole run is valid
        elif name.startswith("UDIO"):
            row = np.where((t // 9) % 2 == 1, 256, 0)
        else:
            amp = {0: 3e6, 1: 2e5, 5: 5e5, 9: 2e5, 10: 3e4, 14: 500, 13: 1e6}[index]
            row = np.round(amp * np.sin(2 * np.pi * (k + 1) * t / n) + rng.normal(0, amp / 50, n) + (k - 6) * amp / 7)
        rows.append(row.astype(np.int64))
    return np.array(rows)


def text(s, n):
    b = s.encode("latin-1")
    return b + b"\0" * (n - len(b))


def res4():
    o = bytearray()
    o += text("MEG42RS", 8)
    o += text("Acq", 256) + text("origin", 256) + text("description", 256)
    o += struct.pack(">h", 1) + text("10:00", 255) + text("01-Jan-2020", 255)  # nave 1: not averaged
    o += struct.pack(">ih2xdd", SAMPLES, len(CHANNELS), RATE, SAMPLES / RATE)
    o += struct.pack(">h2xihhi", TRIALS, 0, TRIALS, 1, 0)
    o += bytes(10) + bytes(2) + struct.pack(">h2xih2xii", 0, 0, 0, 0, 0)
    o += text("run", 32) + text("title", 256) + text("inst", 32) + text("coll", 32)
    o += text("subj", 32) + text("op", 32) + text("sensors", 60)
    o += struct.pack(">ii", 0, 0) + struct.pack(">h", 0)
    assert len(o) == 1846
    for c in CHANNELS:
        o += text(c[0], 32)
    for k, (name, index, proper, q, io) in enumerate(CHANNELS):
        start = len(o)
        o += struct.pack(">hhidddd", index, 1, 2, proper, q, io, 0.0)
        meg = index in MEG
        o += struct.pack(">hhi", 2 if meg else 1, 0, 1)
        az, el = 0.7 * k, 0.4 + 0.1 * k
        n = (np.cos(az) * np.sin(el), np.sin(az) * np.sin(el), np.cos(el))
        for frame in range(2):
            for slot in range(8):
                used = slot < (2 if meg else 1) and (meg or index == 9)
                r = 0.12 + 0.05 * slot
                if used:
                    o += struct.pack(">8d", r * n[0], r * n[1], r * n[2] + 0.04 * frame, 0, n[0], n[1], n[2], 0)
                else:
                    o += bytes(64)
                o += struct.pack(">h6xd", 1 if used and meg else 0, 2e-4 if used and meg else 0.0)
        assert len(o) - start == 1328
    # One gradient record: the reference gradiometer against the reference magnetometer.
    o += struct.pack(">h", 1)
    o += text("MLC11-4304", 32) + struct.pack(">I4xh", 0x47314252, 1)
    o += text("BG1-4304", 31) + bytes(31 * 49)
    o += struct.pack(">d", 0.01) + bytes(8 * 49)
    return bytes(o)


def meg4(values):
    o = bytearray(text("MEG41CP", 8))
    for t in range(TRIALS):
        block = values[:, t * SAMPLES:(t + 1) * SAMPLES]
        o += block.astype(">i4").tobytes()
    return bytes(o)


HC = "".join(
    "%s %s coil position relative to %s (cm):\n\tx = %g\n\ty = %g\n\tz = %g\n" % (kind, coil, frame, x, y, z)
    for kind, frame, dz in (("standard", "dewar", -20), ("measured", "dewar", -20), ("measured", "head", 0))
    for coil, x, y, z in (("nasion", 9.3, 0, dz), ("left ear", 0, 7.3, dz), ("right ear", 0, -7.3, dz)))


def main():
    ds = os.path.join(out, NAME + ".ds")
    os.makedirs(ds, exist_ok=True)
    values = counts()
    for ext, data in (("res4", res4()), ("meg4", meg4(values)), ("hc", HC.encode())):
        with open(os.path.join(ds, NAME + "." + ext), "wb") as f:
            f.write(data)
    raw = mne.io.read_raw_ctf(ds, preload=True, verbose="ERROR")
    index_of = {c[0].split("-")[0]: c[1] for c in CHANNELS}
    index_of.update({c[0]: c[1] for c in CHANNELS})

    def scale_of(i, kind):
        # ADC and DAC channels are voltages (microvolts here); MNE calls them misc.
        return 1e6 if kind == "misc" and index_of.get(raw.ch_names[i]) in (10, 14, 18) else None

    s = mne_summary.of_raw(raw, NAME + ".ds", scale_of)
    # The calibration MNE applied, for the reader of the summary: 1 / (proper gain x Q gain).
    for ch, c in zip(s["channels"], CHANNELS):
        ch["cal"] = 1.0 / (c[2] * c[3])
    mne_summary.write(os.path.join(out, NAME + ".mne.json"), s)


if __name__ == "__main__":
    main()
