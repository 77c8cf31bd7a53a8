#!/usr/bin/python3
"""NumPy light model for the lit point clouds of render3d/mri_render_3d_volume_gl.

Run with the system Python (/usr/bin/python3 scripts/make_volume_lit_goldens.py); it rewrites
render3d/mri_render_3d_volume_gl/tests/data/LitSphereGoldens.inc, which the tests include.

Phantom: a 64^3 cube, voxel (x, y, z) at position (x, y, z); grey 1000 inside the ball of radius
20 about (31.5, 31.5, 31.5) (distance squared <= 400), 0 elsewhere; grey window 1 .. 4095.
Drawn with an orthographic view along -z (voxel (x, y) on pixel (x, y), larger z nearer), each
pixel shows the nearest voxel of its column. Light 0 only: directional along +z (towards the
viewer), diffuse 1, no ambient or specular anywhere; material diffuse 0.8, GL_NORMALIZE on. A
point's byte is round(255 * 0.8 * max(0, n.z / |n|)) with
 - kLitSphereField: n the fast gradient normal (per axis the sum of lower minus upper grey over
   the axis line through the voxel and the four lines beside it);
 - kLitSpherePosition: n the position of the voxel.
"""

import os

import numpy as np

N = 64
C = 31.5
R2 = 400.0
DIFFUSE = 0.8

x, y, z = np.meshgrid(np.arange(N), np.arange(N), np.arange(N), indexing="ij")
inside = (x - C) ** 2 + (y - C) ** 2 + (z - C) ** 2 <= R2
grey = np.where(inside, 1000, 0).astype(np.int64)
assert not inside[0].any() and not inside[-1].any()


def shifted(a, d):
    """a[x + d0, y + d1, z + d2] with 0 outside."""
    out = np.zeros_like(a)
    src = tuple(slice(max(0, k), N + min(0, k)) for k in d)
    dst = tuple(slice(max(0, -k), N + min(0, -k)) for k in d)
    out[dst] = a[src]
    return out


normal = np.zeros((3, N, N, N))
for axis in range(3):
    others = [o for o in range(3) if o != axis]
    lines = [(0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)]
    for a, b in lines:
        base = [0, 0, 0]
        base[others[0]] = a
        base[others[1]] = b
        lo = list(base)
        hi = list(base)
        lo[axis] -= 1
        hi[axis] += 1
        normal[axis] += shifted(grey, lo) - shifted(grey, hi)

top = np.where(inside.any(axis=2), N - 1 - np.argmax(inside[:, :, ::-1], axis=2), -1)


def image(nx, ny, nz):
    length = np.sqrt(nx * nx + ny * ny + nz * nz)
    lit = np.where(length > 0, np.maximum(0.0, nz / np.where(length > 0, length, 1)), 0.0)
    return np.floor(255.0 * np.clip(DIFFUSE * lit, 0, 1) + 0.5).astype(int)


field = np.zeros((N, N), dtype=int)
position = np.zeros((N, N), dtype=int)
for i in range(N):
    for j in range(N):
        k = top[i, j]
        if k < 0:
            continue
        field[i, j] = image(normal[0, i, j, k], normal[1, i, j, k], normal[2, i, j, k])
        position[i, j] = image(float(i), float(j), float(k))

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "render3d", "mri_render_3d_volume_gl", "tests", "data", "LitSphereGoldens.inc")
os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, "w") as f:
    f.write("// Made by scripts/make_volume_lit_goldens.py: the lit sphere at one voxel per pixel,\n")
    f.write("// [y][x], background 0; %d pixels drawn.\n" % int((top >= 0).sum()))
    f.write("constexpr int kLitSphereDrawn = %d;\n" % int((top >= 0).sum()))
    for name, img in (("kLitSphereField", field), ("kLitSpherePosition", position)):
        f.write("constexpr unsigned char %s[64][64] = {\n" % name)
        for row in range(N):
            f.write("    {" + ", ".join(str(img[col, row]) for col in range(N)) + "},\n")
        f.write("};\n")
