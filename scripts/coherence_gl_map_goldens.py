#!/usr/bin/python3
"""Where a link between two sensors of the OpenGL coherence map lands in a 256 x 256 frame.

The view is the OpenGL view base's: gluPerspective(45, 1, 1, 1024) over a 256 x 256 viewport,
then the world translation (0, 0, -300) and the rotations about x, y and z by 20, 30 and 0
degrees in that order (modelview = T Rx Ry Rz). The two sensors sit at A and B. This writes the
window positions of A and B (pixels from the bottom left, as glReadPixels counts rows), the
largest projected radius of a link of radius 2 at either end, and the ramp entry that the
coherence value 1.0 takes after the default range (thresholds 0.88, step 0.12 / 380) to
render3d/meg_data_show_coherence_3d_open_gl/tests/data/LinkProjection.inc.
"""
import math
import pathlib

import numpy as np

SIZE = 256
A = np.array([-60.0, 20.0, 40.0])
B = np.array([50.0, -30.0, -20.0])
TRANSLATION = np.array([0.0, 0.0, -300.0])
ROTATION = (20.0, 30.0, 0.0)
LINK_RADIUS = 2.0


def rotation(angle, axis):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    x, y, z = axis
    return np.array([
        [x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s, 0],
        [y * x * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s, 0],
        [x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c, 0],
        [0, 0, 0, 1],
    ])


def perspective(fovy, aspect, near, far):
    f = 1 / math.tan(math.radians(fovy) / 2)
    return np.array([
        [f / aspect, 0, 0, 0],
        [0, f, 0, 0],
        [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)],
        [0, 0, -1, 0],
    ])


translate = np.eye(4)
translate[:3, 3] = TRANSLATION
modelview = translate @ rotation(ROTATION[0], (1, 0, 0)) @ rotation(ROTATION[1], (0, 1, 0)) @ rotation(ROTATION[2], (0, 0, 1))
projection = perspective(45.0, 1.0, 1.0, 1024.0)
focal = SIZE / 2 / math.tan(math.radians(45.0) / 2)


def window(p):
    clip = projection @ modelview @ np.append(p, 1.0)
    ndc = clip[:3] / clip[3]
    return (ndc[0] + 1) / 2 * SIZE, (ndc[1] + 1) / 2 * SIZE, clip[3]


ax, ay, aw = window(A)
bx, by, bw = window(B)
radius = max(LINK_RADIUS * focal / aw, LINK_RADIUS * focal / bw)
index = min(abs(int((1.0 - 0.88) / (0.12 / 380))), 511)

out = pathlib.Path(__file__).resolve().parent.parent / "render3d/meg_data_show_coherence_3d_open_gl/tests/data/LinkProjection.inc"
out.write_text(
    "// Written by scripts/coherence_gl_map_goldens.py; do not edit.\n"
    f"constexpr double kLinkA[3] = {{{A[0]!r}, {A[1]!r}, {A[2]!r}}};\n"
    f"constexpr double kLinkB[3] = {{{B[0]!r}, {B[1]!r}, {B[2]!r}}};\n"
    f"constexpr double kLinkAPixel[2] = {{{ax!r}, {ay!r}}};\n"
    f"constexpr double kLinkBPixel[2] = {{{bx!r}, {by!r}}};\n"
    f"constexpr double kLinkProjectedRadius = {radius!r};\n"
    f"constexpr int kDefaultRangeIndexOf1 = {index};\n"
)
print(out.read_text())
