#!/usr/bin/env python3
"""Writes render3d/mri_render_3d_surface_d3d/tests/data/SurfaceRendererGoldens.inc: scikit-image's
classic (Lorensen) marching cubes on the render grid that the surface renderer fills from a
12-bit volume, for the renderer's end-to-end tests.

The volume is an ellipsoidal blob of grey 2400 - 90 d (clipped to 0..4095), its voxels with
x < 6 carrying mark 2. The render grid is filled as the renderer does: dimension / step + 2
points per axis, point i on voxel (i - 1) step, grey (or the local average) kept inside the
visible range and the mark filter, every other point 0; the level is the visible low - 0.5.
Vertices are in millimetres: origin + (i - 1) step spacing.
Run with the system python3 (numpy, scikit-image): python3 scripts/make_surface_renderer_goldens.py
"""
import math
import os

import numpy as np
from skimage import measure

from make_marching_cubes_goldens import floats

OUT = os.path.join(os.path.dirname(__file__), "..", "render3d", "mri_render_3d_surface_d3d", "tests", "data",
                   "SurfaceRendererGoldens.inc")

DIM = (20, 18, 16)
SPACE = (1.0, 1.5, 0.75)
ORIGIN = (-10.0, 5.0, 2.5)
CENTRE = (9.3, 8.6, 7.7)
HIGH = 4000

# name, step, local-average mode, mark components, visible low
CASES = [("Plain", 2, 0, 100, 700), ("TwoStepAverageWithoutMark2", 2, 2, 108, 900)]


def grey(x, y, z):
    d = math.sqrt((x - CENTRE[0]) ** 2 + ((y - CENTRE[1]) * 1.3) ** 2 + (z - CENTRE[2]) ** 2)
    return min(4095, max(0, int(2400.0 - 90.0 * d)))


def volume():
    v = np.zeros(DIM, dtype=np.int64)
    for x in range(DIM[0]):
        for y in range(DIM[1]):
            for z in range(DIM[2]):
                v[x, y, z] = grey(x, y, z) | (0x2000 if x < 6 else 0)
    return v


def kept(word, components):
    mark = word >> 12
    return components == 100 or (components == 108 and mark != 2)


def local(g, c, step, mode):
    if mode == 0:
        return int(g[c])
    L = step
    lo = [max(c[a] - (L // 2 if mode == 1 else L), 0) for a in range(3)]
    hi = [min(c[a] + (L - L // 2 if mode == 1 else L), DIM[a]) for a in range(3)]
    s = g[lo[0]:hi[0], lo[1]:hi[1], lo[2]:hi[2]].sum()
    div = L ** 3 if mode == 1 else 8 * L ** 3
    return int(s / div)


def grid(vol, step, mode, components, low):
    g = vol & 0xFFF
    n = [d // step + 2 for d in DIM]
    out = np.zeros(n, dtype=np.float64)
    for i in range(1, n[0]):
        for j in range(1, n[1]):
            for k in range(1, n[2]):
                c = ((i - 1) * step, (j - 1) * step, (k - 1) * step)
                if any(c[a] >= DIM[a] for a in range(3)) or not kept(int(vol[c]), components):
                    continue
                a = local(g, c, step, mode)
                if low <= a <= HIGH:
                    out[i, j, k] = a
    return out


def main():
    vol = volume()
    out = ["// Made by scripts/make_surface_renderer_goldens.py from scikit-image's marching_cubes; do not edit.",
           "#pragma once",
           "",
           "namespace surfgolden {",
           f"constexpr long long kDim[3] = {{{DIM[0]}, {DIM[1]}, {DIM[2]}}};",
           f"constexpr double kSpace[3] = {{{SPACE[0]!r}, {SPACE[1]!r}, {SPACE[2]!r}}};",
           f"constexpr double kOrigin[3] = {{{ORIGIN[0]!r}, {ORIGIN[1]!r}, {ORIGIN[2]!r}}};",
           f"constexpr double kCentre[3] = {{{CENTRE[0]!r}, {CENTRE[1]!r}, {CENTRE[2]!r}}};",
           f"constexpr long long kHigh = {HIGH};",
           ""]
    for name, step, mode, comps, low in CASES:
        g = grid(vol, step, mode, comps, low)
        sp = tuple(step * s for s in SPACE)
        v, f, _, _ = measure.marching_cubes(g, low - 0.5, spacing=sp, method="lorensen")
        v = v + np.array([ORIGIN[a] - sp[a] for a in range(3)])
        area = measure.mesh_surface_area(v, f)
        order = np.lexsort((v[:, 2], v[:, 1], v[:, 0]))
        out += [f"namespace {name} {{",
                f"constexpr int kStep = {step};",
                f"constexpr int kAverage = {mode};",
                f"constexpr int kMarks = {comps};",
                f"constexpr long long kLow = {low};",
                f"constexpr int kVertices = {len(v)};",
                f"constexpr int kFaces = {len(f)};",
                f"constexpr double kArea = {area!r};",
                floats("kVerts", v[order].reshape(-1)),
                f"}}  // namespace {name}",
                ""]
        print(f"{name}: V {len(v)} F {len(f)} area {area:.6f}")
    out += ["}  // namespace surfgolden", ""]
    with open(OUT, "w") as fh:
        fh.write("\n".join(out))


if __name__ == "__main__":
    main()
