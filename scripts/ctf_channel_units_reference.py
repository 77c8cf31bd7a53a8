#!/usr/bin/python3
"""Writes a small CTF dataset with one channel of each kind (references, a gradiometer, EEG,
ADC, DAC, stimulus and clock channels, and one of every other sensor type index, each with its
own gains), reads it with MNE-Python and
writes what MNE found as a C++ table for the CTF reader's tests:

    /usr/bin/python3 scripts/ctf_channel_units_reference.py > readers/ctf/tests/CtfChannelUnitsReference.h

Values are in the units the system keeps: femtotesla for MEG channels, microvolts for EEG and
other voltage channels, the file's own unit for the rest (MNE's SI value unscaled).
"""
import os
import struct
import sys
import tempfile

import mne
import numpy as np

SAMPLES = 6
TRIALS = 2
RATE = 600.0

# name, CTF sensor type index, proper gain, Q gain, first count, step between samples
CHANNELS = [
    ("STIM", 11, 1.0, 4.0, 0, 256),
    ("BR1-1609", 0, -4.26e7, 1.8e7, -3000000, 1250),
    ("G11-1609", 1, 6.51e9, 1.8e7, 1200000, -977),
    ("MLC11-1609", 5, -3.24e9, 1.8e7, 45000, 313),
    ("EEG001-1609", 9, 2.5e4, 1.0e3, -700000, 4321),
    ("UADC001-1609", 10, 1.0e5, 2.0, 90000, -17),
    ("UDAC001-1609", 14, 3.0e4, 1.0, 1000, 55),
    ("SCLK01-1609", 17, 0.5, 1.0, 1, 1),
    # The other sensor type indices, which MNE reads as misc channels with the same calibration:
    # further reference and MEG orders (2, 3, 4, 6, 7), the EEG reference (8), the time, position,
    # SAM and virtual channels (12, 13, 15, 16), the ADC voltage channel (18), the analogue and
    # digital stimulus channels (19, 20), bipolar and flag EEG channels (21, 22), the MEG reset
    # channel (23), the dipole source, normalised SAM, angle, extraction, fit-error and other
    # channels (24 to 29) and an index outside the table (30).
    ("MRF11-1609", 2, -2.2e9, 1.8e7, 31000, 411),
    ("MRF12-1609", 3, 2.3e9, 1.8e7, -52000, 127),
    ("MRF13-1609", 4, -2.4e9, 1.8e7, 73000, -229),
    ("MRF14-1609", 6, 2.5e9, 1.8e7, -94000, 331),
    ("MRF15-1609", 7, -2.6e9, 1.8e7, 15000, -443),
    ("EEGREF-1609", 8, 2.0e4, 1.1e3, 600000, -3001),
    ("TIME-1609", 12, 4.0, 1.0, 10, 3),
    ("HLC0011-1609", 13, 1.0e4, 2.0 ** 20, 420000, 77),
    ("SAM001-1609", 15, 2.0, 3.0, -500, 9),
    ("VIRT001-1609", 16, 5.0, 0.5, 800, -13),
    ("UADC009-1609", 18, 1.0, 3276.8, -20000, 257),
    ("STIMA-1609", 19, 1.0, 8.0, 0, 32),
    ("UDIO001-1609", 20, 1.0, 2.0, 0, 512),
    ("EEGBP-1609", 21, -3.0e4, 900.0, 123000, 1111),
    ("EEGFLAG-1609", 22, 1.5e4, 1.2e3, -45000, 2222),
    ("RESET-1609", 23, 7.0e8, 1.8e7, 1000, 1),
    ("DIPSRC-1609", 24, 3.0, 7.0, 60, 6),
    ("SAMNORM-1609", 25, 0.25, 2.0, -70, 7),
    ("ANGLE-1609", 26, 9.0, 1.0, 180, -9),
    ("EXTRACT-1609", 27, 11.0, 0.5, 44, 4),
    ("FITERR-1609", 28, 13.0, 0.1, 5, 5),
    ("OTHER-1609", 29, 17.0, 3.0, -66, 6),
    ("UNKNOWN-1609", 30, 19.0, 2.0, 77, -7),
]

# The unit this system keeps each sensor type index in: femtotesla for the MEG and reference
# orders and the reset channel, microvolts for the EEG and other voltage channels; the rest
# (stimulus, clock, position and the other channels) keep the file's own unit.
FEMTOTESLA = (0, 1, 2, 3, 4, 5, 6, 7, 23)
MICROVOLT = (8, 9, 10, 14, 18, 21, 22)

def count(channel, trial, sample):
    _, _, _, _, first, step = channel
    return first + step * (trial * SAMPLES + sample)


def text(s, n):
    b = s.encode("latin-1")
    return b + b"\0" * (n - len(b))


def res4():
    o = bytearray()
    o += text("MEG42RS", 8)
    o += text("Acq", 256) + text("origin", 256) + text("description", 256)
    o += struct.pack(">h", 0) + text("10:00", 255) + text("01-Jan-2020", 255)
    o += struct.pack(">ih2xdd", SAMPLES, len(CHANNELS), RATE, SAMPLES / RATE)
    o += struct.pack(">h2xihhi", TRIALS, 1, TRIALS, 1, 0)
    o += bytes(10) + bytes(2) + struct.pack(">h2xih2xii", 0, 0, 0, 0, 0)
    o += text("run", 32) + text("title", 256) + text("inst", 32) + text("coll", 32)
    o += text("subj", 32) + text("op", 32) + text("sensors", 60)
    o += struct.pack(">ii", 0, 0) + struct.pack(">h", 0)
    for c in CHANNELS:
        o += text(c[0], 32)
    for k, (name, index, proper, q, _, _) in enumerate(CHANNELS):
        start = len(o)
        o += struct.pack(">hhidddd", index, 1, 2, proper, q, 1.0, 0.0)
        meg = index in (0, 1, 5)
        o += struct.pack(">hhi", 2 if meg else 1, 0, 1)
        az, el = 0.7 * k, 0.4 + 0.1 * k
        n = (np.cos(az) * np.sin(el), np.sin(az) * np.sin(el), np.cos(el))
        for frame in range(2):
            for slot in range(8):
                used = slot < (2 if meg else 1)
                r = 0.12 + 0.05 * slot
                if used:
                    o += struct.pack(">8d", r * n[0], r * n[1], r * n[2] + 0.04 * frame, 0, n[0], n[1], n[2], 0)
                else:
                    o += bytes(64)
                o += struct.pack(">h6xd", 1 if used and meg else 0, 2e-4 if used and meg else 0.0)
        assert len(o) - start == 1328
    # One gradient record, so that the reader of reference finds its compensation block.
    o += struct.pack(">h", 1)
    o += text("MLC11-1609", 32) + struct.pack(">I4xh", 0x47314252, 1)
    o += text("BR1-1609", 31) + bytes(31 * 49)
    o += struct.pack(">d", 0.01) + bytes(8 * 49)
    return bytes(o)


def meg4():
    o = bytearray(text("MEG41CP", 8))
    for t in range(TRIALS):
        for c in CHANNELS:
            o += struct.pack(">%di" % SAMPLES, *[count(c, t, s) for s in range(SAMPLES)])
    return bytes(o)


HC = "".join(
    "%s %s coil position relative to %s (cm):\n\tx = %g\n\ty = %g\n\tz = %g\n" % (kind, coil, frame, x, y, z)
    for kind, frame, dz in (("standard", "dewar", -20), ("measured", "dewar", -20), ("measured", "head", 0))
    for coil, x, y, z in (("nasion", 9.3, 0, dz), ("left ear", 0, 7.3, dz), ("right ear", 0, -7.3, dz)))


def main():
    with tempfile.TemporaryDirectory() as folder:
        ds = os.path.join(folder, "units.ds")
        os.mkdir(ds)
        for ext, data in (("res4", res4()), ("meg4", meg4()), ("hc", HC.encode())):
            with open(os.path.join(ds, "units." + ext), "wb") as f:
                f.write(data)
        raw = mne.io.read_raw_ctf(ds, preload=True, system_clock="ignore", verbose="ERROR")
        data = raw.get_data()
        types = raw.get_channel_types()
        names = raw.ch_names
    out = sys.stdout
    out.write("// What MNE-Python %s found in a small CTF dataset with one channel of each kind; written by\n"
              "// scripts/ctf_channel_units_reference.py, which also holds the dataset's layout.\n" % mne.__version__)
    out.write("#pragma once\n\nnamespace ctfunits {\n\n")
    out.write("constexpr int kSamples = %d;\nconstexpr int kTrials = %d;\nconstexpr double kRate = %r;\n\n"
              % (SAMPLES, TRIALS, RATE))
    out.write("struct Channel {\n  const char* name;\n  int typeIndex;\n  double properGain, qGain;\n"
              "  int firstCount, step;  // count of sample s of trial t: first + step (t samples + s)\n"
              "  const char* mneType;\n  double unitScale;  // from MNE's SI values\n"
              "  double values[%d];  // MNE's values, trials end to end, times unitScale\n};\n\n"
              % (SAMPLES * TRIALS))
    out.write("inline const Channel kChannels[] = {\n")
    for i, (name, index, proper, q, first, step) in enumerate(CHANNELS):
        assert names[i] == name.split("-")[0] or names[i] == name, (names[i], name)
        scale = 1e15 if index in FEMTOTESLA else 1e6 if index in MICROVOLT else 1.0
        values = ", ".join("%.17g" % v for v in data[i] * scale)
        out.write("    {\"%s\", %d, %.17g, %.17g, %d, %d, \"%s\", %g, {%s}},\n"
                  % (name, index, proper, q, first, step, types[i], scale, values))
    out.write("};\n\n}  // namespace ctfunits\n")


if __name__ == "__main__":
    main()
