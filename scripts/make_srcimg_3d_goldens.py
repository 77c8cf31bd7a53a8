#!/usr/bin/python3
"""Goldens of the Direct3D source-image renderer's node colours for one value per voxel.

Cuts -1 and 1, value range -10 .. 10, display limits -8 and 8 (the test fixture's image). For
colour modes 2, 3 and 4 (N = 256, 512, 768 entries a sign) a value above the positive cut takes
entry int((v - cut) * N / (max - cut)) of the red ramp, N - 1 above the display limit; below the
negative cut the same against the minimum on the blue ramp. The ramps are written from their
definitions: 256 entries dark red (i + 127, 0, 0) to red, then (255, i - 127, i - 127) to white;
512 entries as those up to 127, then (255, i - 127, 0) up to 382, and white at 511; 768 entries
as the 512 ones up to 382, then (255, 255, i - 383) up to 638, then (255, (125 - i) mod 256, 255).
The blue ramps swap red and blue. Entries 383 .. 510 of the 512 ramp are left out.

Writes render3d/meg_render_3d_d3d/tests/data/SrcImg3DGoldens.inc.
"""
import os

import numpy as np

CUT_POS, CUT_NEG, VMAX, VMIN, SHOW_HIGH, SHOW_LOW = 1.0, -1.0, 10.0, -10.0, 8.0, -8.0


def ramp(n, i):
    if i <= 127:
        return (i + 127, 0, 0)
    if n == 256:
        return (255, i - 127, i - 127)
    if i <= 382:
        return (255, i - 127, 0)
    if n == 512:
        assert i == 511
        return (255, 255, 255)
    if i <= 638:
        return (255, 255, i - 383)
    return (255, (125 - i) % 256, 255)


def case(mode, v):
    """(mode, v, shown, node value, rgb), None for a left-out entry. The index is computed in the
    renderer's order: the factor N / |end - cut| first, then |v - cut| times it."""
    n = (256, 512, 768)[mode - 2]
    if v > CUT_POS:
        factor = n / abs(VMAX - CUT_POS)
        entry = n - 1 if v > SHOW_HIGH else min(int(np.floor(abs(v - CUT_POS) * factor)), n - 1)
        node = v - CUT_POS + 1.0
    elif v < CUT_NEG:
        factor = n / abs(VMIN - CUT_NEG)
        entry = n - 1 if v < SHOW_LOW else min(int(np.floor(abs(v - CUT_NEG) * factor)), n - 1)
        node = CUT_NEG - v + 1.0
    else:
        return (mode, v, 0, 0.0, (0, 0, 0))
    if n == 512 and 383 <= entry <= 510:
        return None
    r, g, b = ramp(n, entry)
    return (mode, v, 1, node, (r, g, b) if v > CUT_POS else (b, g, r))


def main():
    rng = np.random.default_rng(20100626)
    values = [1.0, -1.0, 0.0, 1.0001, -1.0001, 8.0, -8.0, 8.0001, -8.0001, 9.99, -9.99, 12.0, -12.0]
    values += [round(float(x), 4) for x in rng.uniform(-11.0, 11.0, 40)]
    rows = []
    for mode in (2, 3, 4):
        for v in values:
            c = case(mode, v)
            if c is not None:
                rows.append(c)
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "render3d", "meg_render_3d_d3d", "tests", "data", "SrcImg3DGoldens.inc")
    with open(out, "w") as f:
        f.write("// Written by scripts/make_srcimg_3d_goldens.py: colour mode, value, shown, node value, red,\n")
        f.write("// green, blue of a voxel against cuts -1 and 1, range -10 .. 10, display limits -8 and 8.\n")
        for mode, v, shown, node, (r, g, b) in rows:
            f.write("{%d, %.4f, %d, %.4f, %d, %d, %d},\n" % (mode, v, shown, node, r, g, b))


if __name__ == "__main__":
    main()
