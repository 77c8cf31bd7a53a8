#!/usr/bin/python3
"""Reference values for a spectral-magnitude CxC pair slot that mixes linear pairs with products.

Operator codes 0 and 7 give a voxel's picked sensor pairs differences and sums beside products. The
scan solves the differences and sums linearly for the source moment (lead fields A -/+ B) and the
products, which are quadratic in the moment (l_a' Q l_b), for the symmetric source covariance Q.
This script computes, with NumPy from the operator table and these formulas, what the pipeline's
row steps give for such a slot, and writes
source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/data/mixed_slot_goldens.json.

Inputs: the lead fields and noise-free two-source recording of scripts/make_spectrum_mag_cxc_goldens.py
(smagcxc.json / .f64, made there with MNE), read here from those files; the spectra are MNE's
tfr_array_morlet (complex, 3 cycles, zero mean) of samples 10..189 at 18, 20 and 22 Hz, each part
scaled to the single-window wavelet analyser's default kernel (make_spectrum_mag_cxc_goldens.micro_tfr).

For voxels 21 (a source) and 5, codes 0 and 7 and the data types real (0) and magnitude (2), at rows
82, 90 and 98 of the window (the analyser's rows are those whose whole kernel lies in the window,
80 to 99), summed over the three frequencies:
- the voxel's lead field (sensors x 3) divided by its root mean square;
- the 5 strongest sensors (root mean square of their lead field, ties to the earlier), strongest
  first, and the 25 pairs (i, k) of them with the kind of the table by k < i, k = i, k > i
  (code 0: difference, sum, product; code 7: sum, sum, product);
- measured values: a difference or sum of the two sensors' spectra (real and imaginary parts), a
  product as Re(A) Re(B) (real type) or Re(A conj(B)) (magnitude type);
- the moment: numpy.linalg.lstsq (rcond 1e-10) of the linear pairs' real parts (and, for
  magnitudes, imaginary parts) on A -/+ B; the covariance: lstsq of the products on the columns
  A_p B_p and (A_p B_q + A_q B_p) / sqrt(2) (p < q), so that the minimum-norm solution is the one
  of least Frobenius norm;
- compared per pair: the linear value (its magnitude for the magnitude type) and the product,
  measured against computed; measures: Pearson correlation, goodness of fit
  100 (1 - |y - h|^2 / |y|^2), measured power |y|^2, computed power |h|^2, source power
  |m_re|^2 + |m_im|^2 + trace Q, fits counted (1 a frequency); the moment values: m_re then m_im.
- the row's image values of a CxC scan ('measures'): the amplitude matcher's measure set 0 of the
  same measured and computed pair values over all pairs, summed over the frequencies. With
  x measured, y computed, n pairs, dx, dy mean-removed and ux, uy those at unit length:
  A = (Sxy - Dc) / n^2, c3 = pos(r^3), D = (Lu - Dn) / n^2, G = 100 (1 - Dn / Hy); the six values
  root(A) c3, pos(t), root(A), root(D) c3, pos(D), pos(G), t the Student value of r.

The amplitude (beam-pick) row ('amplitude'), for the same voxels, types and rows, with the 20 sensors
of the strongest lead field (as above) and the matcher's key-sensor switch off:
- per frequency, the moment: lstsq of the picked sensors' real (and imaginary) spectra on their lead
  fields; its field at every sensor (L m_re, and for magnitudes |L m_re + i L m_im|);
- the beam: the 20 sensors of the largest absolute field, in slot order (the first 20 sensors fill
  the slots, each further one is carried through them, taking a slot of smaller magnitude and
  carrying the one it displaced on); measured values their spectra (real part, or magnitude);
- pair type 0 of the measured and computed beam values: measure set 0 of the K^2 "All Sub2D" values
  (2 x(i) on the diagonal, x(i) - x(j) off it) gives the first three measures, that of the K^2
  "Add_sub2D" values (x(i) - x(j) for i < j, x(i) + x(j) else) the last three; summed over the
  frequencies.
The amplitude row with the matcher's key-sensor switch on ('amplitude_keys'): the same, the beam
taking the 10 key sensors of largest absolute field (slot order as above) in place of all 20.

The accumulated images ('accumulation') of accumulation scans over samples 50..144 in segments of
25 (50-74, 75-99, 100-124, 125-144), with wavelets at 40, 42 and 44 Hz of 3 cycles, of the amplitude
row above (real and magnitude types) and of two CxC rows of magnitudes (sub-modes 2 and 7), for
voxels 21 (a source) and 5, over every pair (i outer) of the 8 strongest
sensors: products (Re(A) Re(B), or Re(A conj(B)) for magnitudes) and windowed covariances (the
sample covariance, divisor W - 1, of the real parts over the W = 3 rows from the row, plus that of
the imaginary parts for magnitudes), each solved for the source covariance as the mixed slot's
products are and scored by the measures of measured against computed pair values. A covariance row
is scored only when its window lies in its segment, so the last two rows of a segment are not. The
kernels (half-length 35 samples) of every segment's rows lie inside the 200-sample recording, so
row k of a segment is the coefficient of the whole recording at sample start + k, taken here from
micro_tfr of the whole recording; nothing of the scan's own rows is used. Slice k of a voxel's
record folds row k of every segment that scored it (3 segments reach slices 20..24, 4 the others):
the best of each measure (raw: the largest, starting from the record's 0; absolute: the signed
value of largest magnitude, starting from 0) and the sum of the measures (absolute: of their
magnitudes) divided by the segments that scored the slice's row. Measure set 0 (never negative) and set 1
without removing negatives (r, t, sroot(Cxy / n^2), sroot(Sxy / n^2), sroot((Cxy - Dc) / n^2),
sroot((Sxy - Dr) / n^2), with Dr = |x - y|^2), which gives negative rows, so that the best's start
at 0 shows.

Run with the system Python that has MNE and NumPy (from any folder: the paths follow the script's):

    /usr/bin/python3 scripts/make_spectrum_mag_cxc_mixed_goldens.py

It is deterministic (no random numbers) and rewrites only mixed_slot_goldens.json.
"""

import json
import os
import re
import sys

import mne
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_spectrum_mag_cxc_goldens import micro_tfr  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process_spectrum_mag_cxc', 'tests', 'data')
SFREQ, BEGIN, END, N_CYCLES = 600.0, 10, 189, 3.0
FREQS = np.array([18.0, 20.0, 22.0])
K = 5
VOXELS = (21, 5)
CODES = (0, 7)
TYPES = (0, 2)
ROWS = (82, 90, 98)
DIF, SUM, PRO = 0, 1, 2
TABLE = {0: (DIF, SUM, PRO), 7: (SUM, SUM, PRO)}
AMP_SENSORS = 20
AMP_KEYS = 10
ACC_FREQS = np.array([40.0, 42.0, 44.0])
ACC_BEGIN, ACC_END, ACC_D = 50, 144, 25
ACC_VOXELS = (21, 5)
ACC_TYPES = {'amplitude': (0, 2), 'products': (2,), 'covariances': (2,)}
ACC_SLOT_SENSORS, ACC_W = 8, 3
mne.set_log_level('ERROR')


def fixture():
    with open(os.path.join(DATA, 'smagcxc.json')) as f:
        meta = json.load(f)
    values = np.fromfile(os.path.join(DATA, 'smagcxc.f64'), dtype='<f8')

    def array(key):
        a = meta['arrays'][key]
        n = int(np.prod(a['shape']))
        return values[a['offset']:a['offset'] + n].reshape(a['shape'])

    return array('leadfields'), array('data')


def pairs_of(code, order):
    out = []
    for i in range(len(order)):
        for k in range(len(order)):
            where = 0 if k < i else (1 if k == i else 2)
            out.append((order[i], order[k], TABLE[code][where]))
    return out


def measure_set0(x, y):
    """The amplitude matcher's six measures of set 0 of measured x against computed y."""
    n = float(len(x))
    dx, dy = x - x.mean(), y - y.mean()
    vx, vy = np.sum(dx ** 2), np.sum(dy ** 2)
    r = np.sum(dx * dy) / (np.sqrt(vx) * np.sqrt(vy)) if vx != 0 and vy != 0 else 0.0
    t = student_t(r, n)
    ux = dx / np.sqrt(vx) if vx > 0 else dx
    uy = dy / np.sqrt(vy) if vy > 0 else dy
    dc = np.sum((dx - dy) ** 2)
    dn = np.sum((ux - uy) ** 2)
    a = (np.sum(x * y) - dc) / n ** 2
    c3 = max(r ** 3, 0.0)
    d = (np.sum(ux * uy) - dn) / n ** 2
    hy = np.sum(uy ** 2)
    g = (1.0 - dn / hy) * 100.0 if hy > 0 else 0.0
    root = lambda z: np.sqrt(z) if z > 0 else 0.0  # noqa: E731
    return np.array([root(a) * c3, max(t, 0.0), root(a), root(d) * c3, max(d, 0.0), max(g, 0.0)])


def sroot(z):
    return np.sqrt(z) if z > 0 else (-np.sqrt(-z) if z < 0 else 0.0)


def student_t(r, n):
    """The Student value of r over n values, 1 - r^2 kept from falling below the double epsilon."""
    return r * np.sqrt((n - 2.0) / max(1.0 - r * r, np.finfo(float).eps)) if n > 2 else 0.0


def measure_set1(x, y):
    """The amplitude matcher's six measures of set 1, negatives kept, of measured x against computed y."""
    n = float(len(x))
    dx, dy = x - x.mean(), y - y.mean()
    vx, vy = np.sum(dx ** 2), np.sum(dy ** 2)
    r = np.sum(dx * dy) / (np.sqrt(vx) * np.sqrt(vy)) if vx != 0 and vy != 0 else 0.0
    cxy, sxy = np.sum(dx * dy), np.sum(x * y)
    dc, dr = np.sum((dx - dy) ** 2), np.sum((x - y) ** 2)
    n2 = n * n
    return np.array([r, student_t(r, n), sroot(cxy / n2), sroot(sxy / n2), sroot((cxy - dc) / n2),
                     sroot((sxy - dr) / n2)])


MEASURE_SETS = {0: measure_set0, 1: measure_set1}


def beam_slots(field, k):
    """The k sensors of largest absolute field in slot order."""
    slots = list(range(k))
    for j in range(k, len(field)):
        carried = j
        for s in range(k):
            if abs(field[slots[s]]) < abs(field[carried]):
                slots[s], carried = carried, slots[s]
    return slots


def pair_values(kind, x):
    """'Add_sub2D' (3) or 'All Sub2D' (5) values of x, i outer, j inner."""
    n = len(x)
    if kind == 3:
        return np.array([x[i] - x[j] if i < j else x[i] + x[j] for i in range(n) for j in range(n)])
    return np.array([2.0 * x[i] if i == j else x[i] - x[j] for i in range(n) for j in range(n)])


def amplitude_row(L, Z, picks, dtype, row, beam_size=None, measure=None):
    """The beam match's six measures of one row summed over the frequencies (of Z's second axis);
    the beam holds beam_size sensors (all the picks by default)."""
    measure = measure or measure_set0
    measures = np.zeros(6)
    for f in range(Z.shape[1]):
        z = Z[:, f, row]
        mr = np.linalg.lstsq(L[picks], z[picks].real, rcond=1e-10)[0]
        mi = np.linalg.lstsq(L[picks], z[picks].imag, rcond=1e-10)[0]
        if dtype == 0:
            field, measured = L @ mr, z.real
        else:
            field, measured = np.hypot(L @ mr, L @ mi), np.abs(z)
        beam = beam_slots(field, beam_size or len(picks))
        y, h = measured[beam], field[beam]
        first = measure(pair_values(5, y), pair_values(5, h))
        last = measure(pair_values(3, y), pair_values(3, h))
        measures += np.concatenate([first[:3], last[3:]])
    return measures


def row_values(L, Z, pairs, dtype, row):
    """The measures and moment values of one row summed over the frequencies (18 values)."""
    acc = np.zeros(18)
    measures = np.zeros(6)
    lin = [p for p in pairs if p[2] != PRO]
    quad = [p for p in pairs if p[2] == PRO]
    sign = {DIF: -1.0, SUM: 1.0}
    D = np.array([L[a] + sign[kd] * L[b] for a, b, kd in lin])
    cols = []
    for p in range(3):
        for q in range(p, 3):
            if p == q:
                cols.append([L[a, p] * L[b, p] for a, b, _ in quad])
            else:
                cols.append([(L[a, p] * L[b, q] + L[a, q] * L[b, p]) / np.sqrt(2) for a, b, _ in quad])
    Dq = np.array(cols).T
    for f in range(len(FREQS)):
        z = Z[:, f, row]
        yr = np.array([z[a].real + sign[kd] * z[b].real for a, b, kd in lin])
        yi = np.array([z[a].imag + sign[kd] * z[b].imag for a, b, kd in lin])
        if dtype == 0:
            yq = np.array([z[a].real * z[b].real for a, b, _ in quad])
        else:
            yq = np.array([(z[a] * np.conj(z[b])).real for a, b, _ in quad])
        mr = np.linalg.lstsq(D, yr, rcond=1e-10)[0]
        mi = np.linalg.lstsq(D, yi, rcond=1e-10)[0] if dtype != 0 else np.zeros(3)
        x = np.linalg.lstsq(Dq, yq, rcond=1e-10)[0]
        Q = np.zeros((3, 3))
        i = 0
        for p in range(3):
            for q in range(p, 3):
                Q[p, q] = Q[q, p] = x[i] if p == q else x[i] / np.sqrt(2)
                i += 1
        hr, hi, hq = D @ mr, D @ mi, Dq @ x
        y, h = [], []
        li = qi = 0
        for a, b, kd in pairs:
            if kd == PRO:
                y.append(yq[qi])
                h.append(hq[qi])
                qi += 1
            else:
                if dtype == 0:
                    y.append(yr[li])
                    h.append(hr[li])
                else:
                    y.append(np.hypot(yr[li], yi[li]))
                    h.append(np.hypot(hr[li], hi[li]))
                li += 1
        y, h = np.array(y), np.array(h)
        measures += measure_set0(y, h)
        acc[0] += np.corrcoef(y, h)[0, 1]
        acc[1] += 100.0 * (1.0 - np.sum((y - h) ** 2) / np.sum(y ** 2))
        acc[2] += np.sum(y ** 2)
        acc[3] += np.sum(h ** 2)
        acc[4] += np.sum(mr ** 2) + np.sum(mi ** 2) + np.trace(Q)
        acc[5] += 1.0
        acc[12:15] += mr
        acc[15:18] += mi
    return acc, measures


def fold(rows, slices, absolute):
    """Best and mean per slice of a voxel's segment rows: rows[s][k] the measures of row k of
    segment s; the best starts from 0, the sums are divided by the segments that reach the slice."""
    best, mean = np.zeros((slices, 6)), np.zeros((slices, 6))
    for k in range(slices):
        reached = [seg[k] for seg in rows if k < len(seg)]
        for x in reached:
            better = np.abs(x) > np.abs(best[k]) if absolute else x > best[k]
            best[k] = np.where(better, x, best[k])
            mean[k] += np.abs(x) if absolute else x
        mean[k] /= max(len(reached), 1)
    return best, mean


def quadratic_row(L, Z, order, dtype, t, windowed, measure, W):
    """The CxC row of a slot whose pairs are all quadratic (every pair of the strongest sensors, i
    outer): per frequency the measured pair values, products Re(A) Re(B) (real type) or Re(A conj(B))
    (magnitude type), or with windowed the covariances (numpy.cov, divisor W - 1) of the W rows from
    t of the real parts (plus those of the imaginary parts for magnitudes); the source covariance
    solved as in row_values; the measures of measured against computed pair values, summed over the
    frequencies."""
    pairs = [(a, b) for a in order for b in order]
    cols = []
    for p in range(3):
        for q in range(p, 3):
            if p == q:
                cols.append([L[a, p] * L[b, p] for a, b in pairs])
            else:
                cols.append([(L[a, p] * L[b, q] + L[a, q] * L[b, p]) / np.sqrt(2) for a, b in pairs])
    Dq = np.array(cols).T
    measures = np.zeros(6)
    for f in range(Z.shape[1]):
        if windowed:
            seg = Z[:, f, t:t + W]
            cov = lambda u, w: np.cov(u, w)[0, 1]  # noqa: E731
            y = np.array([cov(seg[a].real, seg[b].real) + (cov(seg[a].imag, seg[b].imag) if dtype != 0 else 0.0)
                          for a, b in pairs])
        else:
            z = Z[:, f, t]
            y = np.array([z[a].real * z[b].real if dtype == 0 else (z[a] * np.conj(z[b])).real for a, b in pairs])
        x = np.linalg.lstsq(Dq, y, rcond=1e-10)[0]
        measures += measure(y, Dq @ x)
    return measures


def accumulation(lfs, data):
    """The accumulated images of accumulation scans: per scan (amplitude, products, windowed
    covariances), measure set, data type and voxel, the raw and absolute best and mean of every
    slice. A covariance row is scored when its window of rows lies in its segment (row k of a
    segment of n rows when k + W <= n); a slice's divisor counts the segments that scored its row."""
    Z = micro_tfr(data, SFREQ, ACC_FREQS, N_CYCLES)
    starts = list(range(ACC_BEGIN, ACC_END + 1, ACC_D))
    segments = [list(range(b, min(b + ACC_D - 1, ACC_END) + 1)) for b in starts]
    out = []
    for scan in ('amplitude', 'products', 'covariances'):
        for measure_set, measure in MEASURE_SETS.items():
            for dtype in ACC_TYPES[scan]:
                for v in ACC_VOXELS:
                    L = lfs[v] / np.sqrt(np.mean(lfs[v] ** 2))
                    strength = np.sqrt(np.mean(L ** 2, axis=1))
                    ranked = sorted(range(len(strength)), key=lambda j: (-strength[j], j))
                    if scan == 'amplitude':
                        scored = [seg for seg in segments]
                        row = lambda t: amplitude_row(L, Z, ranked[:AMP_SENSORS], dtype, t,  # noqa: E731
                                                      measure=measure)
                    else:
                        windowed = scan == 'covariances'
                        scored = [seg[:len(seg) - ACC_W + 1] if windowed else seg for seg in segments]
                        row = lambda t: quadratic_row(L, Z, ranked[:ACC_SLOT_SENSORS], dtype, t,  # noqa: E731
                                                      windowed, measure, ACC_W)
                    rows = [[row(t) for t in seg] for seg in scored]
                    case = {'scan': scan, 'measure_set': measure_set, 'type': dtype, 'voxel': v,
                            'hits': [sum(1 for seg in scored if k < len(seg)) for k in range(ACC_D)]}
                    for name, absolute in (('raw', False), ('absolute', True)):
                        best, mean = fold(rows, ACC_D, absolute)
                        case[name] = {'best': best.tolist(), 'mean': mean.tolist()}
                    out.append(case)
    return {'freqs': ACC_FREQS.tolist(), 'cycles': N_CYCLES, 'begin': ACC_BEGIN, 'end': ACC_END, 'points': ACC_D,
            'amplitude_sensors': AMP_SENSORS, 'slot_sensors': ACC_SLOT_SENSORS, 'cov_window': ACC_W,
            'sub_modes': {'products': 2, 'covariances': 7}, 'cases': out}


def main():
    lfs, data = fixture()
    window = data[:, BEGIN:END + 1]
    Z = micro_tfr(window, SFREQ, FREQS, N_CYCLES)
    cases, amplitude, amplitude_keys = [], [], []
    for v in VOXELS:
        L = lfs[v] / np.sqrt(np.mean(lfs[v] ** 2))
        strength = np.sqrt(np.mean(L ** 2, axis=1))
        order = sorted(range(len(strength)), key=lambda j: (-strength[j], j))[:K]
        for code in CODES:
            pairs = pairs_of(code, order)
            for dtype in TYPES:
                rows = []
                for r in ROWS:
                    values, measures = row_values(L, Z, pairs, dtype, r)
                    rows.append({'row': r, 'values': values.tolist(), 'measures': measures.tolist()})
                cases.append({'voxel': v, 'code': code, 'type': dtype, 'pairs': [list(map(int, p)) for p in pairs],
                              'rows': rows})
        amp_picks = sorted(range(len(strength)), key=lambda j: (-strength[j], j))[:AMP_SENSORS]
        for dtype in TYPES:
            amplitude.append({'voxel': v, 'type': dtype, 'picks': [int(j) for j in amp_picks],
                              'rows': [{'row': r, 'measures': amplitude_row(L, Z, amp_picks, dtype, r).tolist()}
                                       for r in ROWS]})
        for dtype in TYPES:
            amplitude_keys.append({'voxel': v, 'type': dtype, 'picks': [int(j) for j in amp_picks],
                                   'rows': [{'row': r, 'measures': amplitude_row(L, Z, amp_picks, dtype, r,
                                                                                 beam_size=AMP_KEYS).tolist()}
                                            for r in ROWS]})
    doc = {'writer': 'scripts/make_spectrum_mag_cxc_mixed_goldens.py', 'mne': mne.__version__,
           'numpy': np.__version__, 'picks': K, 'cases': cases,
           'amplitude_sensors': AMP_SENSORS, 'amplitude': amplitude,
           'amplitude_keys_count': AMP_KEYS, 'amplitude_keys': amplitude_keys,
           'accumulation': accumulation(lfs, data)}
    out = os.path.join(DATA, 'mixed_slot_goldens.json')
    with open(out, 'w') as f:
        # Lists of numbers stand on one line each, so that the file stays short and its diffs readable.
        text = json.dumps(doc, indent=1)
        text = re.sub(r'\[\s+([-+0-9.eE]+(?:,\s+[-+0-9.eE]+)*)\s+\]',
                      lambda m: '[' + ', '.join(m.group(1).split(',\n')).replace(' ', '').replace(',', ', ') + ']', text)
        f.write(text)
        f.write('\n')
    print(out)


if __name__ == '__main__':
    main()
