#!/usr/bin/env python3
"""Goldens of the template and native viewer's plane drawing.

A 1 mm template and a 0.5 mm native volume are drawn at one zoom in screen pixels per mm with
millimetre 0 at a fixed screen point: each image is the slice's grey indices through the
kind's colour table, enlarged with np.repeat by (zoom x spacing) pixels per voxel, its lower-left
corner at the screen point of the volume's voxel (0, 0, 0); the native is drawn over the template
at the native slice nearest the template slice's millimetre position, or not at all when that
position lies outside the native.

The smooth canvases draw each enlarged image as the two-pass bilinear scaler does: rows first, then
columns, output pixel u at source position u / factor (the first output pixel on the first source
pixel, the last source pixel held beyond), each pass np.interp of every byte rounded half up; the
bottom image row is source row 0.

Writes display/temp_native/tests/data/TempNativeGoldens.inc.
"""
import pathlib

import numpy as np

OUT = pathlib.Path(__file__).resolve().parent.parent / "display/temp_native/tests/data/TempNativeGoldens.inc"
rng = np.random.default_rng(20261229)


def volume(shape):
    grey = rng.integers(0, 4096, size=shape, dtype=np.uint16)
    marks = rng.integers(0, 5, size=shape, dtype=np.uint16)
    return (grey | (marks << 12)).astype(np.uint16)


TEMPLATE = dict(words=volume((6, 5, 4)), space=(1.0, 1.0, 1.0), origin=(-3.0, -2.5, -2.0),
                show=(0, 4000), brightness=0, contrast=1.0)
NATIVE = dict(words=volume((10, 8, 6)), space=(0.5, 0.5, 0.5), origin=(-2.0, -1.5, -1.0),
              show=(100, 2100), brightness=50, contrast=1.5)
ZOOM = 4.0
WIDTH, HEIGHT = 48, 40
ORIGIN = (24, 20)
BACKGROUND = 0x010203


def levels(vol):
    lo, hi = vol["show"]
    window = float(hi - lo) if hi != lo else 1.0
    scale = vol["contrast"] / (window / 256)
    offset = float(vol["brightness"] - lo) * scale
    g = (vol["words"] & 0x0FFF).astype(np.float64)
    x = g * scale + offset
    idx = np.where(x > 0, np.where(x >= 255, 255, np.trunc(np.where(x > 0, x, 0))), 0)
    return idx.astype(np.int64)


def colour(idx, kind):
    # Second ramp set: the template grey, the native red (0xRRGGBB).
    if kind == 0:
        return (idx << 16) | (idx << 8) | idx
    return idx << 16


def axes(vol, plane):
    sx, sy, sz = vol["space"]
    ox, oy, oz = vol["origin"]
    if plane == 10:
        return (0, 1, 2), (sx, sy, sz), (ox, oy, oz)
    if plane == 11:
        return (2, 1, 0), (sz, sy, sx), (oz, oy, ox)
    return (0, 2, 1), (sx, sz, sy), (ox, oz, oy)


def plane_image(vol, plane, kind, slice_):
    """Rows top-down, columns left to right, as 0xRRGGBB."""
    order, _, _ = axes(vol, plane)
    idx = levels(vol)
    # Move (horizontal, vertical, depth) to the front and take the slice.
    img = np.transpose(idx, order)[:, :, slice_]  # [h, v]
    img = img.T[::-1, :]  # rows = vertical axis, top row = highest coordinate
    return colour(img, kind)


def enlarge(channel, factor, axis):
    n = channel.shape[axis]
    at = np.arange(n * factor) / factor
    line = lambda v: np.clip(np.floor(np.interp(at, np.arange(n), v) + 0.5), 0, 255)
    return np.apply_along_axis(line, axis, channel)


def bilinear(img, rh, rv):
    """img rows top-down, 0xRRGGBB; enlarged rh x rv with rows bottom-up as the scaler sees them."""
    up = img[::-1, :]
    out = np.zeros((up.shape[0] * rv, up.shape[1] * rh), dtype=np.int64)
    for shift in (16, 8, 0):
        channel = ((up >> shift) & 0xFF).astype(np.float64)
        channel = enlarge(enlarge(channel, rh, 1), rv, 0)
        out |= channel.astype(np.int64) << shift
    return out[::-1, :]


def draw(canvas, vol, plane, kind, slice_, smooth=False):
    _, (sh, sv, _), (oh, ov, _) = axes(vol, plane)
    img = plane_image(vol, plane, kind, slice_)
    rh, rv = ZOOM * sh, ZOOM * sv
    assert rh == int(rh) and rv == int(rv)
    if smooth:
        big = bilinear(img, int(rh), int(rv))
    else:
        big = np.repeat(np.repeat(img, int(rv), axis=0), int(rh), axis=1)
    x0 = int(ORIGIN[0] + oh * ZOOM)
    y0 = int(ORIGIN[1] - ov * ZOOM)
    top = y0 - big.shape[0]
    for r in range(big.shape[0]):
        for c in range(big.shape[1]):
            y, x = top + r, x0 + c
            if 0 <= x < WIDTH and 0 <= y < HEIGHT:
                canvas[y, x] = big[r, c]


def native_slice(plane, template_slice):
    _, (_, _, td), (_, _, to) = axes(TEMPLATE, plane)
    order, (_, _, nd), (_, _, no) = axes(NATIVE, plane)
    depth = NATIVE["words"].shape[order[2]]
    k = int(np.floor((template_slice * td + to - no) / nd + 0.5))
    return k if 0 <= k < depth else -1


def main():
    cases = []
    for plane, slices in ((10, (0, 2, 3)), (11, (1, 3)), (12, (2, 4))):
        for ts in slices:
            ns = native_slice(plane, ts)
            canvases = []
            for smooth in (False, True):
                canvas = np.full((HEIGHT, WIDTH), BACKGROUND, dtype=np.int64)
                draw(canvas, TEMPLATE, plane, 0, ts, smooth)
                if ns >= 0:
                    draw(canvas, NATIVE, plane, 1, ns, smooth)
                canvases.append(canvas)
            cases.append((plane, ts, ns, canvases[0], canvases[1]))

    lines = ["// Written by scripts/make_temp_native_goldens.py; do not edit.", ""]

    def vol_lines(name, vol):
        w = vol["words"]
        flat = ", ".join(str(int(v)) for v in w.reshape(-1))
        lines.append(f"constexpr int k{name}Dim[3] = {{{w.shape[0]}, {w.shape[1]}, {w.shape[2]}}};")
        lines.append(f"constexpr double k{name}Space[3] = {{{', '.join(repr(s) for s in vol['space'])}}};")
        lines.append(f"constexpr double k{name}Origin[3] = {{{', '.join(repr(s) for s in vol['origin'])}}};")
        lines.append(f"constexpr long long k{name}Show[2] = {{{vol['show'][0]}, {vol['show'][1]}}};")
        lines.append(f"constexpr long long k{name}Brightness = {vol['brightness']};")
        lines.append(f"constexpr double k{name}Contrast = {vol['contrast']!r};")
        lines.append(f"constexpr unsigned short k{name}Words[] = {{{flat}}};")

    vol_lines("Template", TEMPLATE)
    vol_lines("Native", NATIVE)
    lines.append(f"constexpr double kZoom = {ZOOM!r};")
    lines.append(f"constexpr int kWidth = {WIDTH}, kHeight = {HEIGHT};")
    lines.append(f"constexpr int kOriginX = {ORIGIN[0]}, kOriginY = {ORIGIN[1]};")
    lines.append(f"constexpr unsigned kBackground = 0x{BACKGROUND:06X};")
    for i, (_, _, _, canvas, smooth) in enumerate(cases):
        flat = ", ".join(f"0x{int(v):06X}" for v in canvas.reshape(-1))
        lines.append(f"constexpr unsigned kCanvas{i}[] = {{{flat}}};")
        flat = ", ".join(f"0x{int(v):06X}" for v in smooth.reshape(-1))
        lines.append(f"constexpr unsigned kSmoothCanvas{i}[] = {{{flat}}};")
    lines.append("struct DrawCase {")
    lines.append("  int plane, templateSlice, nativeSlice;  // nativeSlice -1: the native is not drawn")
    lines.append("  const unsigned* canvas;  // 0xRRGGBB, rows top-down")
    lines.append("  const unsigned* smoothCanvas;  // the same through the bilinear scaler")
    lines.append("};")
    body = ", ".join(f"{{{p}, {t}, {n}, kCanvas{i}, kSmoothCanvas{i}}}" for i, (p, t, n, _, _) in enumerate(cases))
    lines.append(f"constexpr DrawCase kDrawCases[] = {{{body}}};")
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
