#!/usr/bin/python3
"""Writes the byte fixtures of the trigger package archive.

acquisition/ports/trigger_response/tests/data/TriggerPackageFixture.inc holds one archive per
readable version and two refused ones. The stored form, all little-endian: the tag
"TRIGGERPACKAGE" as an MFC Unicode string (FF FE FF, a one-byte length, UTF-16LE), the version as
int32, then the body of int32 fields:
  20220722: send switch; 13 route flags NT1-NT3, PP1-PP3, SP1-SP3, USB1-USB3, Other; 13 values
  20220606: send switch; the 13 flags; 10 values PP1 ... Other
  20060214: send switch; 10 flags PP1 ... Other; 10 values PP1 ... Other
"""
import os
import struct

from mfc_archive import byte_table, cstring as mfc_string

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "acquisition", "ports", "trigger_response", "tests", "data")

TAG = "TRIGGERPACKAGE"


def i32s(values):
    return b"".join(struct.pack("<i", v) for v in values)


def archive(tag, version, body):
    return mfc_string(tag) + struct.pack("<i", version) + i32s(body)


# Distinct values in every field, so that a field read into the wrong place shows.
FLAGS13 = [1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1]
VALUES13 = [11, 12, 13, 21, 22, -23, 31, 255, 256, 41, 42, 43, 99]


def main():
    fixtures = [
        # What the default package stores (sending on, NT1 and PP1 with value 1).
        ("kTrigPkgDefault20220722",
         archive(TAG, 20220722, [1] + [1, 0, 0, 1] + [0] * 9 + [1, 0, 0, 1] + [0] * 9)),
        ("kTrigPkg20220722", archive(TAG, 20220722, [1] + FLAGS13 + VALUES13)),
        ("kTrigPkg20220606", archive(TAG, 20220606, [1] + FLAGS13 + VALUES13[3:])),
        ("kTrigPkg20060214", archive(TAG, 20060214, [0] + FLAGS13[3:] + VALUES13[3:])),
        ("kTrigPkgLowerTag", archive(TAG.lower(), 20220722, [1] + FLAGS13 + VALUES13)),
        ("kTrigPkgUnknownVersion", archive(TAG, 20220723, [1] + FLAGS13 + VALUES13)),
    ]
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "TriggerPackageFixture.inc"), "w") as f:
        f.write("// Written by scripts/make_trigger_package_fixtures.py; do not edit.\n")
        for name, data in fixtures:
            f.write(byte_table(name, data))


if __name__ == "__main__":
    main()
