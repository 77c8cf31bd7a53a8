"""Timing peer of NiftiImportBench: nibabel loads the 256^3 NIfTI file named by PATH (set by the
bench before this text), NumPy turns the array into the volume frame (x toward the left, y toward
superior, z toward posterior) and spreads its range over 0..4094 as 16-bit words.

Prints "peer <seconds>", the best of several runs."""
import time

import nibabel as nib
import numpy as np
from nibabel import orientations

RUNS = 5
best = float("inf")
for _ in range(RUNS):
    t = time.perf_counter()
    img = nib.load(PATH)  # noqa: F821 (set by the bench)
    data = np.asanyarray(img.dataobj.get_unscaled())
    turn = orientations.ornt_transform(orientations.io_orientation(img.affine), orientations.axcodes2ornt(("L", "S", "P")))
    framed = orientations.apply_orientation(data, turn)
    v = framed.astype(np.float64)
    lo, hi = v.min(), v.max()
    words = np.ascontiguousarray(np.clip((v - lo) * 4094.0 / (hi - lo), 0, 4094).astype(np.uint16))
    best = min(best, time.perf_counter() - t)
print("peer", best)
