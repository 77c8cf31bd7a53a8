#!/usr/bin/env python3
"""Writes core/tables/EegCapExtendedRows.cpp: the rows of g_eegCap47, g_eegNet64 and g_eegNet256.

The rows whose values the layouts fix (the midline of the 47-electrode cap with Fp1, Fp2, T7, T8
and Nz; the fiducials, the first and last electrode and Cz of the nets) stand as given below.
The other rows come from the montage files that MNE-Python ships (python3-mne):

- g_eegCap47 (sphere frame: radius 100, +x nasion, +y left ear, +z vertex): the electrode's
  place in MNE's standard 10-05 montage, seen from the centre and turned by the frame (centre and
  rotation) that brings the given rows of the cap closest to their places; then placed on the
  sphere of radius 100, and each left site with an odd number and its right partner with the
  next even number averaged into one mirror-symmetric pair (equal x and z, opposite y).
- g_eegNet64, g_eegNet256 (net frame: +x right ear, +y nasion, +z vertex, centimetres): the
  electrodes of MNE's GSN-HydroCel-64_1.0 and GSN-HydroCel-256 nets, scaled about the origin by
  the least-squares factor that brings the file's fiducials (and Cz) onto the given ones.

Run with the system python3: python3 scripts/make_eeg_cap_rows.py
"""
import os

import numpy as np
from scipy.optimize import minimize
from scipy.spatial.transform import Rotation

import mne

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "core", "tables", "EegCapExtendedRows.cpp")
MONTAGES = os.path.join(os.path.dirname(mne.__file__), "channels", "data", "montages")

CAP47 = ("Fpz Fz Cz Pz Oz Iz Fp1 Fp2 AF9 AF5 AF1 AF2 AF6 AF10 F7 F3 F4 F8 FT9 FC5 FC1 FC2 FC6 FT10 "
         "T7 C3 C4 T8 TP9 CP5 CP1 CP2 CP6 TP10 P7 P3 P4 P8 PO9 PO5 PO1 PO2 PO6 PO10 O1 O2 Nz").split()
CAP47_GIVEN = {
    "Fpz": (99.3, 0.0, -11.4), "Fz": (76.1, 0.0, 64.9), "Cz": (0.157, 0.0, 100.0),
    "Pz": (-75.9, -9.29e-15, 65.2), "Oz": (-99.4, -1.22e-14, -11.1), "Iz": (-87.6, -1.07e-14, -48.3),
    "Fp1": (94.5, 30.7, -11.4), "Fp2": (94.5, -30.7, -11.4), "T7": (-0.0173, 99.4, -11.3),
    "T8": (-0.0173, -99.4, -11.3), "Nz": (87.4, 0.0, -48.5),
}
NET64_GIVEN = {
    "FidNz": (0.0, 10.3855, -1.81526), "FidT9": (-7.00399, 0.368267, -3.69381),
    "FidT10": (7.00399, 0.368267, -3.69381), "E1": (4.82147, 8.46376, -0.0639843),
    "E64": (-3.82315, 7.90175, -7.06073),
}
NET256_GIVEN = {
    "FidNz": (0.0, 10.7078, -2.23364), "FidT9": (-6.93522, 0.1976, -3.70686),
    "FidT10": (6.93522, 0.197599, -3.70686), "E1": (5.7579, 6.62432, -1.53854),
    "E256": (-5.08583, 0.121009, -11.0429), "Cz": (0.0, 0.0, 8.95379),
}


def cap47_rows():
    montage = mne.channels.make_standard_montage("standard_1005")
    positions = montage.get_positions()
    places = dict(positions["ch_pos"])
    places["Nz"] = positions["nasion"]
    p = np.array([places[n] for n in CAP47])
    given = list(CAP47_GIVEN)
    target = np.array([CAP47_GIVEN[n] for n in given])
    target /= np.linalg.norm(target, axis=1)[:, None]
    given_index = [CAP47.index(n) for n in given]

    def on_sphere(params, pts):
        d = pts - params[:3]
        d /= np.linalg.norm(d, axis=1)[:, None]
        turned = np.c_[d[:, 1], -d[:, 0], d[:, 2]]  # MNE head frame (+x right, +y nasion) to ours
        return turned @ Rotation.from_rotvec(params[3:]).as_matrix().T

    def misfit(params):
        return ((on_sphere(params, p[given_index]) - target) ** 2).sum()

    start = np.r_[p.mean(axis=0), 0.0, 0.0, 0.0]
    fit = minimize(misfit, start, method="Nelder-Mead",
                   options={"maxiter": 40000, "xatol": 1e-10, "fatol": 1e-14})
    sphere = on_sphere(fit.x, p) * 100.0
    rows = {n: sphere[i] for i, n in enumerate(CAP47)}

    def partner(name):
        digits = name.lstrip("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
        if not digits or int(digits) % 2 == 0:
            return None
        return name[: len(name) - len(digits)] + str(int(digits) + 1)

    for left in CAP47:
        right = partner(left)
        if right is None or left in CAP47_GIVEN:
            continue
        a, b = rows[left], rows[right]
        mean = np.array([(a[0] + b[0]) / 2, (a[1] - b[1]) / 2, (a[2] + b[2]) / 2])
        mean *= 100.0 / np.linalg.norm(mean)
        mean = np.round(mean, 4)
        rows[left] = mean
        rows[right] = np.array([mean[0], -mean[1], mean[2]])
    out = []
    for n in CAP47:
        out.append((n, CAP47_GIVEN[n] if n in CAP47_GIVEN else tuple(rows[n])))
    return out


def net_rows(file_name, count, given, after):
    rows = [line.split() for line in open(os.path.join(MONTAGES, file_name)) if line.strip()]
    places = {r[0]: np.array([float(v) for v in r[1:4]]) for r in rows}
    if "Cz" in given and "Cz" not in places:
        places["Cz"] = np.array([0.0, 0.0, 9.68308])  # the 257-channel net's reference site
    fixed = [n for n in given if n.startswith("Fid") or n == "Cz"]
    x = np.array([places[n] for n in fixed])
    y = np.array([given[n] for n in fixed])
    scale = (x * y).sum() / (x * x).sum()
    names = ["FidNz", "FidT9", "FidT10"] + ["E%d" % e for e in range(1, count + 1)] + after
    return [(n, given[n] if n in given else tuple(np.round(places[n] * scale, 6))) for n in names]


def number(v):
    text = repr(float(v))
    return text if ("e" in text or "." in text) else text + ".0"


def table(name, count_name, rows):
    lines = ["const ELCTD_POS_NAME_PXYZ %s[%s] = {" % (name, count_name)]
    for n, (x, y, z) in rows:
        lines.append('    {"%s", %s, %s, %s, 2, 302},' % (n, number(x), number(y), number(z)))
    lines.append("};")
    return "\n".join(lines)


def main():
    parts = [
        "// The rows of the 47-electrode cap and of the 64- and 256-electrode nets, written by",
        "// scripts/make_eeg_cap_rows.py from MNE-Python's montage files (see there for how).",
        '#include "core/tables/EegCapTables.h"',
        "",
        table("g_eegCap47", "g_eegCap47Count", cap47_rows()),
        "",
        table("g_eegNet64", "g_eegNet64Count", net_rows("GSN-HydroCel-64_1.0.sfp", 64, NET64_GIVEN, [])),
        "",
        table("g_eegNet256", "g_eegNet256Count",
              net_rows("GSN-HydroCel-256.sfp", 256, NET256_GIVEN, ["Cz"])),
        "",
    ]
    with open(OUT, "w") as f:
        f.write("\n".join(parts))


if __name__ == "__main__":
    main()
