#!/usr/bin/python3
"""Writes render3d/meg_sensor_source_3d_d3d/tests/data/FieldMapGoldens.inc: the field of a
current dipole in a sphere at the 248 magnetometers of the 4D test recording, and the values an
MNE topographic map interpolates between the sensors, at the centroids of the sensor-surface
triangles.

Sensors: MNE's read of the recording without conversion to Neuromag coordinates (4D head frame,
x toward the nasion, y toward the left ear, z up; see make_meg_coil_goldens.py). The reader of
this system holds the same coils with axes (y, z, -x); the script checks, channel by channel,
that MNE's coil centres are the layout our reader wrote (outside/common_convex_hull/tests/data/
bti_sensors.csv) before it writes anything. Layout row i is sensor i.

Field: mne.make_sphere_model with its origin at the sensors' least-squares sphere centre, a
tangential dipole 5 cm from it under the front-left of the helmet, and mne.make_forward_dipole
with the recording's own magnetometer coil (integration points included). Values in fT.

Surface triangles: the convex hull (scipy) of the sensors projected onto their least-squares
sphere, less the faces with an edge longer than 3 times the median nearest-neighbour spacing:
the surface the sensor control draws. Each triangle's point is the centroid of its three
sensors; MNE's topographic projection of the sensors (mne.viz.topomap's azimuthal projection
about the sphere origin) takes it to the map, where mne.viz.topomap's interpolator (_GridData,
extrapolation 'local', border 'mean', as plot_topomap does for MEG) gives the expected value,
both with its default Clough-Tocher and with linear interpolation.

Run with the system Python that has MNE:
  /usr/bin/python3 scripts/make_field_map_goldens.py [testdata folder, else $SORAVEX_TESTDATA]
"""
import os
import sys

import mne
import numpy as np
from mne.io.constants import FIFF
from mne.transforms import _cart_to_sph, _pol_to_cart
from mne.viz.topomap import _GridData, _find_topomap_coords, _make_head_outlines
from scipy.spatial import ConvexHull, cKDTree

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OURS = os.path.join(ROOT, "outside", "common_convex_hull", "tests", "data", "bti_sensors.csv")
OUT = os.path.join(ROOT, "render3d", "meg_sensor_source_3d_d3d", "tests", "data", "FieldMapGoldens.inc")


def to_ours(p):
    """MNE's 4D head axes to the reader's (y, z, -x)."""
    return np.c_[p[:, 1], p[:, 2], -p[:, 0]]


def fit_sphere(p):
    a = np.c_[2 * p, np.ones(len(p))]
    b = (p * p).sum(1)
    s = np.linalg.lstsq(a, b, rcond=None)[0]
    c = s[:3]
    return c, np.sqrt(s[3] + c @ c)


def surface_triangles(p):
    c, r = fit_sphere(p)
    q = c + r * (p - c) / np.linalg.norm(p - c, axis=1)[:, None]
    hull = ConvexHull(q)
    nearest = cKDTree(p).query(p, k=2)[0][:, 1]
    limit = 3 * np.sort(nearest)[len(nearest) // 2]
    keep = []
    for t in hull.simplices:
        if all(np.linalg.norm(p[t[i]] - p[t[(i + 1) % 3]]) <= limit for i in range(3)):
            keep.append(sorted(int(i) for i in t))
    return np.array(sorted(keep))


def project(points, sphere):
    """mne.viz.topomap's projection of 3D points (head frame, metres) to the map."""
    d = points - sphere[:3]
    sph = _cart_to_sph(d)
    out = _pol_to_cart(sph[:, 1:][:, ::-1])
    out *= sph[:, [0]] / (np.pi / 2.0)
    return out + sphere[:2]


def main():
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.environ.get(
        "SORAVEX_TESTDATA", os.path.join(ROOT, "..", "shared", "testdata"))
    run = os.path.join(testdata, "bti", "4Dsim")
    files = [os.path.join(run, f) for f in ("c,rfDC", "config", "hs_file")]
    raw = mne.io.read_raw_bti(*files, convert=False, rename_channels=False, sort_by_ch_name=False,
                              preload=False, verbose="error")
    picks = [i for i, ch in enumerate(raw.info["chs"]) if ch["kind"] == FIFF.FIFFV_MEG_CH]
    info = mne.pick_info(raw.info, picks)
    pos = np.array([ch["loc"][:3] for ch in info["chs"]])  # metres, 4D head frame

    ours = np.loadtxt(OURS, delimiter=",", skiprows=1)[:, 1:]
    if ours.shape != pos.shape or np.abs(to_ours(pos) * 1000 - ours).max() > 1e-3:
        raise SystemExit("MNE's coil centres are not the reader's layout")

    # The forward model takes the coils where they are: the device frame is the head frame.
    with info._unlock():
        info["dev_head_t"] = mne.transforms.Transform("meg", "head", np.eye(4))
        for ch in info["chs"]:
            ch["coord_frame"] = FIFF.FIFFV_COORD_DEVICE
    centre, radius = fit_sphere(pos)
    sphere_model = mne.make_sphere_model(r0=centre, head_radius=None, verbose="error")
    # 5 cm from the centre toward the front left, 30 degrees above the horizon; moment along
    # the tangent toward the top (tangential: a radial dipole has no field outside a sphere).
    toward = np.array([np.cos(np.radians(30)) * np.cos(np.radians(35)),
                       np.cos(np.radians(30)) * np.sin(np.radians(35)), np.sin(np.radians(30))])
    at = centre + 0.05 * toward
    moment = np.cross(toward, np.cross([0, 0, 1.0], toward))
    moment /= np.linalg.norm(moment)
    dipole = mne.Dipole(np.array([0.0]), at[None, :], np.array([50e-9]), moment[None, :], np.array([1.0]))
    fwd, _ = mne.make_forward_dipole(dipole, sphere_model, info, verbose="error")
    field = fwd["sol"]["data"][:, 0] * 50e-9 * 1e15  # fT, the gain of the oriented dipole times 50 nAm

    sphere = np.array([centre[0], centre[1], centre[2], radius])
    pos2d = _find_topomap_coords(info, list(range(len(pos))), sphere=sphere)
    if np.abs(pos2d - project(pos, sphere)).max() > 1e-9:
        raise SystemExit("the map projection is not MNE's")
    outlines = _make_head_outlines(sphere, pos2d, "head", (0.0, 0.0))
    grids = {}
    for how in ("cubic", "linear"):
        grids[how] = _GridData(pos2d, how, "local", outlines["clip_origin"], outlines["clip_radius"],
                               "mean").set_values(field)

    tris = surface_triangles(pos)
    centroids = pos[tris].mean(axis=1)
    xy = project(centroids, sphere)
    expect = {how: grids[how](xy[:, 0], xy[:, 1]) for how in grids}
    for how in expect:
        if not np.all(np.isfinite(expect[how])):
            raise SystemExit("a centroid lies outside MNE's map (%s)" % how)
    # What the surface shows at a centroid: the mean of its corners.
    hull = field[tris].mean(axis=1)
    peak = np.abs(field).max()
    for how in expect:
        r = np.corrcoef(hull, expect[how])[0, 1]
        rms = np.sqrt(np.mean((hull - expect[how]) ** 2)) / peak
        print("%s: %d triangles, r %.5f, rms %.2f%% of the peak, max %.1f%%"
              % (how, len(tris), r, 100 * rms, 100 * np.abs(hull - expect[how]).max() / peak))

    lines = ["// Made by scripts/make_field_map_goldens.py (MNE-Python %s); do not edit." % mne.__version__,
             "// A sphere-model dipole's field (fT) at the 4D layout's 248 magnetometers (layout row i,",
             "// as in SensorFanGoldens.inc), and MNE's topographic interpolation of it at the centroids",
             "// of the sensor-surface triangles.", "",
             "inline const double kFieldPeak = %r;" % float(peak),
             "inline const double kField248[] = {"]
    for s in range(0, len(field), 4):
        lines.append("    " + ", ".join(repr(float(v)) for v in field[s:s + 4]) + ",")
    lines.append("};")
    lines.append("struct FieldMapPoint {")
    lines.append("  int a, b, c;           // the triangle's sensors, ascending")
    lines.append("  double cubic, linear;  // MNE's Clough-Tocher and linear values at its centroid")
    lines.append("};")
    lines.append("inline const FieldMapPoint kFieldMapPoints[] = {")
    for t, cu, li in zip(tris, expect["cubic"], expect["linear"]):
        lines.append("    {%d, %d, %d, %r, %r}," % (t[0], t[1], t[2], float(cu), float(li)))
    lines.append("};")
    with open(OUT, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    print("wrote %s" % OUT)


if __name__ == "__main__":
    main()
