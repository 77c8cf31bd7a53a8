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


T, W, H, D = 2, 1, 1, 3
N = W * H * D


def value(t, n, m):
    return t * 100.0 + n * 10.0 + m + 0.5


def image_head(version, bands, show_ids, obsolete=False):
    """Tag to the coordinate doubles; the fiducial and sphere records that follow are written by
    their own classes and spliced in by the test."""
    out = mfc_string("SAM3DDATA") + struct.pack("<i", version)
    if obsolete:
        out += bytes((k * 7 + 3) % 256 for k in range(1176))
    out += struct.pack("<5qi", T, 1, D, H, W, 1)
    for t in range(T):
        for n in range(N):
            out += struct.pack("<%dd" % N, *[value(t, n, m) for m in range(N)])
    for k in range(12):
        out += struct.pack("<iqqq", k % 2, k, k + 1, k + 2)
    out += struct.pack("<dqqiiid", 2.5, 3, 4, 1, 1, 0, 7.5)
    out += struct.pack("<i", 0)  # no backup
    out += struct.pack("<id", 2, 12.5) + mfc_string("netA") + struct.pack("<ddi", 0.5, 2.0, 1)
    out += struct.pack("<iqi", 1, 5, 2)
    out += struct.pack("<18d", *[float(v) for v in range(1, 19)])
    out += struct.pack("<q", len(bands))
    for band in bands:
        if band is None:
            out += struct.pack("<i", 0)
        else:
            out += struct.pack("<iddd", 1, *band)
    out += struct.pack("<i", 1)
    for i in range(3):
        # A writer stores the thresholds in both blocks; the older records differ, so the test
        # sees which block wins.
        threshold = (0.3, 0.4, 0.5)[i] if version >= 20150703 else 0.2 + i
        out += struct.pack("<i8d", i, 10 + i, -10 - i, 1 + i, -1 - i, -5 - i, 5 + i, 1.5 + i, threshold)
    out += struct.pack("<6i", 0, 2, 0x123456, 0x654321, 0x0000FF, show_ids[0])
    out += struct.pack("<3d", 0.25, -0.75, 1e-3)
    out += struct.pack("<5i", 4, 0, 1, 5, show_ids[1])
    if version >= 20150703:
        out += struct.pack("<3i", 7, 8, 9)
    out += struct.pack("<9d", -30.0, -40.0, -50.0, 30.0, 40.0, 50.0, 0.1, 0.2, 0.3)
    out += struct.pack("<3d", 5.0, 6.0, 7.0)
    return out


def image_tail(version):
    if version < 20150328:
        return b""
    return struct.pack("<iiddddd", 0, 2, 0.05, 0.95, 0.3, 0.4, 0.5) + struct.pack(
        "<iiiididdiiiii", 0, 50, 1, 0, 4.5, 1, 8.0, 2.0, 0, 5, 3, 0x111111, 0x222222)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {"ntwkregion_20160823.bin": region(),
             "ntwkregion_20160822.bin": region(20160822)}
    written = {20150703: ([(8.0, 12.0, 4.0), (1.0, 4.0, 3.0)], (3, 3), False),
               20150328: ([None, (8.0, 12.0, 4.0)], (3, 6), False),
               20130126: ([(8.0, 12.0, 4.0), None], (3, 6), False),
               20110412: ([], (3, 6), True)}
    for version, (bands, ids, obsolete) in written.items():
        files["sam3d_%d_head.bin" % version] = image_head(version, bands, ids, obsolete)
        files["sam3d_%d_tail.bin" % version] = image_tail(version)
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        print(name, len(data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
