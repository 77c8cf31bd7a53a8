#!/usr/bin/env python3
"""Writes render3d/mri_render_3d_surface_gl/tests/data/MeshVariantGoldens.inc for the render
variants of the OpenGL mesh maker, on the ball of make_mesh_maker_goldens.py (same volume, level
and window):

- the normal grid of the ball with the visible range from 0 (every word kept, so the gradient
  reaches the last layers): at every grid point one inside each face, minus the sum of np.gradient along
  the axis over the five-point cross perpendicular to it; zero elsewhere. Two slabs are kept:
  z = 16 and x = N - 2 (the last layer a drawn cube reaches).
- picks: for columns (i, j) looked at along -z, the cube holding the nearest point where rays
  through the pick region around (i + 0.5, j + 0.5) meet scikit-image's classic marching-cubes
  surface of the grid. Only columns whose whole region sees one cube, with every crossing at
  least 0.05 from a cube face, are kept.

Run with the system python3 (numpy, scikit-image): python3 scripts/make_mesh_variant_goldens.py
"""
import importlib.util
import math
import os

import numpy as np
from skimage import measure

HERE = os.path.dirname(__file__)
OUT = os.path.join(HERE, "..", "render3d", "mri_render_3d_surface_gl", "tests", "data", "MeshVariantGoldens.inc")

spec = importlib.util.spec_from_file_location("ball", os.path.join(HERE, "make_mesh_maker_goldens.py"))
ball = importlib.util.module_from_spec(spec)
spec.loader.exec_module(ball)
N, R, CENTRE = ball.N, ball.R, ball.CENTRE


def windowed_grid(low=None):
    g = np.indices((N, N, N)).astype(np.float64)
    c = np.array(CENTRE)[:, None, None, None]
    d = np.sqrt(((g - c) ** 2).sum(0))
    words = (2 * np.floor((30.0 - d) * 50.0) + 1).astype(np.int64)
    level = 2 * math.floor((30.0 - R) * 50.0)
    low = level if low is None else low
    return np.where((words >= low) & (words <= 4095), words, 0).astype(np.float64), level


def normal_grid(grid):
    out = np.zeros((N, N, N, 3))
    cross = [(0, 0), (1, 0), (-1, 0), (0, -1), (0, 1)]
    inner = slice(1, N - 1)
    for axis in range(3):
        grad = np.gradient(grid, axis=axis)
        others = [a for a in range(3) if a != axis]
        total = np.zeros_like(grid)
        for a, b in cross:
            total += np.roll(grad, shift=(-a, -b), axis=others)
        out[inner, inner, inner, axis] = -total[inner, inner, inner]
    return out


def front_z(tris, x, y):
    """The largest z where the vertical line through (x, y) meets a triangle, or None."""
    a, b, c = tris[:, 0], tris[:, 1], tris[:, 2]
    det = (b[:, 1] - c[:, 1]) * (a[:, 0] - c[:, 0]) + (c[:, 0] - b[:, 0]) * (a[:, 1] - c[:, 1])
    ok = np.abs(det) > 1e-12
    det = np.where(ok, det, 1.0)
    u = ((b[:, 1] - c[:, 1]) * (x - c[:, 0]) + (c[:, 0] - b[:, 0]) * (y - c[:, 1])) / det
    v = ((c[:, 1] - a[:, 1]) * (x - c[:, 0]) + (a[:, 0] - c[:, 0]) * (y - c[:, 1])) / det
    w = 1 - u - v
    inside = ok & (u >= 0) & (v >= 0) & (w >= 0)
    if not inside.any():
        return None
    z = u * a[:, 2] + v * b[:, 2] + w * c[:, 2]
    return float(z[inside].max())


def picks(grid, level):
    verts, faces, _, _ = measure.marching_cubes(grid, level, method="lorensen")
    tris = verts[faces]
    found = []
    for i in range(7, 25, 2):
        for j in range(7, 25, 2):
            # The whole pick region must see the same front cube, away from the cube's faces.
            zs = [front_z(tris, i + dx, j + dy) for dx in (0.4, 0.5, 0.6) for dy in (0.4, 0.5, 0.6)]
            if any(z is None for z in zs):
                continue
            ks = {int(math.floor(z)) for z in zs}
            if len(ks) == 1 and all(abs(z - round(z)) >= 0.05 for z in zs):
                found.append((i, j, ks.pop()))
    return found


def main():
    grid, level = windowed_grid()
    normals = normal_grid(windowed_grid(0)[0])
    lines = ["// Made by scripts/make_mesh_variant_goldens.py with NumPy; do not edit.",
             "#pragma once",
             "",
             "namespace meshvariantgolden {",
             "// Normals of slab z = 16, x slowest: kSlabZ[(x * N + y) * 3 + axis].",
             "static const float kSlabZ[] = {"]
    vals = [f"{v:.9g}" for v in normals[:, :, 16, :].reshape(-1)]
    lines += ["    " + ", ".join(vals[i:i + 12]) + "," for i in range(0, len(vals), 12)]
    lines += ["};", f"// Normals of slab x = {N - 2}, y slowest: kSlabX[(y * N + z) * 3 + axis].",
              f"constexpr int kSlabXIndex = {N - 2};", "static const float kSlabX[] = {"]
    vals = [f"{v:.9g}" for v in normals[N - 2, :, :, :].reshape(-1)]
    lines += ["    " + ", ".join(vals[i:i + 12]) + "," for i in range(0, len(vals), 12)]
    found = picks(grid, level)
    lines += ["};", "// Columns (i, j) and the front cube k a ray along -z meets first.",
              f"constexpr int kPicks = {len(found)};", "static const int kPick[][3] = {"]
    lines += [f"    {{{i}, {j}, {k}}}," for i, j, k in found]
    lines += ["};", "}  // namespace meshvariantgolden", ""]
    with open(OUT, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
