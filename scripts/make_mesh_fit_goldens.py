#!/usr/bin/env python3
"""Writes render3d/mri_render_3d_surface_gl/tests/data/MeshFitGoldens.inc: scikit-image's classic
(Lorensen) marching cubes of the ball the whole-grid mesh test builds.

The volume: N^3 voxels, word(x, y, z) = 2 * floor((30 - d) * 50) + 1 with d the distance of
(x, y, z) to CENTRE; iso level L = 2 * floor((30 - R) * 50). Words are odd and L is even, so no
grid value equals the level and both sides cut the same edges at the same points. The golden
holds the unique vertices (in grid units, axes x, y, z), the face count and the mesh area.

Run with the system python3 (numpy, scikit-image): python3 scripts/make_mesh_fit_goldens.py
"""
import math
import os

import numpy as np
from skimage import measure

OUT = os.path.join(os.path.dirname(__file__), "..", "render3d", "mri_render_3d_surface_gl", "tests", "data",
                   "MeshFitGoldens.inc")

N, R, CENTRE = 32, 12.6, (15.6, 16.2, 14.9)


def main():
    g = np.indices((N, N, N)).astype(np.float64)
    c = np.array(CENTRE)[:, None, None, None]
    d = np.sqrt(((g - c) ** 2).sum(0))
    words = (2 * np.floor((30.0 - d) * 50.0) + 1).astype(np.float64)
    level = 2 * math.floor((30.0 - R) * 50.0)
    verts, faces, _, _ = measure.marching_cubes(words, level, method="lorensen")
    area = measure.mesh_surface_area(verts, faces)
    lines = ["// Made by scripts/make_mesh_fit_goldens.py from scikit-image's marching_cubes; do not edit.",
             "#pragma once",
             "",
             "namespace meshfitgolden {",
             f"constexpr int kN = {N};",
             f"constexpr double kR = {R!r};",
             f"constexpr double kCentre[3] = {{{CENTRE[0]!r}, {CENTRE[1]!r}, {CENTRE[2]!r}}};",
             f"constexpr int kLevel = {level};",
             f"constexpr int kVertices = {len(verts)};",
             f"constexpr int kFaces = {len(faces)};",
             f"constexpr double kArea = {area!r};",
             "static const double kVerts[] = {"]
    vals = [f"{float(x):.9g}" for x in verts.reshape(-1)]
    for i in range(0, len(vals), 6):
        lines.append("    " + ", ".join(vals[i:i + 6]) + ",")
    lines += ["};", "}  // namespace meshfitgolden", ""]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
