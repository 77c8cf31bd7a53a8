#!/usr/bin/python3
"""Expected masks of the sensor, sphere and SEEG probe overlays of the slice renderer.

Run with the system Python that has MNE (/usr/bin/python3 scripts/slice_overlay_goldens.py); it
rewrites display/slice_renderer/tests/data/OverlayGoldens.inc, which the tests include.

The scene is defined here from the overlays' descriptions, independently of the renderer:
a volume of 110^3 voxels of 2 mm with its left-posterior-bottom corner at CORNER, zoom 2
(one pixel per mm) and the pixel origins ORIGIN per plane. A head point (x, y, z) in mm goes
to the coronal pixel (trunc(x / 2 * 2 + ox), trunc(oy - y / 2 * 2)), sagittal (z, y) and
axial (x, z) likewise; its slice index is trunc((fixed - corner) / 2) and it is drawn within
one slice of the current one.

1. MEG sensors of the real CTF recording ../shared/testdata/ctf/somMDYO-18av.ds as MNE-Python
   reads them: the first coil of every measuring gradiometer (bad ones too), put into the CTF
   head frame by MNE's device-to-head and CTF-head transforms, then into this system's frame
   (x toward the patient's left, y up, z back: the point (y, z, -x) of the CTF head frame
   (x toward the nose, y left, z up), in mm). Each
   sensor within one slice is an outline circle of radius 4 (the dataset's default 2D sensor
   size). The current slice of each plane is the one with most sensors near it.
2. A sphere's cut with the current slice: the ellipse over its box.
3. A SEEG probe's piece inside the slab of the current slice (from slice - 1 to slice + 1).
A mask is the set of pixels the ideal outline passes through; the tests compare the drawn
pixels with it both ways within 1 pixel.
"""
import os

import mne
import numpy as np

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
OUT = os.path.join(ROOT, 'display', 'slice_renderer', 'tests', 'data', 'OverlayGoldens.inc')
DATASET = os.path.join(ROOT, '..', '..', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')
if not os.path.isdir(DATASET):
    DATASET = os.path.join('/work', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')

W, H = 300, 300
DIM = 110
SPACING = 2.0
ZOOM = 2.0
CORNER = np.array([-110.0, -60.0, -110.0])
# Pixel origins (left, top) of the axial, coronal and sagittal planes.
ORIGIN = {12: (150, 170), 10: (150, 220), 11: (150, 220)}
AXES = {10: (0, 1, 2), 11: (2, 1, 0), 12: (0, 2, 1)}  # column, row, fixed
SENSOR_RADIUS = 4


def project(plane, p):
    c, r, k = AXES[plane]
    ox, oy = ORIGIN[plane]
    return (int(np.trunc(p[c] / SPACING * ZOOM + ox)), int(np.trunc(oy - p[r] / SPACING * ZOOM)),
            int(np.trunc((p[k] - CORNER[k]) / SPACING)))


def circle_mask(mask, cx, cy, r):
    for a in np.linspace(0, 2 * np.pi, 720, endpoint=False):
        mark(mask, cx + r * np.cos(a), cy - r * np.sin(a))


def ellipse_mask(mask, left, top, right, bottom):
    # The ellipse inscribed in a device box: the right and bottom edges lie outside it.
    a, b = (right - left - 1) / 2, (bottom - top - 1) / 2
    cx, cy = left + a, top + b
    for t in np.linspace(0, 2 * np.pi, 2000, endpoint=False):
        mark(mask, cx + a * np.cos(t), cy - b * np.sin(t))


def segment_mask(mask, x0, y0, x1, y1):
    for t in np.linspace(0, 1, 2000):
        mark(mask, x0 + t * (x1 - x0), y0 + t * (y1 - y0))


def mark(mask, x, y):
    i, j = int(round(x)), int(round(y))
    if 0 <= i < W and 0 <= j < H:
        mask[j, i] = True


def ctf_sensors():
    raw = mne.io.read_raw_ctf(DATASET, verbose=False)
    info = raw.info
    t = info['dev_head_t']['trans']
    to_ctf = np.linalg.inv(info['ctf_head_t']['trans'])
    out = []
    for p in mne.pick_types(info, meg=True, ref_meg=False, exclude=[]):
        h = t[:3, :3] @ info['chs'][p]['loc'][:3] + t[:3, 3]
        c = (to_ctf[:3, :3] @ h + to_ctf[:3, 3]) * 1000.0
        out.append((info['chs'][p]['ch_name'].split('-')[0], np.array([c[1], c[2], -c[0]])))
    return out


def sensor_case(sensors, plane):
    k = AXES[plane][2]
    slices = [int(np.trunc((p[k] - CORNER[k]) / SPACING)) for _, p in sensors]
    best = max(range(DIM), key=lambda c: sum(abs(s - c) <= 1 for s in slices))
    mask = np.zeros((H, W), bool)
    drawn = 0
    for _, p in sensors:
        x, y, s = project(plane, p)
        if abs(s - best) <= 1:
            circle_mask(mask, x, y, SENSOR_RADIUS)
            drawn += 1
    return best, drawn, mask


# A sphere and its slices: (plane, slice).
SPHERE = (10.0, 40.0, -6.0, 50.0)
SPHERE_CASES = [(10, 67), (11, 45), (12, 40), (10, 40), (10, 85)]


def sphere_case(plane, c):
    col, row, k = AXES[plane]
    centre = np.array(SPHERE[:3])
    p = c * SPACING + CORNER[k]
    d = abs(p - centre[k])
    mask = np.zeros((H, W), bool)
    r = SPHERE[3]
    if r > d:
        rho = np.sqrt(r * r - d * d)
        ox, oy = ORIGIN[plane]
        f = ZOOM
        left = int(np.trunc((centre[col] - rho) / SPACING * f + ox))
        right = int(np.trunc((centre[col] + rho) / SPACING * f + ox))
        top = int(np.trunc(oy - (centre[row] + rho) / SPACING * f))
        bottom = int(np.trunc(oy - (centre[row] - rho) / SPACING * f))
        ellipse_mask(mask, left, top, right, bottom)
    return mask


# A probe (base, tip) in mm and its slices.
PROBE = (np.array([-30.0, 10.0, -40.0]), np.array([20.0, 60.0, 50.0]))
PROBE_CASES = [(10, 60), (11, 60), (12, 45), (10, 10)]


def probe_case(plane, c):
    k = AXES[plane][2]
    base, tip = PROBE
    lo, hi = (c - 1) * SPACING + CORNER[k], (c + 1) * SPACING + CORNER[k]
    mask = np.zeros((H, W), bool)
    t = tip[k] - base[k]
    l, h = max(lo, base[k]), min(hi, tip[k])
    if l <= h:
        a = base + (l - base[k]) / t * (tip - base)
        b = base + (h - base[k]) / t * (tip - base)
        x0, y0, _ = project(plane, a)
        x1, y1, _ = project(plane, b)
        segment_mask(mask, x0, y0, x1, y1)
    return mask


def pixels(mask):
    ys, xs = np.nonzero(mask)
    return ', '.join(str(int(y * W + x)) for y, x in zip(ys, xs)) or '-1'


def emit_cases(out, name, cases, make):
    rows = []
    for i, (plane, c) in enumerate(cases):
        mask = make(plane, c)
        out.append('inline constexpr int k%sMask%d[] = {%s};' % (name, i, pixels(mask)))
        rows.append('{%d, %d, 0, k%sMask%d, %d}' % (plane, c, name, i, mask.sum()))
    out.append('inline constexpr OverlayCase k%sCases[] = {%s};' % (name, ', '.join(rows)))


def main():
    sensors = ctf_sensors()
    out = ['// Made by scripts/slice_overlay_goldens.py from MNE-Python %s; do not edit.' % mne.__version__,
           'inline constexpr int kW = %d, kH = %d, kDim = %d;' % (W, H, DIM),
           'inline constexpr double kSpacing = %r, kZoom = %r;' % (SPACING, ZOOM),
           'inline constexpr double kCorner[3] = {%r, %r, %r};' % tuple(CORNER),
           '// Pixel origins (left, top) of the axial, coronal and sagittal planes.',
           'inline constexpr int kOrigin[3][2] = {{%d, %d}, {%d, %d}, {%d, %d}};'
           % (ORIGIN[12] + ORIGIN[10] + ORIGIN[11]),
           'inline constexpr int kSensorCount = %d;' % len(sensors),
           '// Sensor names and positions (system frame, mm) as MNE reads them.',
           'inline constexpr const char* kSensorNames[] = {%s};' % ', '.join('"%s"' % n for n, _ in sensors),
           'inline constexpr double kSensorPos[][3] = {%s};'
           % ', '.join('{%.6f, %.6f, %.6f}' % tuple(p) for _, p in sensors),
           'struct OverlayCase { int plane, slice, drawn; const int* pixels; int count; };']
    cases = []
    for i, plane in enumerate((10, 11, 12)):
        best, drawn, mask = sensor_case(sensors, plane)
        out.append('inline constexpr int kSensorMask%d[] = {%s};' % (i, pixels(mask)))
        cases.append('{%d, %d, %d, kSensorMask%d, %d}' % (plane, best, drawn, i, mask.sum()))
    out.append('inline constexpr OverlayCase kSensorCases[] = {%s};' % ', '.join(cases))
    out.append('inline constexpr double kSphere[4] = {%r, %r, %r, %r};' % SPHERE)
    emit_cases(out, 'Sphere', SPHERE_CASES, sphere_case)
    out.append('inline constexpr double kProbe[2][3] = {{%r, %r, %r}, {%r, %r, %r}};'
               % (tuple(PROBE[0]) + tuple(PROBE[1])))
    emit_cases(out, 'Probe', PROBE_CASES, probe_case)
    with open(OUT, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
