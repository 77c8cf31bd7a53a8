#!/usr/bin/python3
"""Writes the byte fixtures of the EEG board's channel-settings record (the parameter block of an
EEG channel geometry).

acquisition/openbci_board_core/tests/data/BoardParamFixture.inc holds two records: the default
one, and one with distinct values in every field and non-ASCII texts. The stored form, all
little-endian: int32 word, power-down, gain, input-type index; the input-type name as a uint32
count of UTF-16 units and the units; int32 BIAS, SRB2, SRB1; float64 latency; int32
impedance-check, P-test, N-test; the notes as a text; int32 list row.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "acquisition", "openbci_board_core", "tests", "data")


def i32(v):
    return struct.pack("<i", v)


def f64(v):
    return struct.pack("<d", v)


def text(s):
    units = s.encode("utf-16-le")
    return struct.pack("<I", len(units) // 2) + units


def record(word, power_down, gain, input_index, input_name, bias, srb2, srb1, latency, imp, test_p, test_n,
           notes, row):
    return (i32(word) + i32(power_down) + i32(gain) + i32(input_index) + text(input_name) + i32(bias) +
            i32(srb2) + i32(srb1) + f64(latency) + i32(imp) + i32(test_p) + i32(test_n) + text(notes) +
            i32(row))


def byte_table(name, data):
    lines = ["static const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % x for x in data[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    default = record(0, 0, 24, 0, "ADSI Normal", 1, 1, 0, 0.0, 0, 0, 0, "", -1)
    distinct = record(-7, 1, 12, 5, "ADSI Test Signals", 0, 0, 1, 0.125, 1, 1, 0, "Cz \u00e9\u4e2d", 3)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "BoardParamFixture.inc"), "w") as f:
        f.write("// Written by scripts/make_board_fixtures.py; do not edit.\n")
        f.write(byte_table("kParamDefault", default))
        f.write(byte_table("kParamDistinct", distinct))


if __name__ == "__main__":
    main()
