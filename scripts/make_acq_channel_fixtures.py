#!/usr/bin/python3
"""Writes the byte fixture of the acquired channel archive and the statistics goldens.

acquisition/me_acquisition_data/tests/data/AcqChannelFixture.inc: one "ACQMECHANNELQV" archive
(version 20200727) built field by field from the layout, for a channel of analog kind (6, no
object), a balancing table of two entries, a backup of 3 samples and working samples of 4.

acquisition/me_acquisition_data/tests/data/AcqChannelStatsGoldens.inc: window statistics of a
fixed sample array computed with NumPy (population standard deviation).
"""
import os
import struct

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "acquisition", "me_acquisition_data", "tests", "data")


def cstring(text):
    units = text.encode("utf-16-le")
    n = len(units) // 2
    assert n < 0xFF
    return b"\xff\xfe\xff" + struct.pack("<B", n) + units


def i32(v):
    return struct.pack("<i", v)


def i64(v):
    return struct.pack("<q", v)


def f64(v):
    return struct.pack("<d", v)


def channel_archive():
    b = cstring("ACQMECHANNELQV") + i32(20200727)
    # Section 1: channel information.
    b += i32(7)                       # megListNumber
    b += i64(0x0123456789ABCDEF)      # chnlInfoValue1 (8-byte value)
    b += f64(0.25) + f64(-0.5)        # meg2DPosX, meg2DPosY
    b += i32(41) + i32(31) + i32(51)  # chnlInfoInt4, chnlInfoInt3, chnlInfoInt5
    b += i64(-2)                      # chnlInfoValue4
    b += i32(1)                       # gainDirApplied
    b += i32(11) + i32(21)            # chnlInfoInt1, chnlInfoInt2
    b += f64(2.5)                     # geomScale
    b += f64(111.0) + f64(222.0)      # rangeValue1, rangeValue2 (overridden by the range block)
    b += cstring("AUX1") + cstring("raw-AUX1")  # showName, rawName
    # Section 2: geometry and balancing.
    b += cstring("Analog") + i32(420) + i32(6) + i32(0)  # type name, type, kind, no object
    b += i32(9) + i32(2) + i32(1)     # megBalParam, megChnlNumBal, table flag
    b += i32(3) + cstring("G1") + f64(0.125)
    b += i32(4) + cstring("G2") + f64(-8.0)
    # Section 3: samples.
    b += i64(3) + i32(1) + f64(1.0) + f64(2.0) + f64(3.0)
    b += i64(4) + i64(2) + i32(1) + f64(-1.5) + f64(0.0) + f64(1.5) + f64(3.0)
    # Data-range block.
    b += i32(5) + f64(-1.5) + f64(0.75) + f64(3.0) + f64(3.0) + f64(-32768.0) + f64(32767.0)
    b += cstring("uV") + cstring("note") + f64(1.25) + f64(2.25) + f64(3.25)
    return b


def byte_table(name, data):
    lines = ["// Written by scripts/make_acq_channel_fixtures.py; do not edit.",
             "static const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % x for x in data[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines) + "\n"


def stats_goldens():
    rng = np.random.default_rng(20200727)
    # A small spread on a large offset shows a one-pass variance losing its digits.
    data = 1.0e6 + rng.normal(0.0, 1e-3, 257)
    windows = [(0, 256), (10, 50), (100, 100), (200, 1000), (30, 20)]
    rows = []
    for start, end in windows:
        e = min(end, len(data) - 1)
        if e < start:
            e = start
        w = data[start:e + 1]
        sd = np.std(w)
        rows.append((start, end, len(w), w.min(), w.mean(), w.max(), np.mean(w * w), sd, w.mean() + 2 * sd))
    out = ["// Written by scripts/make_acq_channel_fixtures.py; do not edit.",
           "static const double kStatsData[] = {"]
    for i in range(0, len(data), 4):
        out.append("    " + ", ".join(repr(float(x)) for x in data[i:i + 4]) + ",")
    out.append("};")
    out.append("struct StatsGolden { long long start, end, count; double min, mean, max, meanSquare, sd, meanPlus2Sd; };")
    out.append("static const StatsGolden kStatsGoldens[] = {")
    for r in rows:
        out.append("    {%d, %d, %d, %s}," % (r[0], r[1], r[2], ", ".join(repr(float(x)) for x in r[3:])))
    out.append("};")
    return "\n".join(out) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "AcqChannelFixture.inc"), "w") as f:
        f.write(byte_table("kAcqChannelFixture", channel_archive()))
    with open(os.path.join(OUT, "AcqChannelStatsGoldens.inc"), "w") as f:
        f.write(stats_goldens())


if __name__ == "__main__":
    main()
