#!/usr/bin/python3
"""Reference values of the cross-channel contour field, from NumPy and SciPy.

A seeded layout of 60 sensors (three sites stored twice) carries the linear field
v = 3x - 2y + 5 as the seed row's window means. NumPy restates the field's steps: the
interpolation radius from the distinct sites, the square grid over the x extent, the weights
1 - d/R + 0.125 normalised per grid point, the weighted values rescaled to the data's range;
scipy.interpolate.griddata gives the linear interpolation inside the hull. Writes
display/cc_wave/tests/data/CxcFieldGoldens.h. Run with /usr/bin/python3.
"""
import math
import os

import numpy as np
import scipy
from scipy.interpolate import griddata

rng = np.random.default_rng(20261219)
n0 = 57
ang = rng.uniform(0, 2 * math.pi, n0)
rad = np.sqrt(rng.uniform(0, 1, n0))
x = 20 + 20 * rad * np.cos(ang)
y = 15 + 15 * rad * np.sin(ang)
x = np.concatenate([x, x[:3]])
y = np.concatenate([y, y[:3]])
n = x.size
v = 3 * x - 2 * y + 5

sites = np.unique(np.stack([x, y], axis=1), axis=0)
d = np.hypot(sites[:, None, 0] - sites[None, :, 0], sites[:, None, 1] - sites[None, :, 1])
np.fill_diagonal(d, np.inf)
R = d.min(axis=1).mean() * 1.6

m = 2
xmin, xmax, ymin, ymax = x.min(), x.max(), y.min(), y.max()
nx = int(math.trunc(xmax - xmin)) + 2 * m
ny = nx
sx = (xmax - xmin) / (nx - 2 * m)
sy = (ymax - ymin) / (ny - 2 * m)
gx = xmin + (np.arange(nx) - m) * sx
gy = ymin + (np.arange(ny) - m) * sy
GX, GY = np.meshgrid(gx, gy, indexing="ij")  # [column][row]
dist = np.hypot(GX[:, :, None] - x[None, None, :], GY[:, :, None] - y[None, None, :])
w = np.where(dist < R, 1 - dist / R + 0.125, 0.0)
count = (dist < R).sum(axis=2)
wsum = w.sum(axis=2)
val = np.where(count > 0, (w * v[None, None, :]).sum(axis=2) / np.where(wsum > 0, wsum, 1), 0.0)
inside = count > 0
f = (val[inside].max() - val[inside].min()) / (v.max() - v.min())
val = val / f
gd = griddata(np.stack([x, y], axis=1), v, (GX, GY), method="linear")


def arr(xs):
    return "{" + ", ".join(repr(float(t)) for t in xs) + "}"


out = [f"// Made by scripts/make_cxc_field_goldens.py (NumPy {np.__version__}, SciPy {scipy.__version__}); do not edit.",
       "#pragma once", "", "#include <cmath>", "", "namespace cxcfieldgolden {", "",
       f"inline constexpr int sensors = {n};", f"inline constexpr double x[sensors] = {arr(x)};",
       f"inline constexpr double y[sensors] = {arr(y)};", f"inline constexpr double value[sensors] = {arr(v)};",
       f"inline constexpr double radius = {R!r};", f"inline constexpr int nx = {nx};", f"inline constexpr int ny = {ny};",
       f"inline constexpr int margin = {m};",
       "// Grid values [column * ny + row]; griddata's, NaN outside the hull.",
       f"inline constexpr double grid[nx * ny] = {arr(val.reshape(-1))};",
       f"inline constexpr int contributors[nx * ny] = {{{', '.join(str(int(c)) for c in count.reshape(-1))}}};",
       "inline const double linear[nx * ny] = " + arr(gd.reshape(-1)).replace("nan", 'std::nan("")') + ";",
       "", "}  // namespace cxcfieldgolden", ""]
path = os.path.join(os.path.dirname(__file__), "..", "display", "cc_wave", "tests", "data", "CxcFieldGoldens.h")
with open(path, "w") as fh:
    fh.write("\n".join(out))
print("wrote", path, "R", R, "grid", nx, "x", ny)
