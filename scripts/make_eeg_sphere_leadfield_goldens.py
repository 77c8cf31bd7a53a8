#!/usr/bin/python3
"""References of MNE-Python 1.3 and NumPy for the EEG sphere lead field of the dipole fit.

Run with the system Python that has MNE (/usr/bin/python3
scripts/make_eeg_sphere_leadfield_goldens.py); it rewrites
source/eeg_source_process/tests/data/EegSphereLeadfieldGoldens.inc, which the tests include.

All lengths in metres, in MNE's head frame with the spheres centred at the origin.

1. MNE's multi-shell order coefficients (the private
   mne.bem._fwd_eeg_get_multi_sphere_model_coeffs) for orders 1..200 of three four-shell
   models: the default head (71, 72, 79, 85 mm; 0.33, 1, 0.004, 0.33 S/m), a low-contrast one
   and one with a thin skull.
2. 64 electrodes: the biosemi64 montage, each moved along its direction onto the outer sphere.
3. Per source, the potentials of unit dipoles along x, y, z at every electrode:
   a. MNE's sphere-model forward (make_sphere_model, make_forward_solution; the Berg-Scherg
      approximation of the default head);
   b. a NumPy statement of the exact series, 1/(4 pi sigma4 R4^2) sum_n (2n+1) c_n t^(n-1)
      (Q_r P_n(cos g) - Q_t P_n^1(cos g) / n), t = |r0| / R4, g the electrode's angle to the
      dipole, Q_t the moment along the electrode's tangent direction away from the dipole,
      P_n^1 of scipy.special.lpmv (Condon-Shortley sign), c_n of item 1, over 600 orders,
      for the default head and for the low-contrast model.
"""
import os

import mne
import numpy as np
from mne.bem import _fwd_eeg_get_multi_sphere_model_coeffs
from scipy.special import lpmv

mne.set_log_level('ERROR')

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'source/eeg_source_process/tests/data/EegSphereLeadfieldGoldens.inc')

MODELS = [
    ((0.071, 0.072, 0.079, 0.085), (0.33, 1.0, 0.004, 0.33)),
    ((0.071, 0.072, 0.079, 0.085), (0.33, 0.5, 0.2, 0.33)),
    ((0.080, 0.081, 0.082, 0.085), (0.33, 1.0, 0.0066, 0.33)),
]
ORDERS = 200
R1, R4 = 0.071, 0.085


def layers(model):
    radii, sigmas = model
    return {'layers': [{'sigma': s, 'rel_rad': r / radii[-1]} for r, s in zip(radii, sigmas)]}


def unit(v):
    v = np.asarray(v, float)
    return v / np.linalg.norm(v)


SOURCES = np.array([
    [0.0, 0.0, 0.03],
    [0.02, -0.01, 0.05],
    [0.01, 0.03, -0.02],
    list(0.9 * R1 * unit([1, 1, 1])),
    list(0.9 * R1 * unit([-0.6, 0.3, 0.2])),
])


def exact_series(model, electrodes, r0, orders=600):
    radii, sigmas = model
    c = _fwd_eeg_get_multi_sphere_model_coeffs(layers(model), orders + 1)
    n = np.arange(1, orders + 1)
    h = np.linalg.norm(r0)
    t = h / radii[-1]
    w = (2 * n + 1) * c * t ** (n - 1)
    rhat = r0 / h
    out = np.zeros((len(electrodes), 3))
    for i, e in enumerate(electrodes):
        ehat = unit(e)
        x = float(np.clip(ehat @ rhat, -1, 1))
        radial = np.sum(w * lpmv(0, n, x))
        tangential = -np.sum(w / n * lpmv(1, n, x))
        tdir = ehat - x * rhat
        tn = np.linalg.norm(tdir)
        tdir = tdir / tn if tn > 0 else np.zeros(3)
        out[i] = (radial * rhat + tangential * tdir) / (4 * np.pi * sigmas[-1] * radii[-1] ** 2)
    return out


def mne_forward(model, names, electrodes):
    radii, sigmas = model
    montage = mne.channels.make_dig_montage(ch_pos=dict(zip(names, electrodes)),
                                            coord_frame='head')
    info = mne.create_info(names, 1000.0, 'eeg')
    info.set_montage(montage)
    sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.0), head_radius=radii[-1],
                                   relative_radii=tuple(r / radii[-1] for r in radii),
                                   sigmas=sigmas)
    src = mne.setup_volume_source_space(
        pos=dict(rr=SOURCES, nn=np.tile([0.0, 0.0, 1.0], (len(SOURCES), 1))), sphere_units='m')
    fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=False, eeg=True)
    assert fwd['coord_frame'] == mne.io.constants.FIFF.FIFFV_COORD_HEAD
    assert len(fwd['src'][0]['vertno']) == len(SOURCES)
    data = fwd['sol']['data']  # electrodes x (x, y, z of source 1, of source 2, ...)
    return np.stack([data[:, 3 * s:3 * s + 3] for s in range(len(SOURCES))])


def fmt(values):
    return ',\n    '.join(', '.join('%.17g' % v for v in row)
                          for row in np.reshape(values, (-1, 3 if np.size(values) % 3 == 0 else 1)))


def main():
    montage = mne.channels.make_standard_montage('biosemi64')
    positions = montage.get_positions()['ch_pos']
    names = list(positions)
    electrodes = np.array([R4 * unit(positions[name]) for name in names])
    mne_lf = mne_forward(MODELS[0], names, electrodes)
    series = [np.stack([exact_series(MODELS[m], electrodes, r0) for r0 in SOURCES]) for m in (0, 1)]
    coeffs = np.stack([_fwd_eeg_get_multi_sphere_model_coeffs(layers(m), ORDERS + 1)
                       for m in MODELS])

    lines = ['// Made by scripts/make_eeg_sphere_leadfield_goldens.py from MNE-Python %s; do not edit.'
             % mne.__version__,
             '// Metres, the spheres centred at the origin; potentials in V per A m.', '']
    lines.append('constexpr int kModels = %d;' % len(MODELS))
    lines.append('constexpr double kModelRadii[] = {%s};' % ', '.join(
        '%.17g' % r for m in MODELS for r in m[0]))
    lines.append('constexpr double kModelConductivities[] = {%s};' % ', '.join(
        '%.17g' % s for m in MODELS for s in m[1]))
    lines.append('')
    lines.append('// MNE multi-shell coefficient of orders 1..kOrders, per model.')
    lines.append('constexpr int kOrders = %d;' % ORDERS)
    lines.append('constexpr double kMneCoefficients[] = {\n    %s};' % ',\n    '.join(
        ', '.join('%.17g' % v for v in coeffs[m, k:k + 4])
        for m in range(len(MODELS)) for k in range(0, ORDERS, 4)))
    lines.append('')
    lines.append('constexpr int kElectrodes = %d;' % len(electrodes))
    lines.append('constexpr double kElectrodePositions[] = {\n    %s};' % fmt(electrodes))
    lines.append('constexpr int kSources = %d;' % len(SOURCES))
    lines.append('constexpr double kSourcePositions[] = {\n    %s};' % fmt(SOURCES))
    lines.append('')
    lines.append('// Per source, per electrode: the potentials of unit x, y, z dipoles.')
    lines.append('// MNE sphere-model forward of model 0.')
    lines.append('constexpr double kMneLeadfield[] = {\n    %s};' % fmt(mne_lf))
    lines.append('// Exact series of model 0 and of model 1.')
    for m in (0, 1):
        lines.append('constexpr double kSeriesLeadfield%d[] = {\n    %s};' % (m, fmt(series[m])))
    with open(OUT, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    print('wrote', OUT)


if __name__ == '__main__':
    main()
