#!/usr/bin/env python3
"""Writes render3d/multi_modal_integration/tests/data/HeadFrameGoldens.inc: reference answers for
the multimodal utility's head frame and sensor moves.

- ctfHc*: the measured fiducials of the shared CTF test recording's head-coil file
  (ctf/somMDYO-18av.ds/somMDYO-18av.hc under $SORAVEX_TESTDATA, default /work/shared/testdata),
  dewar and head sections, converted from cm to mm, CTF axes.
- fitPoints / fitExpected: points in the dewar frame (CTF axes, mm) and where the rigid transform
  that mne.coreg.fit_matched_points fits from the dewar fiducials onto their head-frame positions
  puts them. The head-frame positions come from the CTF head-frame definition (origin at the ear
  midpoint, x towards the nasion, y towards the left ear made perpendicular to x, z = x cross y);
  the script checks that they reproduce the file's head section within 1e-3 mm.
- moveCases: a translation and three angles typed in display axes, and where NumPy's 4x4
  product X = Rx(c) Ry(a) Rz(b) T(t) (CTF axes, display (x, y, z) = CTF (y, z, -x), display
  angles (a, b, c) = CTF (c, a, b)) takes movePoints (positions) and moveDirs (directions,
  rotation only). Elementary turns: about x (1,2) = -sin; about y (0,2) = -sin; about z (0,1) = -sin.

Run with the system python3 (numpy, mne 1.3): python3 scripts/make_head_frame_goldens.py
"""
import os
import re

import numpy as np
from mne.coreg import fit_matched_points

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "render3d", "multi_modal_integration", "tests", "data", "HeadFrameGoldens.inc")
HC = os.path.join(os.environ.get("SORAVEX_TESTDATA", "/work/shared/testdata"), "ctf", "somMDYO-18av.ds",
                  "somMDYO-18av.hc")


def read_hc(path):
    text = open(path).read()
    sections = {}
    for m in re.finditer(r"(\w+) (nasion|left ear|right ear) coil position relative to (dewar|head) \(cm\):\s*"
                         r"x = (\S+)\s*y = (\S+)\s*z = (\S+)", text):
        kind, point, frame = m.group(1), m.group(2), m.group(3)
        sections[(kind, frame, point)] = np.array([float(m.group(i)) for i in (4, 5, 6)]) * 10.0
    order = ("nasion", "left ear", "right ear")
    dewar = np.array([sections[("measured", "dewar", p)] for p in order])
    head = np.array([sections[("measured", "head", p)] for p in order])
    return dewar, head


def head_frame(nas, lft, rgt):
    c = (lft + rgt) / 2
    x = nas - c
    y = lft - c
    y = y - x * (x @ y) / (x @ x)
    x /= np.linalg.norm(x)
    y /= np.linalg.norm(y)
    z = np.cross(x, y)
    return c, np.array([x, y, z])  # rows are the head axes


def rot(axis, a):
    c, s = np.cos(a), np.sin(a)
    m = np.eye(4)
    i, j = {1: (1, 2), 2: (0, 2), 3: (0, 1)}[axis]
    m[i, i] = c
    m[j, j] = c
    m[i, j] = -s
    m[j, i] = s
    return m


def move_matrix(t_display, angles_display_deg):
    tx, ty, tz = t_display
    t_ctf = np.array([-tz, tx, ty])
    a, b, c = np.radians(angles_display_deg)
    ax, ay, az = c, a, b
    T = np.eye(4)
    T[:3, 3] = t_ctf
    R = rot(1, ax) @ rot(2, ay) @ rot(3, az)
    return R @ T, R


def d2c(p):
    return np.array([-p[2], p[0], p[1]])


def c2d(p):
    return np.array([p[1], p[2], -p[0]])


def fmt(v):
    return ", ".join(repr(float(x)) for x in v)


def main():
    dewar, head = read_hc(HC)
    c, axes = head_frame(*dewar)
    computed = (dewar - c) @ axes.T
    assert np.abs(computed - head).max() < 1e-3, np.abs(computed - head).max()

    rng = np.random.default_rng(20261231)
    fit_points = np.vstack([dewar, rng.uniform(-120, 120, size=(7, 3)) + c])
    trans = fit_matched_points(dewar, computed, out="trans")
    fit_expected = fit_points @ trans[:3, :3].T + trans[:3, 3]
    assert np.abs(fit_expected - (fit_points - c) @ axes.T).max() < 1e-6

    move_points = np.array([[10.0, 20.0, 30.0], [-40.5, 3.25, 77.0], [0.0, 0.0, 0.0], [101.0, -55.0, -12.5]])
    move_dirs = np.array([[0.0, 1.0, 0.0], [0.6, 0.0, 0.8], [-1.0, 0.0, 0.0], [0.0, 0.28, -0.96]])
    cases = [
        ((10.0, 0.0, 0.0), (0.0, 0.0, 0.0)),
        ((0.0, 0.0, 0.0), (90.0, 0.0, 0.0)),
        ((0.0, 0.0, 0.0), (0.0, 90.0, 0.0)),
        ((0.0, 0.0, 0.0), (0.0, 0.0, 90.0)),
        ((1.5, -2.0, 3.0), (12.0, -33.0, 71.0)),
        ((-20.0, 7.5, 0.25), (-170.0, 45.0, -5.0)),
    ]

    lines = ["// Written by scripts/make_head_frame_goldens.py; do not edit.", ""]
    lines.append("inline constexpr double ctfHcDewar[3][3] = {" + ", ".join("{" + fmt(p) + "}" for p in dewar) + "};")
    lines.append("inline constexpr double ctfHcHead[3][3] = {" + ", ".join("{" + fmt(p) + "}" for p in head) + "};")
    lines.append(f"inline constexpr int fitCount = {len(fit_points)};")
    lines.append("inline constexpr double fitPoints[][3] = {" + ", ".join("{" + fmt(p) + "}" for p in fit_points) + "};")
    lines.append("inline constexpr double fitExpected[][3] = {" +
                 ", ".join("{" + fmt(p) + "}" for p in fit_expected) + "};")
    lines.append(f"inline constexpr int movePointCount = {len(move_points)};")
    lines.append("inline constexpr double movePoints[][3] = {" + ", ".join("{" + fmt(p) + "}" for p in move_points) + "};")
    lines.append("inline constexpr double moveDirs[][3] = {" + ", ".join("{" + fmt(p) + "}" for p in move_dirs) + "};")
    lines.append("struct MoveCase {")
    lines.append("  double t[3];")
    lines.append("  double angles[3];")
    lines.append("  double points[4][3];")
    lines.append("  double dirs[4][3];")
    lines.append("};")
    lines.append("inline constexpr MoveCase moveCases[] = {")
    for t, ang in cases:
        X, R = move_matrix(t, ang)
        pts = [c2d((X @ np.append(d2c(p), 1.0))[:3]) for p in move_points]
        dirs = [c2d((R @ np.append(d2c(d), 0.0))[:3]) for d in move_dirs]
        lines.append("    {{" + fmt(t) + "}, {" + fmt(ang) + "}, {" + ", ".join("{" + fmt(p) + "}" for p in pts) +
                     "}, {" + ", ".join("{" + fmt(d) + "}" for d in dirs) + "}},")
    lines.append("};")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
