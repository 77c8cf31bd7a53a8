#!/usr/bin/python3
"""NumPy references of the channel-pair (CxC) source scans.

Run with the system Python that has NumPy (and MNE for the spectral part):

    /usr/bin/python3 scripts/make_cxc_scan_goldens.py

It reads the MNE sphere lead fields of the ctf75 test fixture (source/solver_core/fixture/data,
made by scripts/make_inverse_fixture.py: 72 CTF gradiometers, 40 sources, 3 components, rank 2)
and writes source/scan_pipelines/meg_basic_process_cxc/tests/data/cxc_scan_goldens.json:

operators: for the first 4 sensors of source 5, the kind and the combined vector of every ordered
  pair (a, b) under each operator code 0 to 9 (code 6 has none): difference A - B, sum A + B,
  product A * B component-wise, by the code's rule for b < a, b = a, b > a.
difference: a dipole at source 21 seen through code 3 (A - B) on the pairs of the 10 strongest
  sensors of every source (root-mean-square lead field); per source the minimum-norm moment
  (numpy.linalg.lstsq, rcond 1e-10) and the fit 1 - |d - c|^2 / |d|^2.
covariance: a rotating dipole at source 21 with a planted tangential covariance Q, seen through
  code 8 (products) on the same pair choice with 12 sensors: per source the minimum-norm source
  covariance solved linearly from L_a^T Q L_b (6 unknowns, off-diagonals scaled by sqrt 2 so the
  solution is Q's projection onto the tangential plane) and the fit.
coupled: two coupled sources (5 and 30, each with its own covariance and a cross-covariance)
  through code 8 on 12 sensors: per source the fit and the solved covariance.
spectral: the cross-spectral density of a source at 21 with a complex moment through code 8 on
  the 40 strongest pairs and the 5 largest per component: per source the fits of the real part
  (symmetric density), the imaginary part (antisymmetric density) and the magnitude.
spectral_beam: the computed-field pick of the spectral pair scan. Pair spectra of code 5 (A + B)
  of a source at 21 with a complex moment, 2 time x 3 frequency points scaled by (1 + t) and
  0.2, 1, 0.1, divided by their root mean square over all pairs, points and both parts; the
  trial's channel spectra hold the same source plus 0.3 of a second one at 5. Both are stored in
  channel units (a channel's value divided by its unit factor 1 + 0.4 sin c, so a pair's lead
  field is L_a / u_a + L_b / u_b and a channel spectrum is taken times u_c). Per source and
  value kind (0 real, 1 imaginary, 2 magnitude) at time point 1: the minimum-norm moment of the
  40 strongest pairs and the 5 largest per component (of the real parts, the imaginary parts, or
  both for the magnitude), its field at every sensor (|L m_re + i L m_im| for the magnitude),
  the 20 sensors of largest |field| per frequency, and the goodness of fit of their channel
  spectra (divided by the same root mean square) against that field, (1 - |d - c|^2 / |d|^2)
  100, and of the field against them, (1 - |d - c|^2 / |c|^2) 100, each at least 0: the largest
  and the mean over the frequencies.
"""

import json
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, '..', 'source', 'solver_core', 'fixture', 'data')
OUT = os.path.join(HERE, '..', 'source', 'scan_pipelines', 'meg_basic_process_cxc', 'tests', 'data')


def load_fixture(name):
    with open(os.path.join(FIXTURE, name + '.json')) as f:
        meta = json.load(f)
    values = np.fromfile(os.path.join(FIXTURE, name + '.f64'), dtype='<f8')
    out = {}
    for key, entry in meta['arrays'].items():
        n = int(np.prod(entry['shape']))
        out[key] = values[entry['offset']:entry['offset'] + n].reshape(entry['shape'])
    return out


def kind_of(code, a, b):
    where = 0 if b < a else (1 if b == a else 2)
    table = {0: (0, 1, 2), 1: (1, 0, 0), 2: (1, 1, 0), 3: (0, 0, 0), 4: (0, 1, 0), 5: (1, 1, 1),
             7: (1, 1, 2), 8: (2, 2, 2), 9: (2, 2, 2)}
    return table[code][where]


def combine(kind, A, B):
    return A - B if kind == 0 else (A + B if kind == 1 else A * B)


def strongest_sensors(lf, count):
    rms = np.sqrt((lf ** 2).mean(axis=1))
    return sorted(range(len(rms)), key=lambda j: (-rms[j], j))[:count]


def pair_list(lf, count, code):
    best = strongest_sensors(lf, count)
    return [(a, b, kind_of(code, a, b)) for a in best for b in best]


def quad_design(lf, pairs):
    r2 = np.sqrt(2.0)
    rows = []
    for a, b, _ in pairs:
        A, B = lf[a], lf[b]
        rows.append([A[0] * B[0], A[1] * B[1], A[2] * B[2], (A[0] * B[1] + A[1] * B[0]) / r2,
                     (A[0] * B[2] + A[2] * B[0]) / r2, (A[1] * B[2] + A[2] * B[1]) / r2])
    return np.array(rows)


def cov_from_params(p):
    r2 = np.sqrt(2.0)
    return [p[0], p[1], p[2], p[3] / r2, p[4] / r2, p[5] / r2]


def fit(d, c):
    return 1.0 - np.sum((d - c) ** 2) / np.sum(d ** 2)


def tangential(pos, centre, a, size):
    r = pos - centre
    t = np.cross(r, a)
    return size * t / np.linalg.norm(t)


def main():
    fx = load_fixture('ctf75')
    L = fx['leadfields']  # sources x sensors x 3, T/(A m)
    pos = fx['source_pos']  # m
    centre = np.array([0.0, 0.0, 0.04])
    V, S, _ = L.shape
    out = {'writer': 'scripts/make_cxc_scan_goldens.py', 'numpy': np.__version__}

    ops = {}
    lf = L[5][:4]
    for code in (0, 1, 2, 3, 4, 5, 7, 8, 9):
        recs = []
        for a in range(4):
            for b in range(4):
                k = kind_of(code, a, b)
                recs.append({'kind': k, 'lf': combine(k, lf[a], lf[b]).tolist()})
        ops[str(code)] = recs
    out['operators'] = ops

    # Difference operator: a dipole at source 21.
    src = 21
    m = tangential(pos[src], centre, np.array([1.0, 2.0, 3.0]), 1e-8)
    diff = {'source': src, 'moment': m.tolist(), 'sensors': 10, 'moments': [], 'fits': []}
    pairs_src = pair_list(L[src], 10, 3)
    d = np.array([(L[src][a] - L[src][b]) @ m for a, b, _ in pairs_src])
    for v in range(V):
        # The data are those of the source's own pairs; every voxel takes its own pairs' values
        # of the full pair matrix.
        pv = pair_list(L[v], 10, 3)
        dv = np.array([(L[src][a] - L[src][b]) @ m for a, b, _ in pv])
        G = np.array([L[v][a] - L[v][b] for a, b, _ in pv])
        mom = np.linalg.lstsq(G, dv, rcond=1e-10)[0]
        diff['moments'].append(mom.tolist())
        diff['fits'].append(fit(dv, G @ mom))
    del d
    out['difference'] = diff

    # Products of a rotating dipole at source 21: data L_a^T Q L_b.
    t1 = tangential(pos[src], centre, np.array([1.0, 2.0, 3.0]), 1e-8)
    t2 = tangential(pos[src], centre, np.array([-2.0, 1.0, 0.5]), 6e-9)
    Q = np.outer(t1, t1) + np.outer(t2, t2) + 0.3 * (np.outer(t1, t2) + np.outer(t2, t1))
    cov = {'source': src, 'Q': Q.ravel().tolist(), 'sensors': 12, 'fits': [], 'covariances': []}
    for v in range(V):
        pv = pair_list(L[v], 12, 8)
        dv = np.array([L[src][a] @ Q @ L[src][b] for a, b, _ in pv])
        D = quad_design(L[v], pv)
        p = np.linalg.lstsq(D, dv, rcond=1e-10)[0]
        cov['fits'].append(fit(dv, D @ p))
        cov['covariances'].append(cov_from_params(p))
    out['covariance'] = cov

    # Two coupled sources: x = L1 m1 + L2 m2 with a joint 6 x 6 covariance.
    s1, s2 = 5, 30
    u1 = tangential(pos[s1], centre, np.array([1.0, 0.0, 0.0]), 1e-8)
    u2 = tangential(pos[s2], centre, np.array([0.0, 1.0, 0.0]), 8e-9)
    J = np.concatenate([u1, u2])
    Sig = np.outer(J, J) * np.array([[1.0] * 3 + [0.6] * 3] * 3 + [[0.6] * 3 + [1.0] * 3] * 3)
    Sig[:3, :3] += 0.2 * np.outer(u1, u1)
    both = np.concatenate([L[s1], L[s2]], axis=1)  # sensors x 6
    C = both @ Sig @ both.T
    coupled = {'sources': [s1, s2], 'sigma': Sig.ravel().tolist(), 'sensors': 12, 'fits': [], 'covariances': []}
    for v in range(V):
        pv = pair_list(L[v], 12, 8)
        dv = np.array([C[a, b] for a, b, _ in pv])
        D = quad_design(L[v], pv)
        p = np.linalg.lstsq(D, dv, rcond=1e-10)[0]
        coupled['fits'].append(fit(dv, D @ p))
        coupled['covariances'].append(cov_from_params(p))
    out['coupled'] = coupled

    # Cross spectra (code 8) of a source at 21 with a complex moment q = mr + i mi: S_ab =
    # L_a^T q q^H L_b. Pairs: the 40 strongest of all S x S (strength: root mean square of the
    # component-wise product), then the 5 largest |component k| for k = 0, 1, 2. Real parts
    # solved for a symmetric, imaginary parts for an antisymmetric source density; the
    # magnitude compared with that of the computed complex values.
    mr = tangential(pos[src], centre, np.array([1.0, 2.0, 3.0]), 1e-8)
    mi = tangential(pos[src], centre, np.array([-2.0, 1.0, 0.5]), 6e-9)
    q = mr + 1j * mi
    CSD = np.einsum('aj,j,k,bk->ab', L[src], q, np.conj(q), L[src])
    spec = {'source': src, 'mr': mr.tolist(), 'mi': mi.tolist(), 'normal': 40, 'vector': 5,
            'fit_re': [], 'fit_im': [], 'fit_mag': [], 'power_re': []}
    r2 = np.sqrt(2.0)
    for v in range(V):
        prod = np.einsum('ak,bk->abk', L[v], L[v]).reshape(S * S, 3)
        strength = np.sqrt((prod ** 2).mean(axis=1))
        order = sorted(range(S * S), key=lambda i: (-strength[i], i))[:40]
        for k in range(3):
            order += sorted(range(S * S), key=lambda i: (-abs(prod[i, k]), i))[:5]
        pv = [(i // S, i % S, 8) for i in order]
        d = np.array([CSD[a, b] for a, b, _ in pv])
        Dre = quad_design(L[v], pv)
        Dim = np.array([[(L[v][a][i] * L[v][b][j] - L[v][a][j] * L[v][b][i]) / r2 for i, j in ((0, 1), (0, 2), (1, 2))]
                        for a, b, _ in pv])
        pre = np.linalg.lstsq(Dre, d.real, rcond=1e-10)[0]
        pim = np.linalg.lstsq(Dim, d.imag, rcond=1e-10)[0]
        cre, cim = Dre @ pre, Dim @ pim
        spec['fit_re'].append(fit(d.real, cre))
        spec['fit_im'].append(fit(d.imag, cim))
        spec['fit_mag'].append(fit(np.abs(d), np.abs(cre + 1j * cim)))
        spec['power_re'].append(float(pre[0] + pre[1] + pre[2]))
    out['spectral'] = spec

    # The computed-field pick (code 5): pair spectra of source a alone, channel spectra of a
    # and 0.3 of b.
    sa, sb, weight, key, T, F, row = 21, 5, 0.3, 20, 2, 3, 1
    fscale = np.array([0.2, 1.0, 0.1])
    amp = np.array([[(1.0 + t) * fscale[f] for f in range(F)] for t in range(T)])
    qa = tangential(pos[sa], centre, np.array([1.0, 2.0, 3.0]), 1e-8) + \
        1j * tangential(pos[sa], centre, np.array([-2.0, 1.0, 0.5]), 6e-9)
    qb = tangential(pos[sb], centre, np.array([0.5, -1.0, 2.0]), 8e-9) + \
        1j * tangential(pos[sb], centre, np.array([1.0, 1.0, -1.0]), 4e-9)
    units = 1.0 + 0.4 * np.sin(np.arange(S))
    Lu = L / units[None, :, None]  # lead fields of stored values
    xa = L[sa] @ qa  # sensors, in physical units
    xc = xa + weight * (L[sb] @ qb)
    sa_stored = xa / units
    pairs_all = (sa_stored[:, None] + sa_stored[None, :])  # S x S, code 5 sums everywhere
    rms = np.sqrt(np.mean(np.abs(pairs_all[None, None] * amp[:, :, None, None]) ** 2))
    beam = {'sources': [sa, sb], 'weight': weight, 'qa': [qa.real.tolist(), qa.imag.tolist()],
            'qb': [qb.real.tolist(), qb.imag.tolist()], 'key': key, 'normal': 40, 'vector': 5, 'times': T,
            'freq_scale': fscale.tolist(), 'row': row, 'units': units.tolist(), 'rms': float(rms), 'kinds': {}}
    for kind in (0, 1, 2):
        picks, gof, gof_mean, fit_c, fit_c_mean = [], [], [], [], []
        for v in range(V):
            comb = (Lu[v][:, None, :] + Lu[v][None, :, :]).reshape(S * S, 3)
            strength = np.sqrt((comb ** 2).sum(axis=1) / 3.0)
            order = sorted(range(S * S), key=lambda i: (-strength[i], i))[:40]
            for k in range(3):
                order += sorted(range(S * S), key=lambda i: (-abs(comb[i, k]), i))[:5]
            G = comb[order]
            vp, vg, cp, cg = [], [], [], []
            for f in range(F):
                d = pairs_all.ravel()[order] * amp[row, f] / rms
                mr = np.linalg.lstsq(G, d.real, rcond=1e-10)[0]
                mi = np.linalg.lstsq(G, d.imag, rcond=1e-10)[0]
                if kind == 0:
                    field, meas = L[v] @ mr, (xc * amp[row, f] / rms).real
                elif kind == 1:
                    field, meas = L[v] @ mi, (xc * amp[row, f] / rms).imag
                else:
                    field, meas = np.abs(L[v] @ mr + 1j * (L[v] @ mi)), np.abs(xc * amp[row, f] / rms)
                top = sorted(range(S), key=lambda c: (-abs(field[c]), c))[:key]
                m, c = meas[top], field[top]
                dr = np.sum((m - c) ** 2)
                vp.append(sorted(top))
                vg.append(max((1.0 - dr / np.sum(m * m)) * 100.0, 0.0))
                cg.append(max((1.0 - dr / np.sum(c * c)) * 100.0, 0.0))
            picks.append(vp)
            gof.append(max(vg))
            gof_mean.append(float(np.mean(vg)))
            fit_c.append(max(cg))
            fit_c_mean.append(float(np.mean(cg)))
        beam['kinds'][str(kind)] = {'picks': picks, 'gof': gof, 'gof_mean': gof_mean, 'gof_field': fit_c,
                                    'gof_field_mean': fit_c_mean}
    out['spectral_beam'] = beam

    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, 'cxc_scan_goldens.json'), 'w') as f:
        json.dump(out, f, indent=1)
    fits = np.array(coupled['fits'])
    print('coupled fits: best', np.argsort(-fits)[:4], fits[np.argsort(-fits)[:4]])
    print('spectral peaks', int(np.argmax(spec['fit_re'])), int(np.argmax(spec['fit_im'])), int(np.argmax(spec['fit_mag'])))
    print('difference peak', int(np.argmax(diff['fits'])), 'covariance peak', int(np.argmax(cov['fits'])))
    print('beam peaks', [int(np.argmax(beam['kinds'][k]['gof'])) for k in ('0', '1', '2')],
          [round(max(beam['kinds'][k]['gof']), 3) for k in ('0', '1', '2')])


if __name__ == '__main__':
    main()
