#!/usr/bin/python3
"""Reference colours and measurement texts of a volume source image, computed with NumPy.

Run with the system Python that has NumPy (/usr/bin/python3
scripts/make_volume_image_colour_goldens.py); it rewrites
source/volume_source_image/tests/data/VolumeImageColourGoldens.inc, which the display tests
include, so that the tests need no Python.

Written:
- the six colour look-up tables of the image's colour map, from their rules (k the entry, red,
  green, blue the channels, packed as 0x00BBGGRR);
- a random image of 2 slices of 5 x 4 x 3 voxels with 3 values each (uniform in -2 .. 2,
  rounded to 1e-3), steps 2, 3, 4 mm and origin (-5, -6, -7), shown at slice 1;
- the colour of every voxel of slice 1 in each scheme 0 to 4 (one shown value) and with two
  and three shown values, as whole-array NumPy forms of the voxel colour rules;
- region statistics (minimum, mean, maximum, root mean square by np.min, np.mean, np.max and
  sqrt(mean(v^2))) over boxes given in millimetres, their indices taken with each axis's own
  step, and over the whole slice, with and without the display thresholds, formatted as the
  measurement texts with Python's %-formatting (C's printf conversions);
- the text export of slice 1 with the threshold flag set.
"""

import json
import os

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'source', 'volume_source_image', 'tests',
                   'data', 'VolumeImageColourGoldens.inc')

NX, NY, NZ, P, SLICES = 5, 4, 3, 3, 2
STEP = (2.0, 3.0, 4.0)
ORIGIN = (-5.0, -6.0, -7.0)
NAME = 'img A'
CUT_POS = [0.5, 0.4, 0.3]
CUT_NEG = [-0.5, -0.4, -0.3]
COMP_MAX = [2.0, 1.8, 1.6]
COMP_MIN = [-2.0, -1.9, -1.7]
SHOW_HIGH = [1.5, 1.4, 1.3]
SHOW_LOW = [-1.5, -1.4, -1.3]
RATIO = [1.0, 0.8, 1.2]
COLOR_ONE, COLOR_SUP, COLOR_ACT = 0x00FF00, 0xFF0000, 0x0000FF


def pack(r, g, b):
    r, g, b = (np.clip(np.asarray(c, dtype=np.int64), 0, 255) for c in (r, g, b))
    return (r | (g << 8) | (b << 16)).astype(np.uint32)


def tables():
    k = np.arange(256)
    z = np.zeros(256, dtype=np.int64)
    m2p = pack(k, z, z)
    m2m = pack(z, z, k)
    m3p = np.where(k <= 190, pack(k + 65, z, z), pack(np.full(256, 255), k - 60, z))
    m3m = np.where(k <= 190, pack(z, z, k + 65), pack(z, k - 60, np.full(256, 255)))
    i = np.arange(768) + 65
    z7 = np.zeros(768, dtype=np.int64)
    f7 = np.full(768, 255)
    m4p = np.select([i <= 256, i <= 512], [pack(np.minimum(i, 255), z7, z7), pack(f7, np.minimum(i - 255, 255), z7)],
                    pack(f7, f7, np.minimum(i - 512, 255)))
    m4m = np.select([i <= 256, i <= 512], [pack(z7, z7, np.minimum(i, 255)), pack(z7, np.minimum(i - 255, 255), f7)],
                    pack(f7, np.minimum(i - 512, 255), f7))
    return {'M2p': m2p, 'M2m': m2m, 'M3p': m3p, 'M3m': m3m, 'M4p': m4p, 'M4m': m4m}


def trunc32(v):
    v = np.asarray(v, dtype=np.float64)
    ok = np.isfinite(v) & (v < 2147483648.0) & (v > -2147483649.0)
    return np.where(ok, np.trunc(np.where(ok, v, 0.0)), 0.0).astype(np.int64)


def one_value(x, mode, t):
    cp, cn, mx, mn, hi, lo = CUT_POS[0], CUT_NEG[0], COMP_MAX[0], COMP_MIN[0], SHOW_HIGH[0], SHOW_LOW[0]
    if mode == 0:
        return np.full(x.shape, COLOR_ONE, dtype=np.uint32)
    if mode == 1:
        return np.where(x > cp, COLOR_ACT, np.where(x < cn, COLOR_SUP, 0)).astype(np.uint32)
    top = 767 if mode == 4 else 255
    act, sup = {2: (t['M2p'], t['M2m']), 3: (t['M3p'], t['M3m']), 4: (t['M4p'], t['M4m'])}[mode]
    ka = np.clip(trunc32(top / (mx - cp) * (x - cp)), 0, top)
    ks = np.clip(trunc32((x - cn) * (top / (mn - cn))), 0, top)
    if mode != 2:
        ka = np.where(x >= hi, top, ka)
        ks = np.where(x <= lo, top, ks)
    return np.where(x > cp, act[ka], np.where(x < cn, sup[ks], 0)).astype(np.uint32)


def channel(v, c):
    act = COMP_MAX[c] - CUT_POS[c]
    sup = COMP_MIN[c] - CUT_NEG[c]
    fa = 255 / act if act != 0 else 0.0
    fs = 255 / abs(sup) if sup != 0 else 0.0
    i = np.where(v > CUT_POS[c], trunc32(np.abs(v - CUT_POS[c]) * fa),
                 np.where(v < CUT_NEG[c], trunc32(np.abs(CUT_NEG[c] - v) * fs), 0))
    return np.clip(trunc32(i * RATIO[c]), 0, 255)


def multi_value(vals, count):
    ch = [channel(vals[..., c], c) for c in range(count)]
    while len(ch) < 3:
        ch.append(np.zeros_like(ch[0]))
    total = ch[0] + ch[1] + ch[2]
    return np.where(total > 1, ch[0] + 256 * ch[1] + 65536 * ch[2], 0).astype(np.uint32)


def clamp_index(mm, origin, step, dim):
    q = (mm - origin) / step
    if q >= dim:
        return dim - 1
    if q <= -1.0:
        return 0
    return min(max(int(q), 0), dim - 1)


def stats_line(v):
    return (float(np.min(v)), float(np.mean(v)), float(np.max(v)), float(np.sqrt(np.mean(v * v))))


def region_texts(slice_, bounds):
    lo = [clamp_index(bounds[2 * a], ORIGIN[a], STEP[a], (NX, NY, NZ)[a]) for a in range(3)]
    hi = [clamp_index(bounds[2 * a + 1], ORIGIN[a], STEP[a], (NX, NY, NZ)[a]) for a in range(3)]
    box = slice_[lo[0]:hi[0] + 1, lo[1]:hi[1] + 1, lo[2]:hi[2] + 1, :].reshape(-1, P)
    idx = (float(lo[0]), float(hi[0]), float(lo[1]), float(hi[1]), float(lo[2]), float(hi[2]))
    head = 'Region of Interes (X-X, Y-Y,Z-Z):%f %f %f %f %f %f ,  Number of parameters:%d \n'
    if box.shape[0] == 0:
        plain = 'No Selection \n'
    else:
        plain = head % (idx + (P,)) + "Each parameter's ID, Minimum-Mean-Maximum_RMR \n"
        for p in range(P):
            plain += '%d %f %f %f %f   \n' % ((p,) + stats_line(box[:, p]))
        plain += ' *' + NAME + ' \n'
    v = box[:, 0]
    v = v[(v > CUT_POS[0]) | (v < CUT_NEG[0])]
    if v.size == 0:
        thresh = 'No data point in the region and above the threshold \n'
    else:
        thresh = head % (idx + (0,))
        thresh += 'Current View threshold (> %f, < %f) \n' % (CUT_POS[0], CUT_NEG[0])
        thresh += 'Current View Minimum-Mean-Maximum_RMR \n'
        thresh += ' %f %f %f %f   \n' % stats_line(v)
        thresh += ' *' + NAME + ' \n'
    return plain, thresh


def all_texts(slice_):
    flat = slice_.reshape(-1, P)
    head = '%s  W:%d H:%d D%d %f %f %f  %d \n' % (NAME, NX, NY, NZ, NX * STEP[0], NY * STEP[1], NZ * STEP[2], P)
    plain = head + 'VxlID  min mean max rms \n'
    for p in range(P):
        plain += '%d %f %f %f %f   \n' % ((p,) + stats_line(flat[:, p]))
    plain += ' \n'
    v = flat[:, 0]
    v = v[(v > CUT_POS[0]) | (v < CUT_NEG[0])]
    thresh = head + 'Current view:%d Threshold (>%f <%f \n' % (0, CUT_POS[0], CUT_NEG[0])
    thresh += 'min mean max rms \n' + '%f %f %f %f   \n' % stats_line(v) + ' \n'
    return plain, thresh


def export_text(slice_, a, s):
    out = ''
    for ix in range(NX):
        for iy in range(NY):
            for iz in range(NZ):
                vals = ''.join('%f ' % v for v in slice_[ix, iy, iz] if v >= a or v <= s)
                if vals:
                    out += '%d %d %d   %f %f %f  ' % (ix, iy, iz, ix * STEP[0] + ORIGIN[0], iy * STEP[1] + ORIGIN[1],
                                                     iz * STEP[2] + ORIGIN[2]) + vals + '\n'
    return out


def c_array(name, ctype, values, per_line=8):
    vals = list(values)
    body = []
    for i in range(0, len(vals), per_line):
        body.append('    ' + ', '.join(vals[i:i + per_line]) + ',')
    return 'inline const %s %s[%d] = {\n%s\n};\n' % (ctype, name, len(vals), '\n'.join(body))


def main():
    rng = np.random.default_rng(20260413)
    samples = np.round(rng.uniform(-2.0, 2.0, size=(SLICES, NX, NY, NZ, P)), 3)
    t = tables()
    cur = samples[1]
    out = ['// Written by scripts/make_volume_image_colour_goldens.py; do not edit.\n',
           'namespace colourgold {\n']
    for key, arr in t.items():
        out.append(c_array('k' + key, 'unsigned int', ('0x%06X' % int(v) for v in arr)))
    out.append('constexpr int kNx = %d, kNy = %d, kNz = %d, kP = %d, kSlices = %d;\n' % (NX, NY, NZ, P, SLICES))
    out.append('constexpr double kStep[3] = {%r, %r, %r};\n' % STEP)
    out.append('constexpr double kOrigin[3] = {%r, %r, %r};\n' % ORIGIN)
    out.append('constexpr const char* kName = %s;\n' % json.dumps(NAME))
    for name, arr in (('kCutPos', CUT_POS), ('kCutNeg', CUT_NEG), ('kCompMax', COMP_MAX), ('kCompMin', COMP_MIN),
                      ('kShowHigh', SHOW_HIGH), ('kShowLow', SHOW_LOW), ('kRatio', RATIO)):
        out.append('constexpr double %s[3] = {%r, %r, %r};\n' % ((name,) + tuple(arr)))
    out.append('constexpr int kColorOne = 0x%06X, kColorSup = 0x%06X, kColorAct = 0x%06X;\n' %
               (COLOR_ONE, COLOR_SUP, COLOR_ACT))
    out.append(c_array('kSamples', 'double', (repr(float(v)) for v in samples.ravel())))
    cases = []
    for mode in range(5):
        cases.append((mode, 0, one_value(cur[..., 0], mode, t)))
    cases.append((3, 1, multi_value(cur, 2)))
    cases.append((3, 2, multi_value(cur, 3)))
    out.append('struct SchemeCase {\n  int colorMode;\n  int viewMode;\n  unsigned int colours[%d];\n};\n' %
               (NX * NY * NZ))
    out.append('inline const SchemeCase kSchemes[] = {\n')
    for mode, view, col in cases:
        out.append('    {%d, %d, {%s}},\n' % (mode, view, ', '.join('0x%06X' % int(v) for v in col.ravel())))
    out.append('};\n')
    regions = [(-5.0, 3.0, -6.0, 3.0, -7.0, 1.0), (-4.0, -4.0, -3.5, -3.5, 0.0, 0.0), (-100.0, 100.0, -1.0, 4.0,
               -100.0, -6.0), (5.0, -5.0, -6.0, 6.0, -7.0, 5.0), (-5.0, 5.0, 6.0, -6.0, -7.0, 5.0)]
    out.append('struct RegionCase {\n  double bounds[6];\n  const char* text;\n  const char* thresholdText;\n};\n')
    out.append('inline const RegionCase kRegions[] = {\n')
    for b in regions:
        plain, thresh = region_texts(cur, b)
        out.append('    {{%s}, %s, %s},\n' % (', '.join(repr(v) for v in b), json.dumps(plain), json.dumps(thresh)))
    out.append('};\n')
    plain, thresh = all_texts(cur)
    out.append('inline const char* kAllText = %s;\n' % json.dumps(plain))
    out.append('inline const char* kAllThresholdText = %s;\n' % json.dumps(thresh))
    out.append('inline const char* kExportText = %s;\n' % json.dumps(export_text(cur, 1.0, -1.0)))
    out.append('}  // namespace colourgold\n')
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        f.write(''.join(out))


if __name__ == '__main__':
    main()
