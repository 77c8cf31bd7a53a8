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
import pathlib

import numpy as np
from skimage import measure

OUT = pathlib.Path(__file__).resolve().parent.parent / "render3d/mri_render_3d_surface_gl/tests/data/MeshFitGoldens.inc"

N, R, CENTRE = 32, 12.6, (15.6, 16.2, 14.9)


def ball_words():
    """The words of the ball on the N^3 grid, as float64 (axes x, y, z)."""
    d = np.sqrt(sum((np.arange(N, dtype=np.float64).reshape([-1 if a == b else 1 for b in range(3)]) - CENTRE[a]) ** 2
                    for a in range(3)))
    return 2 * np.floor((30.0 - d) * 50.0) + 1


def main():
    level = 2 * math.floor((30.0 - R) * 50.0)
    verts, faces, _, _ = measure.marching_cubes(ball_words(), level, method="lorensen")
    constants = [("int", "kN", N), ("double", "kR", R), ("int", "kLevel", level), ("int", "kVertices", len(verts)),
                 ("int", "kFaces", len(faces)), ("double", "kArea", measure.mesh_surface_area(verts, faces))]
    text = ["// Made by scripts/make_mesh_fit_goldens.py from scikit-image's marching_cubes; do not edit.",
            "#pragma once", "", "namespace meshfitgolden {"]
    text += [f"constexpr {kind} {name} = {value!r};" for kind, name, value in constants]
    text.append("constexpr double kCentre[3] = {" + ", ".join(repr(c) for c in CENTRE) + "};")
    flat = [f"{float(x):.9g}" for x in verts.reshape(-1)]
    text.append("static const double kVerts[] = {")
    text += ["    " + ", ".join(flat[i:i + 6]) + "," for i in range(0, len(flat), 6)]
    text += ["};", "}  // namespace meshfitgolden", ""]
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text("\n".join(text))


if __name__ == "__main__":
    main()
