#!/usr/bin/env python3
"""Writes the byte fixtures of the network image records, packed field by field with struct,
so the C++ readers and writers are checked against an independent statement of the layout."""
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source",
                   "volume_source_coherence_image", "tests", "data")


def mfc_string(text):
    units = text.encode("utf-16-le")
    n = len(units) // 2
    assert n < 0xFF
    return b"\xff\xfe\xff" + struct.pack("<B", n) + units


def region(version=20160823):
    out = mfc_string("NTWKREGION") + struct.pack("<i", version)
    out += struct.pack("<ii", 1, 0)
    out += struct.pack("<12d", -10.5, 10.25, -20.0, 20.0, 0.125, 30.0,
                       1.0, 2.0, 3.0, 4.0, 5.0, 6.0)
    out += struct.pack("<12q", 0, 7, 1, 8, 2, 9, 3, 10, 4, 11, 5, 2**40)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {"ntwkregion_20160823.bin": region(),
             "ntwkregion_20160822.bin": region(20160822)}
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        print(name, len(data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
