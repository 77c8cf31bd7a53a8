#!/usr/bin/env python3
"""Writes outside/common_convex_hull/tests/data/ConvexHullGoldens.inc: scipy.spatial.ConvexHull's
answers for the point sets of the hull's tests.

Sets (positions rounded to float32, as the hull's point record holds them):
- ctf144, bti248: the first-coil positions of the MEG sensors of the CTF and 4D test recordings,
  from ctf_sensors.csv and bti_sensors.csv beside the output (written by bench's
  sensor_layout_csv with this system's readers);
- eeg1020: the 21 positions of the 10-20 system on a sphere, with the four old temporal names
  (T3, T4, T5, T6) repeating the positions of T7, T8, P7, P8;
- net128: a 128-electrode net, the top of an icosahedral geodesic sphere of frequency 4;
- cap60, cap150, cap300: random caps with radial noise (some points fall inside);
- grid4, cylinder: degenerate sets, a 4x4x4 grid (coplanar faces, collinear edges) and two
  coplanar rings with points on the side between them.

Each set is deduplicated as the library does (a repeat of an earlier position is dropped), then
qhull gives the sorted corner indices into the deduplicated list, area, volume and facet count.
For the two sensor layouts the area and volume of the positions as read (double) are kept too.

Run with the system python3 (numpy, scipy): python3 scripts/make_convex_hull_goldens.py
"""
import math
import os

import numpy as np
from scipy.spatial import ConvexHull

DATA = os.path.join(os.path.dirname(__file__), "..", "outside", "common_convex_hull", "tests", "data")
OUT = os.path.join(DATA, "ConvexHullGoldens.inc")


def read_layout(name):
    rows = []
    with open(os.path.join(DATA, name)) as f:
        next(f)
        for line in f:
            _, x, y, z = line.strip().split(",")
            rows.append((float(x), float(y), float(z)))
    return np.array(rows)


def sphere_point(polar_deg, azimuth_deg, radius):
    t, p = math.radians(polar_deg), math.radians(azimuth_deg)
    return (radius * math.sin(t) * math.sin(p), radius * math.sin(t) * math.cos(p), radius * math.cos(t))


def eeg1020():
    # Polar angle from Cz and azimuth from the nose towards the right ear, in degrees.
    names = [("Cz", 0, 0), ("Fz", 36, 0), ("C4", 36, 90), ("Pz", 36, 180), ("C3", 36, -90),
             ("F4", 50, 40), ("P4", 50, 140), ("P3", 50, -140), ("F3", 50, -40),
             ("Fpz", 72, 0), ("Fp2", 72, 18), ("F8", 72, 54), ("T4", 72, 90), ("T8", 72, 90),
             ("T6", 72, 126), ("P8", 72, 126), ("O2", 72, 162), ("Oz", 72, 180), ("O1", 72, -162),
             ("P7", 72, -126), ("T5", 72, -126), ("T7", 72, -90), ("T3", 72, -90), ("F7", 72, -54),
             ("Fp1", 72, -18)]
    return np.array([sphere_point(t, p, 0.095) for _, t, p in names])


def net128():
    g = (1 + 5 ** 0.5) / 2
    v = np.array([(-1, g, 0), (1, g, 0), (-1, -g, 0), (1, -g, 0), (0, -1, g), (0, 1, g), (0, -1, -g), (0, 1, -g),
                  (g, 0, -1), (g, 0, 1), (-g, 0, -1), (-g, 0, 1)], dtype=float)
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5),
             (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    freq = 4
    points = {}
    for a, b, c in faces:
        for i in range(freq + 1):
            for j in range(freq + 1 - i):
                k = freq - i - j
                p = (i * v[a] + j * v[b] + k * v[c]) / freq
                p = p / np.linalg.norm(p)
                points[tuple(np.round(p, 12))] = p
    pts = np.array(list(points.values()))
    # Pole at vertex 5's direction, tilted a little so no ring of the cut is level.
    up = v[5] / np.linalg.norm(v[5]) + np.array([0.05, 0.02, 0.0])
    up /= np.linalg.norm(up)
    order = np.argsort(-(pts @ up), kind="stable")
    return 0.09 * pts[order[:128]]


def random_cap(n, seed, polar_max=110.0, noise=0.01):
    rng = np.random.default_rng(seed)
    z = rng.uniform(math.cos(math.radians(polar_max)), 1.0, n)
    phi = rng.uniform(0, 2 * math.pi, n)
    s = np.sqrt(1 - z * z)
    r = 0.1 * (1 + noise * rng.uniform(-1, 1, n))
    return np.stack([r * s * np.cos(phi), r * s * np.sin(phi), r * z], axis=1)


def grid4():
    return np.array([(i, j, k) for i in range(4) for j in range(4) for k in range(4)], dtype=float)


def cylinder():
    pts = []
    for h in (0.0, 1.0):
        for k in range(24):
            a = 2 * math.pi * k / 24
            pts.append((math.cos(a), math.sin(a), h))
    rng = np.random.default_rng(5)
    for _ in range(30):  # on the side, and inside
        a = rng.uniform(0, 2 * math.pi)
        r = 1.0 if rng.uniform() < 0.3 else rng.uniform(0, 0.95)
        pts.append((r * math.cos(a), r * math.sin(a), rng.uniform(0, 1)))
    return np.array(pts)


def deduplicate(pts):
    seen, kept = set(), []
    for i, p in enumerate(pts):
        key = tuple(float(c) for c in p)
        if key not in seen:
            seen.add(key)
            kept.append(i)
    return kept


def floats(values):
    vals = [f"{float(x):.8e}f" for x in values]
    return "\n".join("    " + ", ".join(vals[i:i + 6]) + "," for i in range(0, len(vals), 6))


def ints(values):
    vals = [str(int(x)) for x in values]
    return "\n".join("    " + ", ".join(vals[i:i + 16]) + "," for i in range(0, len(vals), 16))


def main():
    sets = [("ctf144", read_layout("ctf_sensors.csv")), ("bti248", read_layout("bti_sensors.csv")),
            ("eeg1020", eeg1020()), ("net128", net128()), ("cap60", random_cap(60, 60)),
            ("cap150", random_cap(150, 150)), ("cap300", random_cap(300, 300)), ("grid4", grid4()),
            ("cylinder", cylinder())]
    out = ["// Made by scripts/make_convex_hull_goldens.py from scipy.spatial.ConvexHull; do not edit.",
           "#pragma once", "", "namespace hullgolden {", ""]
    table = []
    for name, raw in sets:
        pts32 = raw.astype(np.float32)
        kept = deduplicate(pts32)
        unique = pts32[kept].astype(np.float64)
        hull = ConvexHull(unique)
        corners = sorted(set(int(i) for i in hull.vertices))
        exact_area, exact_volume = (hull.area, hull.volume)
        if name in ("ctf144", "bti248"):
            raw_hull = ConvexHull(raw)
            exact_area, exact_volume = raw_hull.area, raw_hull.volume
        out.append(f"static const float k_{name}_xyz[] = {{")
        out.append(floats(pts32.reshape(-1)))
        out.append("};")
        out.append(f"static const int k_{name}_corners[] = {{")
        out.append(ints(corners))
        out.append("};")
        table.append(f"    {{\"{name}\", k_{name}_xyz, {len(pts32)}, {len(kept)}, k_{name}_corners, {len(corners)}, "
                     f"{len(hull.simplices)}, {hull.area:.17g}, {hull.volume:.17g}, {exact_area:.17g}, "
                     f"{exact_volume:.17g}}},")
        print(f"{name}: {len(pts32)} points, {len(kept)} kept, {len(corners)} corners, {len(hull.simplices)} facets")
    out += ["struct Set {",
            "  const char* name;",
            "  const float* xyz;  // x, y, z per point",
            "  int points, kept;  // before and after deduplication",
            "  const int* corners;  // sorted, into the deduplicated list",
            "  int cornerCount, facets;",
            "  double area, volume;  // of the deduplicated float positions",
            "  double areaAsRead, volumeAsRead;  // of the positions before rounding to float",
            "};", "",
            "static const Set kSets[] = {"] + table + ["};", "", "}  // namespace hullgolden", ""]
    with open(OUT, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
