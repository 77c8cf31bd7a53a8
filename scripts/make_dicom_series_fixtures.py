#!/usr/bin/python3
"""Reference values and small DICOM series for the DICOM series import's tests.

Writes into readers/dicom/tests/data/series/:
- corrections_goldens.inc: gantry-tilt shears and equidistant resamplings computed with NumPy
  (whole-array interpolation, independent of the C++ loops);
- phantom_<plane>/: a 12 x 10 x 8 phantom with L, A and H markers (distinct values at known
  patient places) written by pydicom as axial, coronal and sagittal 2D stacks and as a 3D
  acquisition, with markers.json giving each marker's patient place and value;
- grouping/: two shuffled series, a duplicate and files without instance numbers.
Run with the system python3 (numpy, pydicom).
"""
import json
import math
import os
import random
import shutil

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'readers', 'dicom', 'tests', 'data', 'series')


def c_array(values, per_line=16):
    values = [str(int(v)) for v in values]
    lines = [', '.join(values[i:i + per_line]) for i in range(0, len(values), per_line)]
    return '{' + ',\n     '.join(lines) + '}'


def round_half_away(x):
    return np.sign(x) * np.floor(np.abs(x) + 0.5)


def shear(img, row_spacing, slice_spacing, tilt, manufacturer, positions=None):
    nz, ny, nx = img.shape
    t = math.tan(tilt / 57.29577951308232) / row_spacing
    if manufacturer in (1, 3) or (manufacturer not in (1, 2, 3) and tilt < 0):
        t = -t
    v = abs(positions[-1]) if positions is not None else abs((nz - 1) * slice_spacing)
    w = int(math.ceil(abs(v * t)))
    out = np.full((nz, ny + w, nx), img.min(), dtype=np.int16)
    for z in range(nz):
        p = positions[z] if positions is not None else z * slice_spacing
        h = ((p - v) if t < 0 else p) * t
        src = np.arange(ny + w) - h
        ok = (src >= 0) & (src < ny)
        k = np.nonzero(ok)[0]
        r = np.floor(src[ok]).astype(int)
        frac = src[ok] - r
        hi = np.minimum(r + 1, ny - 1)
        out[z, k, :] = round_half_away(img[z, hi, :] * frac[:, None] + img[z, r, :] * (1 - frac[:, None]))
    return out


def equidistant(img, positions):
    nz = img.shape[0]
    pos = np.asarray(positions, dtype=np.float64)
    d = np.diff(pos)
    step = d[0]
    for x in d[1:]:
        if 0 < x < step:
            step = x
    last = pos[-1]
    n = int(math.ceil((last - (last - pos[-2]) * 0.5) / step))
    if n > 2 * nz:
        n = 2 * nz
        step = last / (n - 1)
    out = np.zeros((n,) + img.shape[1:], dtype=np.int16)
    for i in range(n):
        u = i * step
        j = int(np.searchsorted(pos, u, side='left'))
        j = min(j, nz - 1)
        hi, lo = pos[j], pos[j - 1] if j > 0 else pos[0]
        if hi == lo or u > hi:
            out[i] = img[j]
        else:
            f = (u - lo) / (hi - lo)
            out[i] = round_half_away(img[max(j - 1, 0)] * (1 - f) + img[j] * f)
    return out, n, float(np.float32(step))


def corrections_goldens():
    rng = np.random.default_rng(47113)
    lines = ['// Made by scripts/make_dicom_series_fixtures.py; do not edit.', '#include <cstdint>', '']
    lines.append('struct TiltGolden { const char* name; int nx, ny, nz; float rowSpacing, sliceSpacing, tilt;'
                 ' int manufacturer; bool usePositions; const float* positions; const int16_t* input;'
                 ' int outY; const int16_t* output; };')
    tilt_cases = [('GE 15 degrees', 4, 6, 5, 0.8, 2.5, 15.0, 2, None),
                  ('Siemens 15 degrees', 3, 5, 4, 1.0, 3.0, 15.0, 1, None),
                  ('other -12 degrees with positions', 3, 4, 4, 0.7, 0.0, -12.0, 0, [0.0, 2.0, 5.0, 6.5])]
    entries = []
    for i, (name, nx, ny, nz, rs, ss, tilt, m, pos) in enumerate(tilt_cases):
        img = rng.integers(-1200, 2400, size=(nz, ny, nx)).astype(np.int16)
        out = shear(img.astype(np.float64), rs, ss, tilt, m, pos).astype(np.int16)
        p = pos if pos is not None else [0.0] * nz
        lines.append(f'static const float kTiltPos{i}[] = {{{", ".join(f"{x}f" for x in p)}}};')
        lines.append(f'static const int16_t kTiltIn{i}[] = {c_array(img.ravel())};')
        lines.append(f'static const int16_t kTiltOut{i}[] = {c_array(out.ravel())};')
        entries.append(f'  {{"{name}", {nx}, {ny}, {nz}, {rs}f, {ss}f, {tilt}f, {m}, {"true" if pos else "false"},'
                       f' kTiltPos{i}, kTiltIn{i}, {out.shape[1]}, kTiltOut{i}}},')
    lines.append('static const TiltGolden kTiltGoldens[] = {')
    lines += entries
    lines.append('};')
    lines.append('')
    lines.append('struct EquidistantGolden { const char* name; int nx, ny, nz; const float* positions;'
                 ' const int16_t* input; int outZ; float step; const int16_t* output; };')
    eq_cases = [('0 3 6 12 22', [0.0, 3.0, 6.0, 12.0, 22.0]), ('0 10 20 25', [0.0, 10.0, 20.0, 25.0]),
                ('many more slices than twice', [0.0, 0.5, 40.0])]
    entries = []
    for i, (name, pos) in enumerate(eq_cases):
        nx, ny, nz = 3, 2, len(pos)
        img = rng.integers(-3000, 3000, size=(nz, ny, nx)).astype(np.int16)
        out, n, step = equidistant(img.astype(np.float64), pos)
        lines.append(f'static const float kEqPos{i}[] = {{{", ".join(f"{x}f" for x in pos)}}};')
        lines.append(f'static const int16_t kEqIn{i}[] = {c_array(img.ravel())};')
        lines.append(f'static const int16_t kEqOut{i}[] = {c_array(out.ravel())};')
        entries.append(f'  {{"{name}", {nx}, {ny}, {nz}, kEqPos{i}, kEqIn{i}, {n}, {step!r}f, kEqOut{i}}},')
    lines.append('static const EquidistantGolden kEquidistantGoldens[] = {')
    lines += entries
    lines.append('};')
    with open(os.path.join(OUT, 'corrections_goldens.inc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def phantom():
    """Volume frame grid (x toward left, y toward superior, z toward posterior), 12 x 10 x 8 voxels
    of 2 mm; background values vary smoothly, three markers stand out."""
    nx, ny, nz = 12, 10, 8
    vol = np.zeros((nx, ny, nz), dtype=np.int16)
    for x in range(nx):
        for y in range(ny):
            for z in range(nz):
                vol[x, y, z] = 100 + 3 * x + 5 * y + 7 * z
    markers = {'L': ((10, 4, 3), 3000), 'A': ((5, 4, 0), 2500), 'H': ((5, 9, 3), 2000)}
    for _, (p, value) in markers.items():
        vol[p] = value
    return vol, markers


def write_stack(folder, plane, vol, markers, three_d=False):
    import pydicom
    from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian, generate_uid
    os.makedirs(folder, exist_ok=True)
    spacing = 2.0
    nx, ny, nz = vol.shape
    # Patient (LPS) place of volume voxel (x, y, z): x toward left, y toward superior (S = -... ),
    # z toward posterior.  LPS = (x, z, y) * spacing.
    def lps(x, y, z):
        return np.array([x * spacing, z * spacing, y * spacing])
    # Each plane stacks slices along one volume axis; rows and columns cosines in LPS.
    if plane == 'axial':     # slices along y (superior), rows along z (posterior), columns x (left)
        row, col = np.array([1.0, 0, 0]), np.array([0, 1.0, 0])
        slices = range(ny)
        def image(s):
            return vol[:, s, :].T  # [row index = z][column index = x]
        def origin(s):
            return lps(0, s, 0)
    elif plane == 'coronal':  # slices along z, image rows go down (inferior), columns toward left
        row, col = np.array([1.0, 0, 0]), np.array([0, 0, -1.0])
        slices = range(nz)
        def image(s):
            return vol[:, ::-1, s].T
        def origin(s):
            return lps(0, ny - 1, s)
    else:                    # sagittal: slices along x, columns toward posterior, rows down
        row, col = np.array([0, 1.0, 0]), np.array([0, 0, -1.0])
        slices = range(nx)
        def image(s):
            return vol[s, ::-1, :]
        def origin(s):
            return lps(s, ny - 1, 0)
    series_uid = generate_uid()
    order = list(slices)
    for i, s in enumerate(order):
        img = np.ascontiguousarray(image(s)).astype(np.int16)
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.4'
        meta.MediaStorageSOPInstanceUID = generate_uid()
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = FileDataset(None, {}, file_meta=meta, preamble=b'\0' * 128)
        ds.SOPClassUID = meta.MediaStorageSOPClassUID
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.Modality = 'MR'
        ds.Manufacturer = 'Phantom'
        ds.PatientName = 'Phantom'
        ds.PatientID = 'P1'
        ds.StudyInstanceUID = '1.2.3.4'
        ds.SeriesInstanceUID = series_uid
        ds.SeriesNumber = 3
        ds.InstanceNumber = i + 1
        ds.StudyDate = '20240101'
        ds.StudyTime = '101010'
        ds.ImageType = ['ORIGINAL', 'PRIMARY']
        ds.MRAcquisitionType = '3D' if three_d else '2D'
        ds.ImageOrientationPatient = [float(v) for v in list(row) + list(col)]
        ds.ImagePositionPatient = [float(v) for v in origin(s)]
        ds.PixelSpacing = [spacing, spacing]
        ds.SliceThickness = spacing
        ds.SpacingBetweenSlices = spacing
        ds.Rows, ds.Columns = img.shape
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = 'MONOCHROME2'
        ds.BitsAllocated = 16
        ds.BitsStored = 16
        ds.HighBit = 15
        ds.PixelRepresentation = 1
        ds.PixelData = img.tobytes()
        ds.is_little_endian = True
        ds.is_implicit_VR = False
        ds.save_as(os.path.join(folder, f'IM{i:04d}'), write_like_original=False)
    vmin, vmax = int(vol.min()), int(vol.max())
    info = {'dims': list(vol.shape), 'spacing': spacing, 'min': vmin, 'max': vmax,
            'markers': {k: {'voxel': list(p), 'value': v,
                            'grey': int((v - vmin) * 4094 // (vmax - vmin))} for k, (p, v) in markers.items()}}
    with open(os.path.join(folder, 'markers.json'), 'w') as f:
        json.dump(info, f, indent=1)


def main():
    os.makedirs(OUT, exist_ok=True)
    corrections_goldens()
    try:
        import pydicom  # noqa: F401
    except ImportError:
        print('pydicom missing: only the corrections goldens were written')
        return
    vol, markers = phantom()
    for plane in ('axial', 'coronal', 'sagittal'):
        folder = os.path.join(OUT, f'phantom_{plane}')
        shutil.rmtree(folder, ignore_errors=True)
        write_stack(folder, plane, vol, markers)
    folder = os.path.join(OUT, 'phantom_3d')
    shutil.rmtree(folder, ignore_errors=True)
    write_stack(folder, 'axial', vol, markers, three_d=True)
    # Two series whose files alternate after a shuffle, a duplicate and no instance numbers.
    import pydicom
    folder = os.path.join(OUT, 'grouping')
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    a = os.path.join(OUT, 'phantom_axial')
    c = os.path.join(OUT, 'phantom_coronal')
    names = []
    for src, tag in ((a, 'a'), (c, 'c')):
        for name in sorted(n for n in os.listdir(src) if n.startswith('IM')):
            ds = pydicom.dcmread(os.path.join(src, name))
            if tag == 'c':
                del ds.InstanceNumber
            names.append((f'{tag}{name}', ds))
    random.Random(12).shuffle(names)
    for i, (name, ds) in enumerate(names):
        ds.save_as(os.path.join(folder, f'F{i:03d}'))
    shutil.copy(os.path.join(folder, 'F000'), os.path.join(folder, 'F000copy'))
    print('written to', os.path.normpath(OUT))


if __name__ == '__main__':
    main()
