#!/usr/bin/env python3
"""Golden of the MSI 3D viewer's MRI/CT constraint of source images.

A small structural cube of 16-bit words (low 12 bits grey, high 4 bits mark code) and a source
image whose grid overlaps the cube only in part. A source voxel is inside when the structural
voxel floor((p - start) / spacing) of its millimetre position exists and its raw grey is not 0;
the values of every other voxel are 0 in every time slice. Writes
render3d/msi_3d_viewer/tests/data/msi_constraint.inc (C++ arrays).
"""
import os

import numpy as np

rng = np.random.default_rng(20261231)

# Structural cube: sizes, spacing and the millimetre position of voxel (0, 0, 0).
mri_dims = (6, 5, 4)
mri_space = (2.0, 1.5, 1.0)
mri_start = (-3.0, -2.0, 1.0)
grey = rng.integers(1, 4096, size=mri_dims)
grey[rng.random(mri_dims) < 0.4] = 0
words = grey.astype(np.uint16)
# Mark codes in the high bits: a marked voxel of grey 0 is still outside.
marks = rng.integers(0, 16, size=mri_dims).astype(np.uint16) << 12
words = words | marks
words[1, 1, 1] = 0x3000          # marked, grey 0: outside
words[1, 2, 1] = 4000            # bright: the display window would call it outside
words[3, 2, 1] = 0x5000 | 4095   # bright and marked: inside

# Source image: grid, one step on every axis, origin, time slices and values per voxel.
src_dims = (4, 3, 3)
src_step = 2.5
src_origin = (-4.5, -3.0, 0.25)
slices, comps = 2, 2
values = rng.integers(-64, 65, size=(slices, *src_dims, comps)) / 64.0
values[values == 0] = 0.5

inside = np.zeros(src_dims, dtype=bool)
for ix in range(src_dims[0]):
    for iy in range(src_dims[1]):
        for iz in range(src_dims[2]):
            p = np.array([ix, iy, iz]) * src_step + np.array(src_origin)
            idx = np.floor((p - np.array(mri_start)) / np.array(mri_space)).astype(int)
            if np.any(idx < 0) or np.any(idx >= np.array(mri_dims)):
                continue
            inside[ix, iy, iz] = (int(words[tuple(idx)]) & 0x0FFF) != 0
assert inside.any() and not inside.all()
expected = values * inside[None, :, :, :, None]


def arr(name, ctype, data, fmt):
    flat = np.asarray(data).ravel()
    body = ", ".join(fmt(v) for v in flat)
    return f"inline const {ctype} {name}[{flat.size}] = {{{body}}};\n"


out = os.path.join(os.path.dirname(__file__), "..", "render3d", "msi_3d_viewer", "tests", "data",
                   "msi_constraint.inc")
with open(out, "w") as f:
    f.write("// Written by scripts/make_msi_constraint_golden.py.\n")
    f.write(f"inline constexpr long long kMriDims[3] = {{{', '.join(map(str, mri_dims))}}};\n")
    f.write(f"inline constexpr double kMriSpace[3] = {{{', '.join(map(repr, mri_space))}}};\n")
    f.write(f"inline constexpr double kMriStart[3] = {{{', '.join(map(repr, mri_start))}}};\n")
    f.write(arr("kMriWords", "unsigned short", words, str))
    f.write(f"inline constexpr long long kSrcDims[3] = {{{', '.join(map(str, src_dims))}}};\n")
    f.write(f"inline constexpr double kSrcStep = {src_step!r};\n")
    f.write(f"inline constexpr double kSrcOrigin[3] = {{{', '.join(map(repr, src_origin))}}};\n")
    f.write(f"inline constexpr int kSrcSlices = {slices};\n")
    f.write(f"inline constexpr int kSrcValues = {comps};\n")
    f.write(arr("kSrcSamples", "double", values, repr))
    f.write(arr("kInside", "unsigned char", inside.astype(np.uint8), str))
    f.write(arr("kConstrained", "double", expected, repr))
