#!/usr/bin/python3
"""Writes the byte fixtures of the electrode file "ELECTRODINFOFILE" (20170726) and the SEEG
file "SEEGINFO" (20171006) as the acquisition writes them.

acquisition/me_acquisition_data/tests/data/AcqElectrodeSeegFixture.inc: each file's bytes with
the offsets where the nested electrode or probe archives go; those have their own tags, versions
and fixtures, and the test puts the bytes their own writers give at the offsets.

Electrode file: a current trial of three channels, EEG 302 with an electrode, a trigger channel
(flag 0), EEG 301 with an electrode. SEEG file: flag 1, two probes.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_acq_channel_fixtures import cstring, i32, i64  # noqa: E402

OUT = os.path.join(HERE, "..", "acquisition", "me_acquisition_data", "tests", "data")


def electrode_file():
    b = cstring("ELECTRODINFOFILE") + i32(20170726) + i32(3)
    at = []
    b += i32(1) + i32(302)
    at.append(len(b))
    b += i32(0)
    b += i32(1) + i32(301)
    at.append(len(b))
    return b, at


def seeg_file():
    b = cstring("SEEGINFO") + i32(20171006) + i32(1) + i64(2)
    at = []
    for _ in range(2):
        b += i32(1)
        at.append(len(b))
    return b, at


def table(name, data, offsets):
    lines = ["static const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % x for x in data[i:i + 16]) + ",")
    lines.append("};")
    lines.append("static const unsigned %sNestedAt[] = {%s};" % (name, ", ".join(str(o) for o in offsets)))
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "AcqElectrodeSeegFixture.inc"), "w") as f:
        f.write("// Written by scripts/make_acq_electrode_seeg_fixtures.py; do not edit.\n")
        f.write(table("kElectrodeFile", *electrode_file()))
        f.write(table("kSeegFile", *seeg_file()))


if __name__ == "__main__":
    main()
