#!/usr/bin/python3
"""Writes the expected slice pixels of the structural slice image for a small volume.

The volume, window and colours are defined here from their descriptions, independently of the
renderer: the slice is taken by NumPy indexing, and grey values go to display levels by the
window map level = trunc(g * scale + offset), clipped to the mode's levels.
Output: display/slice_renderer/tests/data/SliceGoldens.inc: the volume words (x slowest, z
fastest), its window, and one case per plane, grey mode and mark switch with the pixels of the
slice, bottom row first: 0xRRGGBB values, or display levels for the 512/768/1024-level modes.
"""
import os
import numpy as np

X, Y, Z = 5, 4, 3
SHOW_MIN, SHOW_MAX, BRIGHT, CONTRAST = 300, 3000, 20, 0.8
GRAY_MIN, GRAY_MAX = 100, 3500


def volume():
    x, y, z = np.meshgrid(np.arange(X), np.arange(Y), np.arange(Z), indexing="ij")
    g = (x * 613 + y * 211 + z * 97 + 50) % 4096
    m = (x * 3 + y * 5 + z * 7) % 16
    return ((m << 12) | g).astype(np.uint16)


def scale_offset(levels):
    s = CONTRAST / ((SHOW_MAX - SHOW_MIN) / levels)
    return s, (BRIGHT - SHOW_MIN) * s


def levels_of(g, levels, shift=0):
    s, o = scale_offset(levels)
    return np.clip(np.trunc((g - shift) * s + o), 0, levels - 1).astype(np.int64)


def ramp(kind, i):
    i = np.asarray(i)
    z = np.zeros_like(i)
    table = {
        "grey": (i, i, i), 1: (i, z, z), 2: (z, z, i), 3: (z, i, z), 4: (i, i // 2, z),
        14: (np.maximum(255 - 10 * i, 0), np.minimum(125 + 10 * i, 255), (10 * i) & 0xFF),
    }
    r, g, b = table[kind]
    return (r << 16) | (g << 8) | b


def plane_image(vol, plane, s):
    # Row r (bottom row first) and column c of each plane.
    if plane == 10:
        return vol[:, :, s].T  # (c, r, slice)
    if plane == 11:
        return vol[s, :, :]  # (slice, r, c)
    return vol[:, s, :].T  # (c, slice, r)


def compose(img, mode, marks, plane):
    g = (img & 0x0FFF).astype(np.int64)
    m = (img >> 12).astype(np.int64)
    if mode in (1, 2, 3):
        return "level", levels_of(g, 256 * (mode + 1))
    if mode == 0:
        lv = levels_of(g, 256)
        out = ramp("grey", lv)
        if marks:
            for code in (1, 2, 3, 4, 14):
                out = np.where(m == code, ramp(code, lv), out)
        return "rgb", out
    if mode == 4:
        lo, hi = max(SHOW_MIN, GRAY_MIN), min(SHOW_MAX, GRAY_MAX)
        lv = levels_of(g, 256, shift=lo)
        return "rgb", np.where((g < lo) | (g > hi), 0, ramp("grey", lv))
    # Mode 6: no window; the level from the whole voxel word in the coronal and axial planes and
    # from the grey bits in the sagittal plane.
    return "rgb", ramp("grey", levels_of(g if plane == 11 else img.astype(np.int64), 256))


def main():
    vol = volume()
    marks_present = set(np.unique(vol >> 12).tolist())
    assert {1, 2, 3, 4, 14, 5} <= marks_present, marks_present
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "display", "slice_renderer", "tests", "data", "SliceGoldens.inc")
    slices = {10: 1, 11: 3, 12: 2}
    out = ["// Made by scripts/slice_renderer_goldens.py; do not edit.",
           f"inline constexpr int kDimX = {X}, kDimY = {Y}, kDimZ = {Z};",
           f"inline constexpr int kShowMin = {SHOW_MIN}, kShowMax = {SHOW_MAX}, kBrightness = {BRIGHT};",
           f"inline constexpr double kContrast = {CONTRAST};",
           f"inline constexpr int kGrayMin = {GRAY_MIN}, kGrayMax = {GRAY_MAX};",
           "inline constexpr unsigned short kVolume[] = {" + ", ".join(str(int(v)) for v in vol.ravel()) + "};"]
    cases = []
    n = 0
    for plane, s in slices.items():
        img = plane_image(vol, plane, s)
        for mode in (0, 1, 2, 3, 4, 6):
            for marks in (0, 1):
                kind, px = compose(img, mode, marks, plane)
                rows, cols = px.shape
                out.append(f"inline constexpr unsigned kCase{n}[] = {{" + ", ".join(str(int(v)) for v in px.ravel()) + "};")
                cases.append(f"    {{{plane}, {mode}, {marks}, {s}, {cols}, {rows}, {'true' if kind == 'rgb' else 'false'}, kCase{n}}},")
                n += 1
    out.append("inline constexpr SliceCase kSliceCases[] = {")
    out += cases
    out.append("};")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
