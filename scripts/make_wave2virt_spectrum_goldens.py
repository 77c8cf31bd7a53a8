#!/usr/bin/python3
"""Reference values of the wave-to-virtual-spectrum maker, restated in NumPy on MNE's spectra.

Run with the system Python that has MNE, NumPy and SciPy:

    /usr/bin/python3 scripts/make_wave2virt_spectrum_goldens.py

It rewrites virtual_sensors/virtual_sensor_maker_spectrum/tests/data/w2s.json and .f64 (the
manifest and little-endian float64 form read by source/solver_core/fixture), so the tests need
no Python.

Fixture: 12 sensors, 2 virtual sensors with seeded random lead fields (3 components), 130
samples at 600 Hz of two damped oscillations seen through the lead fields plus seeded noise.
The active window is samples 10..109; the spectra are mne.time_frequency.tfr_array_morlet
(output='complex', n_cycles=3, zero_mean=True) of the window at 40, 60 and 90 Hz, each part scaled
to the single-window wavelet analyser's default kernel (make_spectrum_mag_cxc_goldens.micro_tfr),
at every sample of the window; the analyser gives the rows whose whole kernel lies in the window.

For each virtual sensor, row t and frequency f the maker:
- takes the 8 sensors with the strongest lead field (sum of squares, the earlier of equal ones)
  and fits the moments m_re = pinv(L_p) Re z_p and m_im = pinv(L_p) Im z_p;
- computes the fields h = L m at every sensor, picks the beam of the 6 sensors with the largest
  |h| (the earlier of equal ones) and matches the measured coefficients Re z (Im z) against
  h_re (h_im) on the beam with measure set 1 (signed: r, t, sroot(cxy/n^2), sroot(sxy/n^2),
  sroot((cxy - dc)/n^2), sroot((sxy - dr)/n^2));
- stores the measure of the chosen column in the real (imaginary) plane at [t][f].
References 'mag_col0', 'mag_col1' and 'mag_col4': virtual sensors x T x F x 2 (real plane,
imaginary plane). Column 1 is the t-value r sqrt((n - 2) / (1 - r^2)), whose condition number
1 / (1 - r^2) reaches 1e6 where the beam fits almost exactly, so it agrees only to about 1e-7
relative with spectra that agree to 1e-13.
"""

import os
import sys

import mne
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'virtual_sensors', 'virtual_sensor_maker_spectrum', 'tests', 'data')
mne.set_log_level('ERROR')
sys.path.insert(0, HERE)
import make_inverse_fixture as fx  # noqa: E402
from make_spectrum_mag_cxc_goldens import micro_tfr  # noqa: E402

SFREQ = 600.0
SENSORS, VOXELS, SAMPLES = 12, 2, 130
BEGIN, END = 10, 109
FREQS = np.array([40.0, 60.0, 90.0])
N_CYCLES = 3.0
INVERSE_SENSORS, BEAM = 8, 6


def sroot(z):
    return np.sign(z) * np.sqrt(np.abs(z))


def measure_set_1(x, y):
    n = float(len(x))
    mx, my = x.mean(), y.mean()
    ex, ey = x - mx, y - my
    vx, vy, cxy = (ex * ex).sum(), (ey * ey).sum(), (ex * ey).sum()
    sxy = (x * y).sum()
    dr = ((x - y) ** 2).sum()
    dc = ((ex - ey) ** 2).sum()
    r = cxy / (np.sqrt(vx) * np.sqrt(vy)) if vx != 0 and vy != 0 else 0.0
    t = r * np.sqrt((n - 2.0) / max(1.0 - r * r, np.finfo(float).eps)) if n > 2 else 0.0
    n2 = n * n
    return np.array([r, t, sroot(cxy / n2), sroot(sxy / n2), sroot((cxy - dc) / n2), sroot((sxy - dr) / n2)])


def beam_match(measured, computed):
    beam = np.argsort(-np.abs(computed), kind='stable')[:BEAM]
    return measure_set_1(measured[beam], computed[beam])


def main():
    rng = np.random.default_rng(20261229)
    lfs = rng.normal(size=(VOXELS, SENSORS, 3))
    t = np.arange(SAMPLES) / SFREQ
    courses = np.array([np.exp(-((t - 0.1) / 0.06) ** 2) * np.sin(2 * np.pi * 60.0 * t),
                        0.7 * np.exp(-((t - 0.12) / 0.05) ** 2) * np.sin(2 * np.pi * 40.0 * t + 0.4)])
    orient = rng.normal(size=(VOXELS, 3))
    data = sum(np.outer(lfs[v] @ orient[v], courses[v]) for v in range(VOXELS))
    data = data + 0.05 * rng.normal(size=data.shape)
    window = data[:, BEGIN:END + 1]
    tfr = micro_tfr(window, SFREQ, FREQS, N_CYCLES)  # S x F x T
    T, F = window.shape[1], len(FREQS)
    results = np.zeros((VOXELS, T, F, 2, 6))
    for v in range(VOXELS):
        L = lfs[v]
        strength = (L * L).sum(axis=1)
        picks = np.argsort(-strength, kind='stable')[:INVERSE_SENSORS]
        pinv = np.linalg.pinv(L[picks])
        for row in range(T):
            for f in range(F):
                z = tfr[:, f, row]
                for part, y in enumerate((z.real, z.imag)):
                    h = L @ (pinv @ y[picks])
                    results[v, row, f, part] = beam_match(y, h)

    w = fx.Writer('w2s')
    w.meta['writer'] = 'scripts/make_wave2virt_spectrum_goldens.py'
    w.add('leadfields', lfs)
    w.add('data', data)
    w.add('freqs', FREQS)
    w.add('tfr', np.stack([tfr.real, tfr.imag], axis=-1))
    w.add('mag_col0', results[..., 0])
    w.add('mag_col1', results[..., 1])
    w.add('mag_col4', results[..., 4])
    fx.OUT = OUT  # the fixture's writer, into this maker's test data
    w.save()

if __name__ == '__main__':
    main()
