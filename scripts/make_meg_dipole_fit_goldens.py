#!/usr/bin/python3
"""Reference dipole fits of MNE-Python 1.3 for the MEG dipole fit tests.

Run with the system Python that has MNE (/usr/bin/python3 scripts/make_meg_dipole_fit_goldens.py);
it rewrites outside/meg_dipole_fit/tests/data/MegDipoleFitGoldens.inc, which the tests include.

The sensors are the measuring gradiometers of ../shared/testdata/ctf/somMDYO-18av.ds with the
system's coil-integration rule of order 2, as scripts/make_forward_goldens.py hands them to MNE
(its coil table, MegForwardGoldens.inc, holds the same coils for the C++ side). A sphere centred
at r0 = (0, 0, 40) mm and a dipole at (30, 20, 80) mm (CTF head frame: x to the nose, y left,
z up), tangential, 100 nAm peak, over 20 samples; the data are make_forward_solution's lead
field times the moments, once without noise and once with white noise of 20 fT per channel.
mne.fit_dipole fits each sample with the noise covariance of that white noise (so its whitened
fit is the plain least-squares fit). Positions and moments are written in the system frame
(x left, y up, z back) in metres and A m; the goodness of fit as a fraction.

It also rewrites outside/meg_dipole_fit/tests/data/MegFitRecordingGoldens.inc: fits of
mne.fit_dipole on the shared CTF average as MNE reads it (mne.io.read_raw_ctf: its sensors, its
third-order gradient with the compensated forward, its bad channels from the BadChannels file),
the first trial's samples 80 to 110 less each channel's mean over the 62 samples before the
trigger, one dipole in a sphere at (0, 40, 0) mm of the system frame (MNE's head frame through
the recording's ctf_head_t and (y, z, -x)), an ad hoc noise covariance equal on every
gradiometer (so that the whitened fit is the plain least-squares fit), 5 mm from the sensors.
And a dipole that MNE simulates into the recording's own noise: the field of its forward
(compensated, MNE's coil definitions) of a known dipole added to the first 31 samples of the
trial, placed at samples 80 to 110, fitted by MNE in the same way.
"""

import os
import sys
import tempfile
import time

import mne
import numpy as np
from mne.io.constants import FIFF

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_forward_goldens as fwdg  # noqa: E402
from make_forward_goldens import WEIGHTS, ctf_sensors, fmt, ring_points, to_ctf, to_sys  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
OUT = os.path.join(ROOT, 'outside', 'meg_dipole_fit', 'tests', 'data', 'MegDipoleFitGoldens.inc')
RECORDING_OUT = os.path.join(ROOT, 'outside', 'meg_dipole_fit', 'tests', 'data', 'MegFitRecordingGoldens.inc')

R0_CTF = np.array([0.0, 0.0, 0.040])
DIPOLE_CTF = np.array([0.030, 0.020, 0.080])
SAMPLES = 20
NOISE = 20e-15
ORDER = 2


def origin(coils):
    """A channel's own origin (CTF head frame, m): its first coil's centre. fit_dipole keeps the
    fit inside the sphere that reaches the nearest channel origin."""
    return to_ctf(coils[0][0])


def coil_def_lines(sensors, order):
    """The system's integration points as MNE coil definitions, relative to each channel's origin."""
    lines = []
    for i, (name, coils) in enumerate(sensors):
        t0 = abs(coils[0][2])
        points = []
        for centre, normal, turns, radius in coils:
            pts, n = ring_points(centre, normal, radius, order)
            for w, p in zip(WEIGHTS[order], pts):
                points.append((w * turns / t0, to_ctf(p) - origin(coils), to_ctf(n)))
        for accuracy in (0, 1, 2):
            lines.append('1 %d %d %d 1.0e-02 0.0 "system rule %d"' % (9000 + i, accuracy, len(points), order))
            for w, p, n in points:
                lines.append('%.17g %.17g %.17g %.17g %.17g %.17g %.17g' % (w, *p, *n))
    return lines


def make_info(sensors):
    names = [name for name, _ in sensors]
    info = mne.create_info(names, 1000.0, 'mag')
    with info._unlock():
        info['dev_head_t'] = mne.transforms.Transform('meg', 'head', np.eye(4))
        for i, (_, coils) in enumerate(sensors):
            ch = info['chs'][i]
            ch['coil_type'] = 9000 + i
            ch['kind'] = FIFF.FIFFV_MEG_CH
            ch['coord_frame'] = FIFF.FIFFV_COORD_DEVICE
            ch['loc'] = np.concatenate([origin(coils), [1, 0, 0, 0, 1, 0, 0, 0, 1]])
    return info


def moments():
    radial = DIPOLE_CTF - R0_CTF
    t = np.cross(radial, [0.0, 0.0, 1.0])
    t /= np.linalg.norm(t)
    amplitude = 100e-9 * (0.6 + 0.4 * np.sin(np.pi * np.arange(SAMPLES) / (SAMPLES - 1)))
    return amplitude[:, None] * t[None, :]  # samples x 3, CTF head frame


def fit(evoked, cov, sphere):
    t = time.perf_counter()
    dip, residual = mne.fit_dipole(evoked, cov, sphere, trans=None, n_jobs=1, verbose=False)
    return dip, time.perf_counter() - t


def simulate():
    """The info, sphere, noise covariance and the clean and noisy channels x samples data."""
    sensors = ctf_sensors()
    info = make_info(sensors)
    sphere = mne.make_sphere_model(r0=tuple(R0_CTF), head_radius=None, verbose=False)
    src = mne.setup_volume_source_space(pos={'rr': DIPOLE_CTF[None, :], 'nn': np.array([[0.0, 0.0, 1.0]])},
                                        verbose=False)
    rng = np.random.default_rng(42)
    G = lead_field(sensors, info, sphere, src)  # channels x 3, CTF head frame
    clean = G @ moments().T  # channels x samples
    noisy = clean + rng.normal(scale=NOISE, size=clean.shape)
    cov = mne.make_ad_hoc_cov(info, std=dict(mag=NOISE), verbose=False)
    return sensors, info, sphere, cov, clean, noisy


class CoilDefinitions:
    """The system's coil points as MNE's coil definitions while the context is open."""

    def __init__(self, sensors):
        self.sensors = sensors

    def __enter__(self):
        self.folder = tempfile.TemporaryDirectory()
        path = os.path.join(self.folder.name, 'coil_def.dat')
        with open(path, 'w') as f:
            f.write('\n'.join(coil_def_lines(self.sensors, ORDER)) + '\n')
        self.context = mne.use_coil_def(path)
        self.context.__enter__()
        return self

    def __exit__(self, *args):
        self.context.__exit__(*args)
        self.folder.cleanup()


def lead_field(sensors, info, sphere, src):
    with CoilDefinitions(sensors):
        fwd = mne.make_forward_solution(info, trans=mne.transforms.Transform('head', 'mri', np.eye(4)), src=src,
                                        bem=sphere, meg=True, eeg=False, mindist=0.0, verbose=False)
    return fwd['sol']['data']


# The recording fits: samples of the first trial, its pre-trigger samples and the simulation.
FIRST, LAST = 80, 110
PRE_TRIGGER = 62
NOISE_FIRST = 0
SIM_POS_SYS = np.array([0.035, 0.080, 0.010])
SIM_AMPLITUDE = 50e-9


def recording_evoked(raw, data):
    """An evoked of the trial's samples FIRST to LAST, less each channel's pre-trigger mean."""
    data = data - data[:, :PRE_TRIGGER].mean(axis=1, keepdims=True)
    evoked = mne.EvokedArray(data, raw.info, tmin=0.0, verbose=False)
    return evoked.crop(FIRST / raw.info['sfreq'], LAST / raw.info['sfreq'])


def recording_fit(raw, evoked):
    info = raw.info
    cov = mne.make_ad_hoc_cov(info, std=dict(mag=20e-15, grad=2e-12, eeg=1e-6), verbose=False)
    centre = fwdg.sys_to_head(info, fwdg.RECORDING_SPHERE_SYS_M)
    sphere = mne.make_sphere_model(r0=tuple(centre), head_radius=None, verbose=False)
    dip, _ = mne.fit_dipole(evoked, cov, sphere, min_dist=5.0, n_jobs=1, verbose=False)
    R, t = fwdg.head_to_sys(info)
    return dip.pos @ R.T + t, (dip.ori * dip.amplitude[:, None]) @ R.T, dip.gof / 100.0


def simulated_field(raw):
    """The field (tesla, MEG channels x samples) of the simulated dipole by MNE's compensated
    forward, and its moments (samples x 3, system frame)."""
    info = raw.info
    R, _ = fwdg.head_to_sys(info)
    centre = fwdg.sys_to_head(info, fwdg.RECORDING_SPHERE_SYS_M)
    sphere = mne.make_sphere_model(r0=tuple(centre), head_radius=None, verbose=False)
    head = fwdg.sys_to_head(info, SIM_POS_SYS)
    src = mne.setup_volume_source_space(pos={'rr': head[None, :], 'nn': np.array([[0.0, 0.0, 1.0]])}, verbose=False)
    fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False, mindist=0.0,
                                    verbose=False)
    G = fwd['sol']['data'] @ R.T  # MEG channels x 3, system frame
    radial = SIM_POS_SYS - fwdg.RECORDING_SPHERE_SYS_M
    direction = np.cross(radial, [0.3, 0.2, 1.0])
    direction /= np.linalg.norm(direction)
    n = LAST - FIRST + 1
    amplitude = SIM_AMPLITUDE * (0.8 + 0.2 * np.sin(np.pi * np.arange(n) / (n - 1)))
    q = amplitude[:, None] * direction[None, :]
    return G @ q.T, q, fwd['info']['ch_names']


def write_dipoles(out, name, pos, moment, gof):
    out.append('constexpr double k%sPos[] = {%s};' % (name, fmt(pos)))
    out.append('constexpr double k%sMoment[] = {%s};' % (name, fmt(moment)))
    out.append('constexpr double k%sGof[] = {%s};' % (name, fmt(gof)))


def recording_goldens():
    raw = fwdg.read_ctf()
    raw.load_data(verbose=False)
    trial = raw.get_data()[:, :313]  # the first of the two trials laid end to end
    pos, moment, gof = recording_fit(raw, recording_evoked(raw, trial))
    field, q, names = simulated_field(raw)
    meg = [raw.ch_names.index(n) for n in names]
    simulated = trial.copy()
    n = LAST - FIRST + 1
    simulated[meg, FIRST:LAST + 1] = trial[meg, NOISE_FIRST:NOISE_FIRST + n] + field
    spos, smoment, sgof = recording_fit(raw, recording_evoked(raw, simulated))
    err = np.linalg.norm(spos - SIM_POS_SYS, axis=1) * 1000
    print('recording: MNE GOF above 0.6 at %d of %d samples' % (np.sum(gof > 0.6), len(gof)))
    print('simulation: MNE\'s fits %.2f mm (median), %.2f mm (largest) from the dipole, GOF %.3f to %.3f'
          % (np.median(err), err.max(), sgof.min(), sgof.max()))
    out = ['// Made by scripts/make_meg_dipole_fit_goldens.py from MNE-Python %s; do not edit.' % mne.__version__,
           '// mne.fit_dipole on the shared CTF average (its reading, gradient, bad channels), samples %d to %d' % (FIRST, LAST),
           '// of the first trial less the mean of the %d samples before the trigger; system frame (x left,' % PRE_TRIGGER,
           '// y up, z back), metres, A m, goodness of fit as a fraction.', '']
    out.append('constexpr int kRecFirst = %d;' % FIRST)
    out.append('constexpr int kRecLast = %d;' % LAST)
    out.append('constexpr int kRecSamples = %d;' % n)
    out.append('constexpr double kRecSphereM[] = {%s};' % fmt(fwdg.RECORDING_SPHERE_SYS_M))
    write_dipoles(out, 'RecMne', pos, moment, gof)
    out.append('// The simulation: the dipole, MNE\'s field of it on the MEG channels (tesla, [channel][sample],')
    out.append('// in the file\'s channel order) added to the trial\'s samples %d to %d, placed at %d to %d.'
               % (NOISE_FIRST, NOISE_FIRST + n - 1, FIRST, LAST))
    out.append('constexpr int kSimNoiseFirst = %d;' % NOISE_FIRST)
    out.append('constexpr double kSimTruePos[] = {%s};' % fmt(SIM_POS_SYS))
    out.append('constexpr double kSimTrueMoment[] = {%s};' % fmt(q))
    out.append('constexpr int kSimChannels = %d;' % len(names))
    out.append('constexpr const char* kSimNames[] = {%s};' % ', '.join('"%s"' % c for c in names))
    out.append('constexpr double kSimField[] = {')
    for row in field:
        out.append('    ' + fmt(row) + ',')
    out.append('};')
    write_dipoles(out, 'SimMne', spos, smoment, sgof)
    with open(RECORDING_OUT, 'w') as f:
        f.write('\n'.join(out) + '\n')


def main():
    sensors, info, sphere, cov, clean, noisy = simulate()
    results = []
    with CoilDefinitions(sensors):
        for name, data in (('Clean', clean), ('Noisy', noisy)):
            evoked = mne.EvokedArray(data, info, tmin=0.0, verbose=False)
            dip, seconds = fit(evoked, cov, sphere)
            results.append((name, data, dip, seconds))
    out = ['// Made by scripts/make_meg_dipole_fit_goldens.py from MNE-Python %s; do not edit.' % mne.__version__,
           '// Sensors: the coils of MegForwardGoldens.inc (order 2). System frame (x left, y up, z back),',
           '// metres, tesla, A m; goodness of fit as a fraction. Data [channel][sample].', '']
    out.append('constexpr int kFitSamples = %d;' % SAMPLES)
    out.append('constexpr int kFitChannels = %d;' % len(sensors))
    out.append('constexpr double kFitCentre[] = {%s};' % fmt(to_sys(R0_CTF)))
    out.append('constexpr double kFitTruePos[] = {%s};' % fmt(to_sys(DIPOLE_CTF)))
    out.append('constexpr double kFitTrueMoment[] = {%s};' % fmt(to_sys(moments())))
    out.append('constexpr double kFitNoise = %.17g;' % NOISE)
    for name, data, dip, seconds in results:
        out.append('// %s: mne.fit_dipole took %.3f s.' % (name, seconds))
        out.append('constexpr double k%sData[] = {' % name)
        for row in data:
            out.append('    ' + fmt(row) + ',')
        out.append('};')
        out.append('constexpr double k%sMnePos[] = {%s};' % (name, fmt(to_sys(dip.pos))))
        out.append('constexpr double k%sMneMoment[] = {%s};' % (name, fmt(to_sys(dip.ori * dip.amplitude[:, None]))))
        out.append('constexpr double k%sMneGof[] = {%s};' % (name, fmt(dip.gof / 100.0)))
        print(name, 'fit_dipole', '%.3f s' % seconds, 'pos mm', dip.pos[0] * 1000, 'gof', dip.gof[:3])
    with open(OUT, 'w') as f:
        f.write('\n'.join(out) + '\n')
    recording_goldens()


if __name__ == '__main__':
    main()
