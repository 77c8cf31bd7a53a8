#!/usr/bin/python3
"""Writes the expected screen pixels of the MRI viewer's image view for a small volume.

The volume and its display window are defined here; the shown slice is taken by NumPy indexing
and each grey value goes to a 256-level grey by the window map
level = clip(trunc(g * s + o), 0, 255) with s = contrast / ((max - min) / 256) and
o = (brightness - min) * s. On screen the image's top row is the slice's last row (v grows
upwards) and each voxel covers zoom x zoom pixels.
Output: anatomy/mri_view/tests/data/p17viewer/ViewSliceGoldens.inc: the volume words (x
slowest, z fastest), the window, and one case per plane and zoom with the screen pixels of the
image, top row first, as 0xRRGGBB.
"""
import os
import numpy as np

X, Y, Z = 24, 20, 16
SHOW_MIN, SHOW_MAX, BRIGHT, CONTRAST = 200, 3200, 10, 1.0


def volume():
    x, y, z = np.meshgrid(np.arange(X), np.arange(Y), np.arange(Z), indexing="ij")
    return ((x * 131 + y * 97 + z * 61 + 40) % 4096).astype(np.uint16)


def window(g):
    s = CONTRAST / ((SHOW_MAX - SHOW_MIN) / 256)
    o = (BRIGHT - SHOW_MIN) * s
    return np.clip(np.trunc(g.astype(np.float64) * s + o), 0, 255).astype(np.int64)


def plane_image(vol, plane, s):
    # [row v, column u] with v = 0 at the bottom.
    if plane == 10:
        return vol[:, :, s].T  # u = X, v = Y
    if plane == 11:
        return vol[s, :, :]  # u = Z, v = Y
    return vol[:, s, :].T  # u = X, v = Z


def main():
    vol = volume()
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "anatomy", "mri_view", "tests", "data", "p17viewer", "ViewSliceGoldens.inc")
    slices = {10: 7, 11: 13, 12: 4}
    out = ["// Made by scripts/mri_view_goldens.py; do not edit.",
           f"inline constexpr int kDimX = {X}, kDimY = {Y}, kDimZ = {Z};",
           f"inline constexpr int kShowMin = {SHOW_MIN}, kShowMax = {SHOW_MAX}, kBrightness = {BRIGHT};",
           f"inline constexpr double kContrast = {CONTRAST};",
           "inline constexpr unsigned short kVolume[] = {" + ", ".join(str(int(v)) for v in vol.ravel()) + "};"]
    cases = []
    n = 0
    for plane, s in slices.items():
        for zoom in (1, 2, 3):
            img = window(plane_image(vol, plane, s))[::-1, :]  # top row first
            img = np.repeat(np.repeat(img, zoom, axis=0), zoom, axis=1)
            rgb = (img << 16) | (img << 8) | img
            rows, cols = rgb.shape
            out.append(f"inline constexpr unsigned kCase{n}[] = {{" + ", ".join(str(int(v)) for v in rgb.ravel()) + "};")
            cases.append(f"    {{{plane}, {s}, {zoom}, {cols}, {rows}, kCase{n}}},")
            n += 1
    out.append("inline constexpr ViewCase kViewCases[] = {")
    out += cases
    out.append("};")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
