#!/usr/bin/env python3
"""Writes the byte fixtures of the network image set record "MESRCDATAFACE" in its three versions,
packed field by field with struct, so the C++ reader and writer are checked against an
independent statement of the layout. Each record holds two slots: slot 0 with an image, slot 1
empty. The image's own record lies between the head and the tail; the test splices in the image
fixture of make_network_fixtures.py."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_network_fixtures import OUT, mfc_string  # noqa: E402


def head(version, tag="MESRCDATAFACE"):
    # tag, version, image count 2, current image 1, slot 0 present
    return mfc_string(tag) + struct.pack("<iiii", version, 2, 1, 1)


def select_box():
    # The selection box record: tag, version, sizes z y x, locations x y z, shown, resolutions,
    # select and non-select colours, cut-edge colour mode, outline colour, two parameters.
    out = mfc_string("3DSelectqv") + struct.pack("<i", 20050516)
    out += struct.pack("<3q", 5, 6, 7) + struct.pack("<3q", 1, 2, 3) + struct.pack("<i", 1)
    out += struct.pack("<3d", 0.5, 1.5, 2.5) + struct.pack("<iiiiii", 0x11, 0x22, 2, 0x33, 44, 55)
    return out


def tail(version):
    out = struct.pack("<i", 0)  # slot 1 empty
    # colour output, show in 3D, peaks for all, count again, current again
    out += struct.pack("<5i", 0, 0, 1, 2, 1)
    # absolute threshold, minimum separation, display option, cuts, overall extremes, show mode,
    # normalised. A writer puts component 0 of the block below into these single fields too; the
    # older records hold other values there, so the test sees which wins on reading.
    if version >= 20100928:
        single = (0.125, 10.0, -10.0, 20.0, -20.0)
    else:
        single = (0.75, 0.6, -0.4, 0.9, -0.8)
    out += struct.pack("<ddi", single[0], 3.5, 4) + struct.pack("<4d", *single[1:])
    out += struct.pack("<ii", 2, 1)
    if version >= 20100926:
        for c in range(3):
            out += struct.pack("<5d", 10.0 + c, -10.0 - c, 20.0 + c, -20.0 - c, 0.125 * (c + 1))
    if version >= 20100928:
        out += select_box()
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}
    for version in (20070213, 20100926, 20100928):
        files["nwset_%d_head.bin" % version] = head(version)
        files["nwset_%d_tail.bin" % version] = tail(version)
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        print(name, len(data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
