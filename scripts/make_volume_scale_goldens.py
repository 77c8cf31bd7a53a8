#!/usr/bin/python3
"""Reference results of the volume processor's axis doubling and halving, cubic resampling and
the two DICOM grey mappings, computed with NumPy.

Run with the system Python (/usr/bin/python3 scripts/make_volume_scale_goldens.py); it rewrites
anatomy/analysis_data_process/tests/data/VolumeScaleGoldens.inc, which the processor tests
include, so that the tests need no Python.

Volumes are random marked 16-bit words (seed 36): grey 0 ... 4095 in the low 12 bits, mark code
0 ... 4 in the high 4 bits; voxel (x, y, z) at (x * ny + y) * nz + z (C order of a (nx, ny, nz)
array).
- Doubling an axis of n: new[2m] = old[m]; new[2m + 1] has the mark of old[m] and the grey
  floor((g[m] + g[m + 1]) / 2), with g[n] = g[n - 1] (the edge repeated).
- Halving: new[m] has the mark of old[2m] and the grey floor((g[2m] + g[2m + 1]) / 2); an odd
  last voxel is dropped.
- Cubic resampling to the smallest spacing s0: n' = trunc(n s / s0 + 2), margin
  m = (n' s0 - n s) / 2; new index i takes old index trunc((i s0 - m) / s) when
  m <= i s0 <= n s + m and that index is inside the volume, else the voxel is 0. Words are
  copied whole, marks included.
- Window (DICOM linear VOI rule onto 0 ... 255): x <= c - 0.5 - (w - 1) / 2 gives 0,
  x > c - 0.5 + (w - 1) / 2 gives 255, otherwise ((x - (c - 0.5)) / (w - 1) + 0.5) * 255.
- Modality rescale: x * slope + intercept, kept within 0 ... 255.
The grey mappings are written as exact doubles; the tests accept the nearest integer level.
  pydicom's own apply_voi_lut (linear window onto an 8-bit output) and apply_modality_lut (kept
  within 0 ... 255) of the same values are written beside them; the tests accept them within 1.
- Sobel magnitude of a stack of 6 slices of 6 x 6 random words below 4096 (axes slice, row,
  column): kernel k per axis = 0.1 x (-1, 0, 1) across the axis x (1, 2, 1) along the other two,
  g_k = scipy.ndimage.correlate(stack, k); inner voxels trunc(sqrt(sum g_k^2) + 0.5), the border 0.
"""

import os

import numpy as np
from scipy import ndimage

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'anatomy', 'analysis_data_process', 'tests',
                   'data', 'VolumeScaleGoldens.inc')

rng = np.random.default_rng(36)


def marked_volume(shape):
    grey = rng.integers(0, 4096, size=shape, dtype=np.uint16)
    mark = rng.choice(np.array([0, 0, 0, 1, 2, 3, 4], dtype=np.uint16), size=shape)
    return (mark << 12) | grey


def double_axis(v, axis):
    w = np.moveaxis(v, axis, 0).astype(np.int64)
    n = w.shape[0]
    grey, mark = w & 0x0FFF, w & 0xF000
    upper = grey[np.minimum(np.arange(n) + 1, n - 1)]
    out = np.empty((2 * n,) + w.shape[1:], dtype=np.int64)
    out[0::2] = w
    out[1::2] = mark | ((grey + upper) // 2)
    return np.moveaxis(out, 0, axis).astype(np.uint16)


def half_axis(v, axis):
    w = np.moveaxis(v, axis, 0).astype(np.int64)
    n = w.shape[0] // 2
    first, second = w[0:2 * n:2], w[1:2 * n:2]
    out = (first & 0xF000) | (((first & 0x0FFF) + (second & 0x0FFF)) // 2)
    return np.moveaxis(out, 0, axis).astype(np.uint16)


def resample_index(n, s, s0):
    nn = int(np.trunc(n * s / s0 + 2.0))
    m = (nn * s0 - n * s) / 2
    end = n * s + m
    pos = np.arange(nn) * s0
    src = np.trunc((pos - m) / s).astype(np.int64)
    ok = (pos >= m) & (pos <= end) & (src >= 0) & (src < n)
    return np.where(ok, src, -1)


def resample(v, spacing):
    s0 = min(spacing)
    maps = [resample_index(n, s, s0) for n, s in zip(v.shape, spacing)]
    padded = np.concatenate([v.reshape(-1), np.zeros(1, dtype=np.uint16)])
    ix, iy, iz = np.meshgrid(*maps, indexing='ij')
    flat = (ix * v.shape[1] + iy) * v.shape[2] + iz
    flat = np.where((ix < 0) | (iy < 0) | (iz < 0), v.size, flat)
    return padded[flat]


def voi(x, c, w):
    x = x.astype(np.float64)
    w = max(w, 1.0)
    low, high = c - 0.5 - (w - 1) / 2, c - 0.5 + (w - 1) / 2
    mid = ((x - (c - 0.5)) / (w - 1) + 0.5) * 255 if w > 1 else np.zeros_like(x)
    return np.where(x <= low, 0.0, np.where(x > high, 255.0, mid))


def modality(x, slope, intercept):
    return np.clip(x.astype(np.float64) * slope + intercept, 0.0, 255.0)


def pydicom_voi(x, c, w):
    from pydicom.dataset import Dataset
    from pydicom.pixel_data_handlers.util import apply_voi_lut
    ds = Dataset()
    ds.BitsStored, ds.PixelRepresentation, ds.PhotometricInterpretation = 8, 0, 'MONOCHROME2'
    ds.WindowCenter, ds.WindowWidth = c, w
    return apply_voi_lut(x.astype(np.float64), ds)


def pydicom_modality(x, slope, intercept):
    from pydicom.dataset import Dataset
    from pydicom.pixel_data_handlers.util import apply_modality_lut
    ds = Dataset()
    ds.RescaleSlope, ds.RescaleIntercept = slope, intercept
    return np.clip(apply_modality_lut(x.astype(np.float64), ds), 0.0, 255.0)


def sobel(stack):
    d, w = np.array([-1.0, 0.0, 1.0]), np.array([1.0, 2.0, 1.0])
    kernels = [0.1 * np.einsum('i,j,k->ijk', d, w, w), 0.1 * np.einsum('i,j,k->ijk', w, d, w),
               0.1 * np.einsum('i,j,k->ijk', w, w, d)]
    g = [ndimage.correlate(stack.astype(np.float64), k, mode='constant') for k in kernels]
    mag = np.trunc(np.sqrt(g[0] ** 2 + g[1] ** 2 + g[2] ** 2) + 0.5)
    out = np.zeros(stack.shape, dtype=np.uint16)
    out[1:-1, 1:-1, 1:-1] = mag[1:-1, 1:-1, 1:-1]
    return out


def words(name, a):
    body = ', '.join(str(int(t)) for t in a.reshape(-1))
    return f'static const WORD {name}[] = {{{body}}};\n'


def doubles(name, a):
    body = ', '.join(repr(float(t)) for t in a.reshape(-1))
    return f'static const double {name}[] = {{{body}}};\n'


def main():
    a = marked_volume((5, 4, 3))
    b = marked_volume((4, 3, 5))
    spacing = (1.0, 1.5, 2.3)
    res = resample(b, spacing)
    values = np.arange(-60, 301, 7, dtype=np.int64)
    windows = [(40.0, 80.0), (100.5, 1.0), (2047.0, 4096.0), (-10.0, 33.3)]
    rescales = [(2.0, 0.0), (0.5, -10.0), (-1.0, 200.0), (0.0, 7.0)]
    with open(OUT, 'w', encoding='utf-8') as f:
        f.write('// Written by scripts/make_volume_scale_goldens.py; do not edit.\n')
        f.write(f'static const INT64 kDimsA[3] = {{{a.shape[0]}, {a.shape[1]}, {a.shape[2]}}};\n')
        f.write(words('kVolumeA', a))
        for axis, name in enumerate('XYZ'):
            f.write(words(f'kDouble{name}', double_axis(a, axis)))
            f.write(words(f'kHalf{name}', half_axis(a, axis)))
        f.write(f'static const INT64 kDimsB[3] = {{{b.shape[0]}, {b.shape[1]}, {b.shape[2]}}};\n')
        f.write(f'static const double kSpacingB[3] = {{{spacing[0]!r}, {spacing[1]!r}, {spacing[2]!r}}};\n')
        f.write(words('kVolumeB', b))
        f.write(f'static const INT64 kDimsResampled[3] = {{{res.shape[0]}, {res.shape[1]}, {res.shape[2]}}};\n')
        f.write(words('kResampledB', res))
        f.write(f'static const int kGreyValues[] = {{{", ".join(str(int(t)) for t in values)}}};\n')
        f.write('static const double kWindows[][2] = {' + ', '.join(f'{{{c!r}, {w!r}}}' for c, w in windows) + '};\n')
        f.write(doubles('kWindowed', np.stack([voi(values, c, w) for c, w in windows])))
        f.write('static const double kRescales[][2] = {' +
                ', '.join(f'{{{s!r}, {i!r}}}' for s, i in rescales) + '};\n')
        stack = rng.integers(0, 4096, size=(6, 6, 6), dtype=np.uint16)
        f.write(words('kSobelIn', stack))
        f.write(words('kSobelOut', sobel(stack)))
        f.write(doubles('kRescaled', np.stack([modality(values, s, i) for s, i in rescales])))
        f.write(doubles('kWindowedPydicom', np.stack([pydicom_voi(values, c, w) for c, w in windows])))
        f.write(doubles('kRescaledPydicom', np.stack([pydicom_modality(values, s, i) for s, i in rescales])))


if __name__ == '__main__':
    main()
