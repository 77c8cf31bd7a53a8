#!/usr/bin/env python3
"""Writes render3d/d3d_grid_polygon/tests/data/MarchingCubesGoldens.inc: the reference figures of
scikit-image's marching cubes for the polygoniser's tests.

- A 48^3 sphere phantom (distance field to the centre, iso = radius): skimage's vertex count,
  face count and surface area (Lewiner and the classic Lorensen method), and its vertices.
- A 14^3 noise volume (fixed seed, border above the level): the voxel values and the vertex
  count of the classic method.

Grid point (x, y, z) is volume[x, y, z], as the polygoniser's grid record orders its points.
Run with the system python3 (numpy, scikit-image): python3 scripts/make_marching_cubes_goldens.py
"""
import os

import numpy as np
from skimage import measure

OUT = os.path.join(os.path.dirname(__file__), "..", "render3d", "d3d_grid_polygon", "tests", "data",
                   "MarchingCubesGoldens.inc")

N, R, CENTRE = 48, 15.3, (23.7, 24.2, 23.1)
NOISE_N, NOISE_SEED, NOISE_ISO = 14, 20261230, 0.5


def sphere():
    g = np.indices((N, N, N)).astype(np.float64)
    c = np.array(CENTRE)[:, None, None, None]
    # The tests fill their grid in float from the same doubles.
    return np.sqrt(((g - c) ** 2).sum(0)).astype(np.float32).astype(np.float64)


def noise():
    rng = np.random.default_rng(NOISE_SEED)
    v = rng.random((NOISE_N,) * 3).astype(np.float32)
    v[0, :, :] = v[-1, :, :] = 2.0
    v[:, 0, :] = v[:, -1, :] = 2.0
    v[:, :, 0] = v[:, :, -1] = 2.0
    return v


def floats(name, values, per_line=6):
    lines = [f"static const float {name}[] = {{"]
    vals = [f"{float(x):.9g}" for x in values]
    for i in range(0, len(vals), per_line):
        lines.append("    " + ", ".join(vals[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    vol = sphere()
    vl, fl, _, _ = measure.marching_cubes(vol, R)
    vc, fc, _, _ = measure.marching_cubes(vol, R, method="lorensen")
    area_l = measure.mesh_surface_area(vl, fl)
    area_c = measure.mesh_surface_area(vc, fc)
    nz = noise()
    vn, fn, _, _ = measure.marching_cubes(nz.astype(np.float64), NOISE_ISO, method="lorensen")

    out = ["// Made by scripts/make_marching_cubes_goldens.py from scikit-image's marching_cubes; do not edit.",
           "#pragma once",
           "",
           "namespace mcgolden {",
           f"constexpr int kSphereN = {N};",
           f"constexpr double kSphereR = {R!r};",
           f"constexpr double kSphereCentre[3] = {{{CENTRE[0]!r}, {CENTRE[1]!r}, {CENTRE[2]!r}}};",
           f"constexpr int kSphereVertices = {len(vl)};        // Lewiner",
           f"constexpr int kSphereVerticesClassic = {len(vc)};  // Lorensen",
           f"constexpr int kSphereFaces = {len(fl)};",
           f"constexpr double kSphereArea = {area_l!r};         // mesh_surface_area, Lewiner",
           f"constexpr double kSphereAreaClassic = {area_c!r};",
           floats("kSphereVerts", vc.reshape(-1)),
           "",
           f"constexpr int kNoiseN = {NOISE_N};",
           f"constexpr double kNoiseIso = {NOISE_ISO!r};",
           f"constexpr int kNoiseVerticesClassic = {len(vn)};",
           floats("kNoise", nz.reshape(-1)),
           "}  // namespace mcgolden",
           ""]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(out))
    print(f"sphere V {len(vl)}/{len(vc)} F {len(fl)} area {area_l:.6f}; noise V {len(vn)} -> {OUT}")


if __name__ == "__main__":
    main()
