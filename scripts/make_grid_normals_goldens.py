#!/usr/bin/env python3
"""Writes render3d/d3d_grid_polygon/tests/data/GridNormalsGoldens.inc: the gradient normals of a
small anisotropic field, from numpy.gradient (edge_order=1, one-sided at the faces) for the basic
stencil and from the five-pair sums of the standard stencil inside (numpy.gradient's rule on the
faces), plain and with the values clamped to [low, high]."""
import os

import numpy as np

NX, NY, NZ = 5, 6, 7
VOXEL = (1.0, 1.5, 0.75)
LOW, HIGH = 0.2, 1.1

rng = np.random.default_rng(1907)
x, y, z = np.meshgrid(np.arange(NX) * VOXEL[0], np.arange(NY) * VOXEL[1], np.arange(NZ) * VOXEL[2], indexing="ij")
field = (np.sin(0.7 * x) + 0.3 * y * np.cos(0.4 * z) + 0.05 * z * z + 0.1 * rng.standard_normal(x.shape))
field = field.astype(np.float32)

# The five (minus, plus) offset pairs per axis of the standard stencil.
PAIRS = {
    0: [((-1, 0, 0), (1, 0, 0)), ((-1, 1, 0), (1, 1, 0)), ((-1, -1, 0), (1, -1, 0)), ((-1, 0, -1), (1, 0, -1)),
        ((-1, 0, 1), (1, 0, 1))],
    1: [((0, -1, 0), (0, 1, 0)), ((-1, -1, 0), (-1, 1, 0)), ((1, -1, 0), (1, 1, 0)), ((0, -1, -1), (0, 1, -1)),
        ((0, -1, 1), (0, 1, 1))],
    2: [((0, 0, -1), (0, 0, 1)), ((-1, 0, -1), (-1, 0, 1)), ((1, 0, -1), (1, 0, 1)), ((0, -1, -1), (0, -1, 1)),
        ((0, 1, -1), (0, 1, 1))],
}


def normals(values, standard):
    v = values.astype(np.float64)
    grad = np.stack(np.gradient(v, *VOXEL, edge_order=1), axis=-1)
    length = np.linalg.norm(grad, axis=-1)
    out = np.zeros(values.shape + (4,))
    safe = np.where(length > 0, length, 1.0)
    # A zero gradient gives (0, 0, 0, 0) from the basic stencil and (0, 0, 0, 1) from the others.
    out[..., :3] = -grad / safe[..., None]
    out[..., 3] = 1.0 if standard else np.where(length > 0, 1.0 / (2.0 * safe), 0.0)
    if standard:
        w = [1.0 / s for s in VOXEL]
        for i in range(1, NX - 1):
            for j in range(1, NY - 1):
                for k in range(1, NZ - 1):
                    g = np.zeros(3)
                    for axis, pairs in PAIRS.items():
                        for m, p in pairs:
                            g[axis] += w[axis] * (v[i + m[0], j + m[1], k + m[2]] - v[i + p[0], j + p[1], k + p[2]])
                    n = np.linalg.norm(g)
                    out[i, j, k, :3] = g / n if n > 0 else 0.0
    return out


def emit(name, a):
    flat = np.asarray(a, dtype=np.float64).ravel()
    rows = [", ".join("%.9g" % t for t in flat[i:i + 8]) for i in range(0, flat.size, 8)]
    return "static const double %s[] = {\n    %s};\n" % (name, ",\n    ".join(rows))


clamped = np.where(field < LOW, np.float32(LOW), np.minimum(np.float32(HIGH), field))
text = ["// Made by scripts/make_grid_normals_goldens.py from numpy.gradient; do not edit.\n#pragma once\n\n",
        "namespace nmlgolden {\n",
        "constexpr int kNx = %d, kNy = %d, kNz = %d;\n" % (NX, NY, NZ),
        "constexpr double kVoxel[3] = {%r, %r, %r};\n" % VOXEL,
        "constexpr double kLow = %r, kHigh = %r;\n" % (LOW, HIGH),
        "static const float kField[] = {\n    %s};\n" % ",\n    ".join(
            ", ".join("%.9g" % t for t in field.ravel()[i:i + 8]) for i in range(0, field.size, 8)),
        "// Normals (x, y, z, w) of point (x, y, z) at 4 ((x ny + y) nz + z).\n",
        emit("kBasic", normals(field, False)),
        emit("kStandard", normals(field, True)),
        emit("kClampedBoth", normals(clamped, True)),
        "}  // namespace nmlgolden\n"]
path = os.path.join(os.path.dirname(__file__), "..", "render3d", "d3d_grid_polygon", "tests", "data",
                    "GridNormalsGoldens.inc")
with open(path, "w") as f:
    f.write("".join(text))
