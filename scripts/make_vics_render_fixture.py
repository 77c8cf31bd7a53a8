#!/usr/bin/env python3
"""Writes the byte fixture of the volume-source network renderer record, packed field by field
with struct. The six material records sit between the head and the tail; the test writes them
with the material class and splices them in."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "render3d",
                   "volume_source_coherence_show_3d_d3d", "tests", "data")


def mfc_string(text):
    units = text.encode("utf-16-le")
    n = len(units) // 2
    assert n < 0xFF
    return b"\xff\xfe\xff" + struct.pack("<B", n) + units


def region():
    out = mfc_string("NTWKREGION") + struct.pack("<i", 20160823)
    out += struct.pack("<ii", 1, 1)
    out += struct.pack("<12d", -30.0, 30.0, -40.0, 40.0, 0.0, 50.0, -5.0, 5.0, -6.0, 6.0, 7.0, 8.0)
    out += struct.pack("<12q", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)
    return out


def tail():
    out = struct.pack("<i", 1) + region()
    out += struct.pack("<ii", 0, 1)                      # show connections, weighted size
    out += struct.pack("<4d", 1.5, 4.5, 0.75, 2.25)       # min, max size, slope, connect size
    out += struct.pack("<iii", 0, 1, 0)                  # connect colour, graded, direction
    out += struct.pack("<qq", 5000, 123)                 # connect max, drawn count
    out += struct.pack("<5d", 0.125, 0.875, 0.5, 0.01, -0.02)
    out += struct.pack("<iii", 1, 250, 1)                # animation flag, interval, sources
    out += struct.pack("<d", 4.0)                        # source size
    out += struct.pack("<i", 1)                          # axes
    out += struct.pack("<d", 3.5)                        # axis size
    out += struct.pack("<iii", 1, 1, 1)                  # axis direction, fiducials, information
    out += struct.pack("<II", 0xFF00FF00, 0xFF0000FF)    # text colours
    out += struct.pack("<ii", 1, 0)                      # autofit colour, place
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "vics3drender_head.bin"), "wb") as f:
        f.write(mfc_string("VICS3DRENDER") + struct.pack("<i", 20160823))
    with open(os.path.join(OUT, "vics3drender_tail.bin"), "wb") as f:
        f.write(tail())


if __name__ == "__main__":
    main()
