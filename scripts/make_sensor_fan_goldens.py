#!/usr/bin/env python3
"""Writes render3d/meg_sensor_source_3d_d3d/tests/data/SensorFanGoldens.inc: the ordered sensor
fans that scipy's cKDTree gives for two MEG layouts.

Layouts: the first-coil positions of the CTF (144) and 4D (248) test recordings, as written by
bench's sensor_layout_csv beside the hull library's tests (outside/common_convex_hull/tests/data).
The control places sensor i of a layout on channel i.

A fan of sensor i: the k nearest other sensors within the largest fan distance
(cKDTree.query with k + 1 and distance_upper_bound, the sensor itself dropped), keeping only
neighbours whose midpoint with i lies within the surfaces' sphere (centre = middle x, smallest y,
middle z of the box; radius = its smallest extent); the CTF layout has no neighbour the sphere
test removes, so its fans are cKDTree's answer as it is. Ring order: the nearest first, then by
the angle around the axis from the sphere centre through the sensor.

Run with the system python3 (numpy, scipy): python3 scripts/make_sensor_fan_goldens.py
"""
import math
import os

import numpy as np
from scipy.spatial import cKDTree

HERE = os.path.dirname(__file__)
SRC = os.path.join(HERE, "..", "outside", "common_convex_hull", "tests", "data")
OUT = os.path.join(HERE, "..", "render3d", "meg_sensor_source_3d_d3d", "tests", "data", "SensorFanGoldens.inc")

# (layout, file, largest fan distance, maximum vertices per fan)
CASES = [
    ("ctf144", "ctf_sensors.csv", 90.0, 21),
    ("ctf144", "ctf_sensors.csv", 60.0, 7),
    ("bti248", "bti_sensors.csv", 90.0, 21),
]


def sphere(p):
    lo, hi = p.min(0), p.max(0)
    return np.array([(lo[0] + hi[0]) / 2, lo[1], (lo[2] + hi[2]) / 2]), (hi - lo).min()


def fans(p, dist, maxv):
    c, r = sphere(p)
    k = maxv - 1
    tree = cKDTree(p)
    d, idx = tree.query(p, k=len(p), distance_upper_bound=dist)
    out = []
    removed = 0
    for i in range(len(p)):
        near = []
        for dd, j in zip(d[i], idx[i]):
            if not np.isfinite(dd) or j == i:
                continue
            if np.linalg.norm((p[i] + p[j]) / 2 - c) > r:
                removed += 1
                continue
            near.append((dd, j))
        near.sort(key=lambda t: (t[0], t[1]))
        near = near[:k]
        if len(near) > 1:
            axis = p[i] - c
            axis /= np.linalg.norm(axis)

            def tangent(j):
                v = p[j] - p[i]
                return v - (v @ axis) * axis

            u = tangent(near[0][1])
            w = np.cross(axis, u)
            ang = [0.0]
            for _, j in near[1:]:
                t = tangent(j)
                a = math.atan2(t @ w, t @ u)
                ang.append(a + 2 * math.pi if a < 0 else a)
            order = sorted(range(len(near)), key=lambda n: ang[n])
            near = [near[n] for n in order]
        out.append([j for _, j in near])
    return out, removed


def main():
    lines = ["// Made by scripts/make_sensor_fan_goldens.py; do not edit.", ""]
    layouts = {}
    for name, f, _, _ in CASES:
        if name in layouts:
            continue
        p = np.loadtxt(os.path.join(SRC, f), delimiter=",", skiprows=1)[:, 1:]
        layouts[name] = p
        lines.append(f"inline const double k_{name}[][3] = {{")
        for x in p:
            lines.append("    {%r, %r, %r}," % tuple(float(v) for v in x))
        lines.append("};")
    lines.append("")
    lines.append("struct FanGolden {")
    lines.append("  const char* layout; const double (*xyz)[3]; int count; double maxDist; int maxVtx;")
    lines.append("  const int* ring;  // per sensor: its neighbour count, then the neighbours in ring order")
    lines.append("};")
    for n, (name, _, dist, maxv) in enumerate(CASES):
        rings, removed = fans(layouts[name], dist, maxv)
        if name == "ctf144":
            assert removed == 0, "the sphere test must not touch the cKDTree answer"
        flat = []
        for r in rings:
            flat.append(len(r))
            flat.extend(int(j) for j in r)
        lines.append(f"inline const int k_ring{n}[] = {{")
        for s in range(0, len(flat), 20):
            lines.append("    " + ", ".join(str(v) for v in flat[s:s + 20]) + ",")
        lines.append("};")
    lines.append("inline const FanGolden kFanGoldens[] = {")
    for n, (name, _, dist, maxv) in enumerate(CASES):
        lines.append(f'    {{"{name}", k_{name}, {len(layouts[name])}, {dist!r}, {maxv}, k_ring{n}}},')
    lines.append("};")
    with open(OUT, "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
