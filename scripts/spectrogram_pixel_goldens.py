#!/usr/bin/python3
"""Pixels of a small spectrogram surface seen from above through an orthographic camera.

The surface is the polarity drawing of a 6 x 5 spectrum (time scale 1, frequency scale 1):
vertex (t, f) lies at x = t - T/2, z = f - F/2, and strip f is the triangle strip
(t, f), (t, f + 1), (t + 1, f), ... so each cell splits along its (t, f + 1) - (t + 1, f)
diagonal. The camera maps x / 4 and z / 3 to the normalised device axes of a 64 x 48 target.
For pixel centres well inside a triangle the colour is the barycentric mix of its three vertex
colours; pixels well outside the surface keep the background. Writes the grid's table indexes
and signs, and per pixel the three vertices with their weights (or none for background), as a
C++ include.
"""
import os
import numpy as np

T, F = 6, 5
W, H = 64, 48
SX, SY = 4.0, 3.0
MARGIN = 0.08

t_idx = np.arange(T)[:, None]
f_idx = np.arange(F)[None, :]
index = (37 * t_idx + 53 * f_idx + 11) % 256
sign = np.where((t_idx + 2 * f_idx) % 3 == 0, -1, 1)

rows = []
for row in range(H):
    for col in range(W):
        ndc_x = (col + 0.5) / W * 2 - 1
        ndc_y = 1 - (row + 0.5) / H * 2
        x, z = ndc_x * SX, ndc_y * SY
        gt, gf = x + T // 2, z + F // 2  # grid coordinates
        # The polarity drawing fills strips 0 .. F-2 with time indexes 0 .. T-2, whose pairs
        # reach t + 1: the surface covers t in 0 .. T-2 and f in 0 .. F-1.
        t_max, f_max = T - 2, F - 1
        inside = 0 <= gt <= t_max and 0 <= gf <= f_max
        near_border = (abs(gt) < MARGIN or abs(gt - t_max) < MARGIN or abs(gf) < MARGIN or
                       abs(gf - f_max) < MARGIN)
        if near_border:
            continue
        if not inside:
            if (gt < -MARGIN or gt > t_max + MARGIN or gf < -MARGIN or gf > f_max + MARGIN) and (col + row) % 5 == 0:
                rows.append((col, row, None))
            continue
        k, f = int(np.floor(gt)), int(np.floor(gf))
        u, w = gt - k, gf - f
        if min(u, w, 1 - u, 1 - w) < MARGIN or abs(u + w - 1) < MARGIN:
            continue
        if (col + 3 * row) % 4:
            continue
        if u + w < 1:
            verts = [((k, f), 1 - u - w), ((k + 1, f), u), ((k, f + 1), w)]
        else:
            verts = [((k + 1, f + 1), u + w - 1), ((k, f + 1), 1 - u), ((k + 1, f), 1 - w)]
        rows.append((col, row, verts))

out = os.path.join(os.path.dirname(__file__), '..', 'render3d', 'meg_spectrum_show_3d_d3d', 'tests', 'data',
                   'SpectrogramPixels.inc')
with open(out, 'w') as fh:
    fh.write('// Written by scripts/spectrogram_pixel_goldens.py; do not edit.\n')
    fh.write('// The grid: table index and sign of each value, time-major.\n')
    fh.write(f'constexpr int kGoldenT = {T}, kGoldenF = {F}, kGoldenW = {W}, kGoldenH = {H};\n')
    fh.write(f'constexpr float kGoldenSX = {SX}f, kGoldenSY = {SY}f;\n')
    fh.write('constexpr int kGoldenIndex[] = {' + ', '.join(str(int(v)) for v in index.ravel()) + '};\n')
    fh.write('constexpr int kGoldenSign[] = {' + ', '.join(str(int(v)) for v in sign.ravel()) + '};\n')
    fh.write('// Pixel (column, row from the top); three vertices (t, f, weight), t = -1 for background.\n')
    fh.write('struct GoldenPixel { int col, row; int t[3], f[3]; double w[3]; };\n')
    fh.write('constexpr GoldenPixel kGoldenPixels[] = {\n')
    for col, row, verts in rows:
        if verts is None:
            fh.write(f'    {{{col}, {row}, {{-1, -1, -1}}, {{0, 0, 0}}, {{0, 0, 0}}}},\n')
        else:
            ts = ', '.join(str(v[0][0]) for v in verts)
            fs = ', '.join(str(v[0][1]) for v in verts)
            ws = ', '.join(repr(float(v[1])) for v in verts)
            fh.write(f'    {{{col}, {row}, {{{ts}}}, {{{fs}}}, {{{ws}}}}},\n')
    fh.write('};\n')
print(len(rows), 'pixels')
