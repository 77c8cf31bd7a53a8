#!/usr/bin/env python3
"""Golden links of the MSI 3D view's volumetric network drawing.

Writes render3d/msi_3d_viewer/tests/data/neuronet_links.inc: one small network slice (a grid of
W x H x D voxels, N x N values in multiples of 1/64 so that some equal the thresholds exactly)
and, for a table of cases, the links a drawing shows: the first CAP flat indices of NumPy
flatnonzero on |value| >= threshold, restricted to the seed rows and result columns when a
region is set (voxel boxes, inclusive).

The file is the text below as one C++ raw string literal, so that the tests include it and need
no path at run time. Format, one item a line:
  sizes W H D
  values v0 v1 ... (row after row)
  case NAME THRESHOLD CAP SEED RESULT  (SEED/RESULT: "-" or "x0,x1,y0,y1,z0,z1")
  links K i0 i1 ...
"""
import os

import numpy as np

W, H, D = 3, 2, 4
N = W * H * D

CASES = [
    # name, threshold, cap, seed box, result box
    ("all", 0.5, 10**6, None, None),
    ("first_k", 0.5, 7, None, None),
    ("tie", 0.75, 10**6, None, None),
    ("zero_threshold_cap", 0.0, 5, None, None),
    ("cap_zero_keeps_one", 0.5, 0, None, None),
    ("none_reach", 2.0, 10**6, None, None),
    ("seed_only", 0.5, 10**6, (1, 2, 0, 0, 1, 3), None),
    ("result_only", 0.25, 10**6, None, (0, 0, 1, 1, 0, 3)),
    ("seed_and_result", 0.25, 10**6, (0, 1, 1, 1, 0, 1), (2, 2, 0, 1, 2, 3)),
    ("seed_past_grid", 0.5, 10**6, (2, 9, -3, 0, 3, 7), None),
]


def box_mask(box):
    mask = np.zeros((W, H, D), dtype=bool)
    if box is None:
        mask[:] = True
    else:
        x0, x1, y0, y1, z0, z1 = box
        mask[max(x0, 0):x1 + 1, max(y0, 0):y1 + 1, max(z0, 0):z1 + 1] = True
    # Voxel index (ix * H + iy) * D + iz is C order of (W, H, D).
    return mask.reshape(N)


def main():
    rng = np.random.default_rng(20261231)
    values = np.round(rng.uniform(-1.0, 1.0, size=(N, N)) * 64) / 64
    values[3, 5] = 0.75
    values[7, 2] = -0.75
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "render3d", "msi_3d_viewer", "tests",
                       "data", "neuronet_links.inc")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write("// Written by scripts/neuronet_links_golden.py.\n")
        f.write('R"golden(\n')
        f.write(f"sizes {W} {H} {D}\n")
        f.write("values " + " ".join(repr(float(v)) for v in values.reshape(-1)) + "\n")
        for name, threshold, cap, seed, result in CASES:
            keep = (np.abs(values) >= threshold) & box_mask(seed)[:, None] & box_mask(result)[None, :]
            links = np.flatnonzero(keep)[:max(cap, 1)]
            text = lambda b: "-" if b is None else ",".join(str(x) for x in b)
            f.write(f"case {name} {threshold!r} {cap} {text(seed)} {text(result)}\n")
            f.write(f"links {len(links)} " + " ".join(str(int(i)) for i in links) + "\n")
        f.write(')golden"\n')


if __name__ == "__main__":
    main()
