#!/usr/bin/python3
"""Goldens for the co-registration structure classes of multi_modal_integration:
Nelder-Mead minima (scipy.optimize), the grown ellipsoid of noisy points (NumPy),
MRI voxel -> head coordinates on an anisotropic grid (NumPy), and surface erosion, Sobel
gradient magnitude and threshold on small volumes (scipy.ndimage / NumPy).
Writes render3d/multi_modal_integration/tests/data/HeadShapeFitsGoldens.inc."""
import os

import numpy as np
from scipy import ndimage, optimize

OUT = os.path.join(os.path.dirname(__file__), "..", "render3d", "multi_modal_integration", "tests", "data",
                   "HeadShapeFitsGoldens.inc")


def arr(name, values, ctype="double"):
    values = np.asarray(values).ravel()
    fmt = (lambda v: repr(float(v))) if ctype == "double" else (lambda v: str(int(v)))
    body = ", ".join(fmt(v) for v in values)
    return f"inline const {ctype} {name}[{len(values)}] = {{{body}}};\n"


def rosen(x):
    return 100.0 * (x[1] - x[0] ** 2) ** 2 + (1 - x[0]) ** 2


def quad3(x):
    return (x[0] - 1) ** 2 + 2 * (x[1] + 2) ** 2 + 3 * (x[2] - 0.5) ** 2


def beale(x):
    a, b = x
    return (1.5 - a + a * b) ** 2 + (2.25 - a + a * b * b) ** 2 + (2.625 - a + a * b ** 3) ** 2


def main():
    out = ["// Written by scripts/make_headshape_fits_goldens.py; do not edit.\n#pragma once\n\n"]

    opts = dict(xatol=1e-12, fatol=1e-14, maxiter=20000, maxfev=40000)
    for name, f, x0 in (("Rosen", rosen, [-1.2, 1.0]), ("Quad3", quad3, [0.0, 0.0, 0.0]),
                        ("Beale", beale, [1.0, 1.0])):
        r = optimize.minimize(f, x0, method="Nelder-Mead", options=opts)
        assert r.success
        out.append(arr(f"kNm{name}X", r.x))
        out.append(f"inline const double kNm{name}F = {float(r.fun)!r};\n")

    # Noisy ellipsoid about the origin, semi-axes 90, 70, 60 turned by a rotation.
    rng = np.random.default_rng(20261231)
    n = 400
    u = rng.uniform(0, 2 * np.pi, n)
    v = np.arccos(rng.uniform(-1, 1, n))
    p = np.stack([90 * np.sin(v) * np.cos(u), 70 * np.sin(v) * np.sin(u), 60 * np.cos(v)], axis=1)
    a, b = 0.4, -0.3
    rz = np.array([[np.cos(a), -np.sin(a), 0], [np.sin(a), np.cos(a), 0], [0, 0, 1]])
    rx = np.array([[1, 0, 0], [0, np.cos(b), -np.sin(b)], [0, np.sin(b), np.cos(b)]])
    p = p @ (rz @ rx).T + rng.normal(0, 1.0, p.shape)
    # The grown ellipsoid: first axis the direction of the cloud (least mean squared distance
    # to a line through the origin: the top eigenvector of sum p p^T), second axis the same
    # across it, semi-axes grown from half the median absolute coordinates in steps of 0.1 %
    # until every point lies inside.
    d1 = np.linalg.eigh(p.T @ p)[1][:, -1]
    across = p - np.outer(p @ d1, d1)
    d2 = np.linalg.eigh(across.T @ across)[1][:, -1]
    d3 = np.cross(d2, d1)
    d3 /= np.linalg.norm(d3)
    t = p @ np.stack([d1, d2, d3], axis=1)
    med = np.median(np.abs(t), axis=0)
    axes = med / 2
    while True:
        axes = axes + med * 0.001
        if np.all(((t / axes) ** 2).sum(axis=1) <= 1.0):
            break
    out.append(arr("kEllipsoidNoisyPoints", p))
    out.append(arr("kEllipsoidNoisyLengths", axes))
    out.append(arr("kEllipsoidNoisyDirections", np.stack([d1, d2, d3])))  # one direction a row

    # Voxel -> head on a 0.94 x 0.94 x 1.5 mm grid: landmarks scaled to mm, then the frame.
    # The conversions take the sizes as float.
    size = np.array([0.94, 0.94, 1.5], dtype=np.float32).astype(np.float64)
    fid = np.array([[128.0, 40.0, 90.0], [60.0, 130.0, 80.0], [196.0, 126.0, 84.0]])  # nasion, left, right
    mm = fid * size
    o = 0.5 * (mm[1] + mm[2])
    ex = (mm[0] - o) / np.linalg.norm(mm[0] - o)
    b_ = mm[1] - o
    ey = b_ - ex * (b_ @ ex)
    ey /= np.linalg.norm(ey)
    ez = np.cross(ex, ey)
    r = np.stack([ex, ey, ez], axis=1)
    voxels = np.array([[128.0, 40.0, 90.0], [60.0, 130.0, 80.0], [100.0, 90.0, 150.0], [10.5, 220.25, 3.0]])
    head = (voxels * size - o) @ r
    out.append(arr("kFrameVoxelSize", size))
    out.append(arr("kFrameLandmarks", fid))
    out.append(arr("kFrameVoxels", voxels))
    out.append(arr("kFrameHead", head))

    # Volumes: 7^3, slice s, row y, column x.
    nv = 7
    vol = rng.integers(0, 1000, (nv, nv, nv)).astype(np.uint16)
    f = vol.astype(np.float64)
    g = [ndimage.sobel(f, axis=ax, mode="constant") * 0.1 for ax in range(3)]
    mag = np.floor(np.sqrt(g[0] ** 2 + g[1] ** 2 + g[2] ** 2) + 0.5)
    sob = np.zeros_like(vol)
    sob[1:-1, 1:-1, 1:-1] = mag[1:-1, 1:-1, 1:-1]
    out.append(arr("kSobelInput", vol, "uint16_t"))
    out.append(arr("kSobelOutput", sob, "uint16_t"))

    thr = np.where(vol > 500, 7, 0).astype(np.uint16)
    out.append(arr("kThresholdOutput", thr, "uint16_t"))

    # Erosion of a blob: an ellipsoidal object with a hole, binary values 3.
    zz, yy, xx = np.mgrid[0:nv, 0:nv, 0:nv]
    blob = (((xx - 3) / 2.6) ** 2 + ((yy - 3) / 2.2) ** 2 + ((zz - 3) / 2.9) ** 2 <= 1).astype(np.uint16) * 3
    blob[3, 3, 3] = 0
    rows = blob.copy()
    for s in range(nv):
        for yv in range(nv):
            nz = np.flatnonzero(blob[s, yv])
            if nz.size == 0:
                continue
            if nz[0] == nz[-1]:
                rows[s, yv, nz[0]] = 0
            else:
                rows[s, yv, nz[0] + 1:nz[-1]] = 0
    cols = blob.copy()
    for s in range(nv):
        for xv in range(nv):
            nz = np.flatnonzero(blob[s, :, xv])
            if nz.size:
                cols[s, nz[0] + 1:, xv] = 0
    sl = blob.copy()
    for yv in range(nv):
        for xv in range(nv):
            nz = np.flatnonzero(blob[:, yv, xv])
            if nz.size == 0:
                continue
            if nz[0] == nz[-1]:
                sl[nz[0], yv, xv] = 0
            else:
                sl[nz[0] + 1:nz[-1], yv, xv] = 0
    full = rows.copy()
    full[full == 0] = cols[full == 0]
    full[full == 0] = sl[full == 0]
    out.append(arr("kErodeInput", blob, "uint16_t"))
    out.append(arr("kErodeRowsOnly", rows, "uint16_t"))
    out.append(arr("kErodeFull", full, "uint16_t"))

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as fh:
        fh.write("".join(out))


if __name__ == "__main__":
    main()
