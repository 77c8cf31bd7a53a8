#!/usr/bin/python3
"""Small CTF SAM image files (.svl) for the SAM reader's tests, and the values the reader must
give for them, written with NumPy in the files' big-endian layout.

Writes into readers/ctf_sam/tests/data: v1.svl, v2.svl, v2_short.svl (v2.svl less its last 800
bytes), bad_identity.svl, step0.svl, all_negative.svl, and sam_expected.inc with, for each file
that reads, its grid counts, largest and smallest value and the values in the order the reader
keeps them: value (ix, iy, iz) of the file at index ix + nX * (iz + nZ * iy).
"""
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "readers", "ctf_sam", "tests", "data")


def axis_points(start, end, step):
    """Grid positions from start while not above end + 1e-8, accumulated by addition."""
    n, p = 0, start
    while p <= end + 1e-8:
        n += 1
        p += step
    return n


def text(s, n):
    b = s.encode("latin-1")
    return b + bytes(n - len(b))


def header(version, grid, step, image_kind, unit_kind):
    (x0, x1), (y0, y1), (z0, z1) = grid
    h = b"SAMIMAGE"
    h += np.array([version], ">i4").tobytes()
    h += text("fixture made by make_sam_fixtures.py", 256)
    h += np.array([7, 8, 9], ">i4").tobytes()
    h += np.array([x0, x1, y0, y1, z0, z1, step], ">f8").tobytes()
    h += np.array([1.5, 2.5, 3.5, 4.5], ">f8").tobytes()
    h += text("second text", 256)
    h += np.arange(1, 10, dtype=">i4").tobytes()
    h += np.array([image_kind, unit_kind, 0], ">i4").tobytes()
    assert len(h) == 672
    if version == 2:
        h += (np.arange(1, 10) * 0.001).astype(">f8").tobytes()
        h += text("version 2 text", 32)
        assert len(h) == 776
    return h


def grid_values(grid, step, offset):
    n = [axis_points(a, b, step) for a, b in grid]
    ix, iy, iz = np.meshgrid(np.arange(n[0]), np.arange(n[1]), np.arange(n[2]), indexing="ij")
    # Distinct values, some negative, that show any mix-up of the axes.
    v = (ix + 1) * 100.0 + (iy + 1) * 10.0 + (iz + 1) + offset + 0.25 * np.sin(ix + 2 * iy + 3 * iz)
    return n, v  # v[ix, iy, iz]; tobytes() gives X outermost, Z innermost


def volume_order(n, v):
    nx, ny, nz = n
    out = np.zeros(nx * ny * nz)
    for ix in range(nx):
        for iy in range(ny):
            for iz in range(nz):
                out[ix + nx * (iz + nz * iy)] = v[ix, iy, iz]
    return out


def inc_entry(name, version, n, vol):
    vmax = max(0.0, float(vol.max()))
    vmin = min(0.0, float(vol.min()))
    vals = ",\n    ".join(", ".join("%.17g" % x for x in vol[i:i + 6]) for i in range(0, len(vol), 6))
    return ('{"%s", %d, %d, %d, %d, %.17g, %.17g,\n  {%s}},\n' %
            (name, version, n[0], n[1], n[2], vmax, vmin, vals))


def main():
    os.makedirs(OUT, exist_ok=True)
    entries = []

    # Version 1; X 0 .. 0.02 by 0.01 has three positions (the 1e-8 tolerance admits 0.02).
    g1 = ((0.0, 0.02), (-0.01, 0.02), (0.0, 0.04))
    n1, v1 = grid_values(g1, 0.01, -150.0)
    assert n1 == [3, 4, 5]
    with open(os.path.join(OUT, "v1.svl"), "wb") as f:
        f.write(header(1, g1, 0.01, 0, 3) + v1.astype(">f8").tobytes())
    entries.append(inc_entry("v1.svl", 1, n1, volume_order(n1, v1)))

    # Version 2, 5 x 6 x 7 values.
    g2 = ((-0.02, 0.02), (0.0, 0.05), (0.01, 0.07))
    n2, v2 = grid_values(g2, 0.01, -300.0)
    assert n2 == [5, 6, 7]
    data2 = header(2, g2, 0.01, 1, 9) + v2.astype(">f8").tobytes()
    with open(os.path.join(OUT, "v2.svl"), "wb") as f:
        f.write(data2)
    entries.append(inc_entry("v2.svl", 2, n2, volume_order(n2, v2)))

    # The same cut short by 800 bytes: the last 100 values in file order are missing (0).
    with open(os.path.join(OUT, "v2_short.svl"), "wb") as f:
        f.write(data2[:-800])
    flat = v2.reshape(-1).copy()
    flat[-100:] = 0.0
    entries.append(inc_entry("v2_short.svl", 2, n2, volume_order(n2, flat.reshape(v2.shape))))

    # All values negative: the largest value stays 0.
    g3 = ((0.0, 0.01), (0.0, 0.02), (0.0, 0.03))
    n3, v3 = grid_values(g3, 0.01, -1000.0)
    assert (v3 < 0).all()
    with open(os.path.join(OUT, "all_negative.svl"), "wb") as f:
        f.write(header(1, g3, 0.01, 2, 1) + v3.astype(">f8").tobytes())
    entries.append(inc_entry("all_negative.svl", 1, n3, volume_order(n3, v3)))

    bad = bytearray(header(1, g1, 0.01, 0, 3) + v1.astype(">f8").tobytes())
    bad[7:8] = b"X"
    with open(os.path.join(OUT, "bad_identity.svl"), "wb") as f:
        f.write(bytes(bad))

    with open(os.path.join(OUT, "step0.svl"), "wb") as f:
        f.write(header(1, g1, 0.0, 0, 3) + v1.astype(">f8").tobytes())

    with open(os.path.join(OUT, "sam_expected.inc"), "w") as f:
        f.write("// Made by scripts/make_sam_fixtures.py: file, version, nX, nY, nZ, valueMax, valueMin,\n"
                "// values at ix + nX * (iz + nZ * iy).\n")
        f.writelines(entries)
    return 0


if __name__ == "__main__":
    sys.exit(main())
