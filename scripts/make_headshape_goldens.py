#!/usr/bin/python3
"""Goldens of the head-shape sphere fits.

Writes render3d/multi_modal_integration/tests/data/HeadshapeSphereGoldens.inc: the head-shape points
MNE fits its sphere to for the 4D/BTi test run (head frame, mm), MNE's sphere, and local spheres
for synthetic sensors fitted by SciPy least squares to the same neighbourhoods the C++ fit
selects (nearest point, then every point within the search radius of it).
Run: /usr/bin/python3 scripts/make_headshape_goldens.py  (SORAVEX_TESTDATA as for the tests)
"""
import os
import numpy as np
import mne
from scipy.optimize import least_squares

root = os.environ.get("SORAVEX_TESTDATA", "/work/shared/testdata")
bti = os.path.join(root, "bti", "4Dsim")
raw = mne.io.read_raw_bti(os.path.join(bti, "c,rfDC"), os.path.join(bti, "config"),
                          os.path.join(bti, "hs_file"), preload=False, verbose="error")
points = mne.bem.get_fitting_dig(raw.info, "auto", verbose="error") * 1000.0
radius, origin, _ = mne.bem.fit_sphere_to_headshape(raw.info, dig_kinds="auto", units="mm",
                                                    verbose="error")

search = 70.0  # mm, shape kind 1
limit = radius  # distance limit 0: the global radius

def fit(patch, c0, r0):
    res = least_squares(lambda p: np.linalg.norm(patch - p[:3], axis=1) - p[3],
                        np.r_[c0, r0], xtol=1e-15, ftol=1e-15, gtol=1e-15, method="lm")
    return res.x[:3], res.x[3]

# Sensors 30 mm outside the head on a grid of directions over the upper half of the sphere.
sensors = []
for polar in (10.0, 40.0, 70.0, 95.0):
    for az in np.arange(0.0, 360.0, 45.0 if polar > 10 else 360.0):
        t, a = np.radians(polar), np.radians(az)
        d = np.array([np.sin(t) * np.cos(a), np.sin(t) * np.sin(a), np.cos(t)])
        sensors.append(origin + (radius + 30.0) * d)

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "render3d", "multi_modal_integration",
                   "tests", "data", "HeadshapeSphereGoldens.inc")
with open(out, "w") as f:
    f.write("// Written by scripts/make_headshape_goldens.py (MNE %s, SciPy); do not edit.\n" % mne.__version__)
    f.write("// fit_sphere_to_headshape of the 4D/BTi test run: centre x, y, z and radius, mm.\n")
    f.write("inline constexpr double kMneSphere[4] = {%.9f, %.9f, %.9f, %.9f};\n" % (*origin, radius))
    f.write("// The head-shape points it fits (get_fitting_dig), head frame, mm.\n")
    f.write("inline constexpr double kFitPoints[][3] = {\n")
    for p in points:
        f.write("    {%.9f, %.9f, %.9f},\n" % tuple(p))
    f.write("};\n")
    f.write("// Synthetic sensors and the local spheres SciPy least squares fits to their neighbourhoods\n")
    f.write("// (search radius 70 mm, distance limit the global radius); diverged ones hold the global sphere.\n")
    f.write("struct LocalSphereGolden {\n  double sensor[3];\n  double centre[3];\n  double radius;\n  int diverged;\n};\n")
    f.write("inline constexpr LocalSphereGolden kLocalSpheres[] = {\n")
    for s in sensors:
        nearest = int(np.argmin(((points - s) ** 2).sum(axis=1)))
        patch = points[((points - points[nearest]) ** 2).sum(axis=1) < search * search]
        c, r = fit(patch, origin, radius)
        diverged = int(np.linalg.norm(c - origin) > limit)
        if diverged:
            c, r = origin, radius
        f.write("    {{%.9f, %.9f, %.9f}, {%.9f, %.9f, %.9f}, %.9f, %d},\n" % (*s, *c, r, diverged))
    f.write("};\n")
print("wrote", out)
