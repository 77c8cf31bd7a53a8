#!/usr/bin/python3
"""Sensor layouts for the coverage check of the cross-channel contour field, from MNE.

The 2D positions of MNE's CTF-275 and Vectorview-all layouts, and of the standard_1005 and
standard_1020 montages (which store T3/T7, T4/T8, T5/P7 and T6/P8 at one site each) projected
azimuthally from their 3D positions, each scaled so that its larger extent is 100 as the
program's layouts are. Writes display/cc_wave/tests/data/CxcLayoutGoldens.h. Run with
/usr/bin/python3.
"""
import os

import mne
import numpy as np

mne.set_log_level("ERROR")


def scaled(xy):
    xy = np.asarray(xy, dtype=float)
    xy = xy - xy.min(axis=0)
    return xy * (100.0 / (xy.max(axis=0)).max())


def montage_xy(name):
    pos = mne.channels.make_standard_montage(name).get_positions()["ch_pos"]
    p = np.array(list(pos.values()))
    r = np.linalg.norm(p, axis=1)
    theta = np.arccos(np.clip(p[:, 2] / r, -1, 1))
    phi = np.arctan2(p[:, 1], p[:, 0])
    keep = theta < np.deg2rad(120)  # the electrodes of the head's upper part
    return np.stack([theta * np.cos(phi), theta * np.sin(phi)], axis=1)[keep]


layouts = {
    "ctf275": mne.channels.read_layout("CTF-275").pos[:, :2] + mne.channels.read_layout("CTF-275").pos[:, 2:4] / 2,
    "vectorview": mne.channels.read_layout("Vectorview-all").pos[:, :2]
    + mne.channels.read_layout("Vectorview-all").pos[:, 2:4] / 2,
    "eeg1005": montage_xy("standard_1005"),
    "eeg1020": montage_xy("standard_1020"),
}
out = [f"// Made by scripts/make_cxc_layout_goldens.py from MNE {mne.__version__}; do not edit.", "#pragma once", "",
       "namespace cxclayoutgolden {", "", "struct Layout { const char* name; int count; const double* x; const double* y; };", ""]
for name, xy in layouts.items():
    xy = scaled(xy)
    out.append(f"inline constexpr double {name}X[] = {{{', '.join(repr(float(v)) for v in xy[:, 0])}}};")
    out.append(f"inline constexpr double {name}Y[] = {{{', '.join(repr(float(v)) for v in xy[:, 1])}}};")
out.append("inline constexpr Layout layouts[] = {")
for name, xy in layouts.items():
    sites = len(np.unique(np.round(scaled(xy), 9), axis=0))
    out.append(f'  {{"{name} ({len(xy)} sensors, {sites} sites)", {len(xy)}, {name}X, {name}Y}},')
out += ["};", "", "}  // namespace cxclayoutgolden", ""]
path = os.path.join(os.path.dirname(__file__), "..", "display", "cc_wave", "tests", "data", "CxcLayoutGoldens.h")
with open(path, "w") as fh:
    fh.write("\n".join(out))
print("wrote", path)
