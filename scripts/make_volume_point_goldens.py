#!/usr/bin/python3
"""NumPy reference for the volume point routines of render3d/mri_render_3d_volume_gl.

Run with the system Python (/usr/bin/python3 scripts/make_volume_point_goldens.py); it rewrites
render3d/mri_render_3d_volume_gl/tests/data/RawSphereGoldens.inc, which the tests include.

Phantom: a 64^3 cube, voxel (x, y, z) inside the ball of radius 20 about (31.5, 31.5, 31.5)
(distance squared <= 400) has grey 1000 + 40 z, every other voxel 0. Drawn as one point per
voxel of grey >= 1 with an orthographic view along -z (voxel (x, y) on pixel (x, y), larger z
nearer), each pixel shows the nearest voxel of its column. Its grey level is g / 4096 (contrast
1/4096, brightness 0, clamped to 0..1) and the 8-bit value round(255 * level); background 0.

Output: the 64 x 64 expected bytes, row y = 0 first.
"""

import os

import numpy as np

N = 64
C = 31.5
R2 = 400.0

x, y, z = np.meshgrid(np.arange(N), np.arange(N), np.arange(N), indexing="ij")
inside = (x - C) ** 2 + (y - C) ** 2 + (z - C) ** 2 <= R2
grey = np.where(inside, 1000 + 40 * z, 0)
# The nearest voxel of each (x, y) column is the largest z inside.
top = np.where(inside.any(axis=2), N - 1 - np.argmax(inside[:, :, ::-1], axis=2), -1)
level = np.clip(np.where(top >= 0, (1000 + 40 * top) / 4096.0, 0.0), 0.0, 1.0)
image = np.where(top >= 0, np.floor(255.0 * level + 0.5), 0).astype(int)  # image[x, y]
assert grey.max() <= 0x0FFF

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "render3d", "mri_render_3d_volume_gl", "tests", "data", "RawSphereGoldens.inc")
os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, "w") as f:
    f.write("// Made by scripts/make_volume_point_goldens.py: the raw grey sphere at one voxel per pixel,\n")
    f.write("// kRawSphere[y][x], 0 for the background; %d pixels drawn.\n" % int((top >= 0).sum()))
    f.write("constexpr int kRawSphereDrawn = %d;\n" % int((top >= 0).sum()))
    f.write("constexpr unsigned char kRawSphere[64][64] = {\n")
    for row in range(N):
        f.write("    {" + ", ".join(str(image[col, row]) for col in range(N)) + "},\n")
    f.write("};\n")
