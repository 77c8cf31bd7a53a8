#!/usr/bin/python3
"""Goldens of moving a volume and a source image by an affine map, resampled with
scipy.ndimage.affine_transform(order=1).

Writes render3d/multi_modal_integration/tests/data/ImageResampleGoldens.inc. The move maps the
old grid (voxel (i, j, k) at origin + index * spacing) by q = A p + b; the new grid starts at the
componentwise minimum of the eight mapped corners with round(extent / spacing) + 1 cells per axis
and the old spacing. Cells whose sample position is not inside the old grid (every axis within
0 .. n - 1) are written as NaN: only those inside are compared."""
import os
import numpy as np
from scipy import ndimage

rng = np.random.default_rng(20261231)


def rotation(axis, degrees):
    axis = np.asarray(axis, float) / np.linalg.norm(axis)
    t = np.radians(degrees)
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    return np.eye(3) + np.sin(t) * k + (1 - np.cos(t)) * k @ k


A = rotation([1, 2, 3], 30.0)
B = np.array([5.0, -3.0, 2.0])


def grid_of_move(n, d, o):
    corners = []
    for c in range(8):
        i = np.array([(n[k] - 1) if (c >> k) & 1 else 0 for k in range(3)], float)
        corners.append(A @ (i * d + o) + B)
    corners = np.array(corners)
    lo, hi = corners.min(0), corners.max(0)
    m = (np.rint((hi - lo) / d) + 1).astype(int)
    ainv = np.linalg.inv(A)
    # old index u = (A^-1 (lo + d j - B) - o) / d = M j + t
    M = (ainv * d[None, :]) / d[:, None]
    t = (ainv @ (lo - B) - o) / d
    return lo, m, M, t


def inside_mask(n, m, M, t):
    j = np.indices(m).reshape(3, -1).astype(float)
    u = M @ j + t[:, None]
    ok = np.all((u >= -1e-7) & (u <= (np.asarray(n)[:, None] - 1) + 1e-7), axis=0)
    return ok.reshape(m)


def smooth(shape, top):
    v = ndimage.gaussian_filter(rng.random(shape), 1.2)
    v = (v - v.min()) / (v.max() - v.min())
    return v * top


def arr(name, ctype, values, fmt):
    values = np.asarray(values).ravel()
    body = ",\n".join(
        "  " + ", ".join(fmt(x) for x in values[i:i + 8]) for i in range(0, len(values), 8))
    return f"inline constexpr {ctype} {name}[] = {{\n{body}}};\n"


def num(x):
    return "kNaN" if np.isnan(x) else repr(float(x))


out = ["// Written by scripts/make_image_resample_goldens.py; do not edit.\n#pragma once\n#include <cstdint>\n#include <limits>\n",
       "namespace resample_goldens {\ninline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();\n"]
out.append(arr("kA", "double", A, num) + arr("kB", "double", B, num))

# Volume: grey values below 4096, anisotropic voxels.
n = np.array([14, 12, 10])
d = np.array([0.94, 0.94, 1.5])
o = np.array([-6.0, -5.0, -7.0])
vol = np.rint(smooth(tuple(n), 4000)).astype(np.uint16)
lo, m, M, t = grid_of_move(n, d, o)
exp = ndimage.affine_transform(vol.astype(float), M, offset=t, output_shape=tuple(m), order=1, mode="constant")
exp[~inside_mask(n, m, M, t)] = np.nan
out.append(arr("kVolN", "int64_t", n, str) + arr("kVolD", "double", d, num) + arr("kVolO", "double", o, num))
out.append(arr("kVolume", "uint16_t", vol, str))
out.append(arr("kVolNewN", "int64_t", m, str) + arr("kVolNewMin", "double", lo, num))
out.append(arr("kVolExpected", "double", exp, num))

# Source image: two slices of three values per voxel, one step.
sn = np.array([7, 6, 5])
step = 2.0
sd = np.array([step] * 3)
so = np.array([-7.0, -6.0, -4.0])
K, T = 2, 3
src = smooth((K,) + tuple(sn) + (T,), 1.0) - 0.5
lo, m, M, t = grid_of_move(sn, sd, so)
mask = inside_mask(sn, m, M, t)
sexp = np.empty((K,) + tuple(m) + (T,))
for k in range(K):
    for v in range(T):
        r = ndimage.affine_transform(src[k, ..., v], M, offset=t, output_shape=tuple(m), order=1, mode="constant")
        r[~mask] = np.nan
        sexp[k, ..., v] = r
out.append(arr("kSrcN", "int64_t", sn, str) + f"inline constexpr double kSrcStep = {step!r};\n")
out.append(arr("kSrcO", "double", so, num) + f"inline constexpr int kSrcSlices = {K};\ninline constexpr int kSrcValues = {T};\n")
out.append(arr("kSource", "double", src, num))
out.append(arr("kSrcNewN", "int64_t", m, str) + arr("kSrcNewMin", "double", lo, num))
out.append(arr("kSrcExpected", "double", sexp, num))
out.append("}  // namespace resample_goldens\n")

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "render3d", "multi_modal_integration",
                    "tests", "data", "ImageResampleGoldens.inc")
with open(path, "w") as f:
    f.write("".join(out))
print(path)
