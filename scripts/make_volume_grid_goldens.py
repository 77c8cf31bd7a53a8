#!/usr/bin/env python3
"""Goldens of the volume grids' convolutions, from scipy.ndimage.

The grids' sums take c[r + k] times the value at offset +k, which is scipy.ndimage.correlate
(not convolve, which flips the kernel); every pass then zeroes the values outside the border.
The kernels are asymmetric so that a flipped kernel fails. Writes
render3d/mri_render_3d_volume_gl/tests/data/VolumeGridGoldens.inc: one array of doubles a case,
the values in the grid's order (x fastest, then y, z, t).
"""
import os

import numpy as np
from scipy import ndimage

W, H, D, T = 7, 6, 5, 4


def grid3():
    z, y, x = np.meshgrid(np.arange(D), np.arange(H), np.arange(W), indexing="ij")
    return (((x * 7 + y * 13 + z * 5) % 17) - 8).astype(float)


def grid4():
    t, z, y, x = np.meshgrid(np.arange(T), np.arange(D), np.arange(H), np.arange(W), indexing="ij")
    return (((x * 7 + y * 13 + z * 5 + t * 3) % 17) - 8).astype(float)


K1 = np.array([1.0, 2.0, -1.0])  # r = 1
K1R2 = np.array([0.5, -1.0, 2.0, 1.0, -0.25])  # r = 2
K2 = np.arange(9, dtype=float).reshape(3, 3) - 3.0
K3 = (np.arange(27, dtype=float).reshape(3, 3, 3) % 5) - 2.0


def mask3(shape, border):
    m = np.zeros(shape, dtype=bool)
    d, h, w = shape[-3:]
    m[..., border:d - border, border:h - border, border:w - border] = True
    return m


def mask2(shape, border):
    m = np.zeros(shape, dtype=bool)
    h, w = shape[-2:]
    m[..., border:h - border, border:w - border] = True
    return m


def c1(a, k, axis):
    return ndimage.correlate1d(a, k, axis=axis, mode="constant", cval=0.0)


def separable3(a, k, border):
    m = mask3(a.shape, border)
    for axis in (-1, -2, -3):
        a = np.where(m, c1(a, k, axis), 0.0)
    return a


def cases():
    v = grid3()
    r = 1
    # 2D slices: each z slice on its own.
    out = np.stack([ndimage.correlate(v[z], K2, mode="constant") for z in range(D)])
    yield "convolve2DSlices", np.where(mask2(v.shape, r), out, 0.0)
    m2 = mask2(v.shape, r)
    a = np.where(m2, c1(v, K1, -1), 0.0)
    yield "convolveSeparableSlices", np.where(m2, c1(a, K1, -2), 0.0)
    yield "convolveSeparable3D", separable3(v, K1, r)
    yield "convolve3D", np.where(mask3(v.shape, r), ndimage.correlate(v, K3, mode="constant"), 0.0)
    # Radius 1 then 2: the border becomes 2.
    yield "separable3DThenR2", separable3(separable3(v, K1, 1), K1R2, 2)
    h = grid4()
    yield "convolveAlongT", np.where(mask3(h.shape, r), c1(h, K1, 0), 0.0)
    yield "convolveSeparable3DEachT", np.stack([separable3(h[t], K1, r) for t in range(T)])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "render3d/mri_render_3d_volume_gl/tests/data/VolumeGridGoldens.inc")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write("// Written by scripts/make_volume_grid_goldens.py from scipy.ndimage.correlate; do not edit.\n")
        f.write("namespace volume_grid_goldens {\n")
        f.write("constexpr int W = %d, H = %d, D = %d, T = %d;\n" % (W, H, D, T))
        for name, a in cases():
            flat = a.ravel()
            f.write("constexpr double %s[%d] = {\n" % (name, flat.size))
            for i in range(0, flat.size, 10):
                f.write("    " + ", ".join("%.17g" % x for x in flat[i:i + 10]) + ",\n")
            f.write("};\n")
        f.write("}  // namespace volume_grid_goldens\n")


if __name__ == "__main__":
    main()
