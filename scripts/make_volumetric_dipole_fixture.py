#!/usr/bin/python3
"""A simulated dipole for the time-domain volumetric localisation's end-to-end test.

Run with the system Python that has MNE 1.3 (/usr/bin/python3 scripts/make_volumetric_dipole_fixture.py);
it rewrites source/meg_volumetric_localize/tests/data/dipole_fixture.txt.

The sensors are those of the CTF test recording (../shared/testdata/ctf/somMDYO-18av.ds, MNE's
own reader, gradient compensation off, reference channels left out). One current dipole sits
on a voxel of the scan's default grid (26 x 16 x 33 voxels of 6 mm from (-80, 20, -100) mm in
the system frame), in a sphere model centred at the head frame's origin. Its field, with a
sine time course over 50 samples plus white noise, is written per channel in femtotesla: the
test puts it into the recording's trial and scans it. MNE's LCMV beamformer (make_lcmv,
apply_lcmv; unit-noise-gain, max-power orientation) on the same data and grid gives the
reference peak.

Frames: the system keeps millimetres of its head frame, x toward the patient's left, y up, z
back; the point p is (-p_z, p_x, p_y) of the CTF head frame (see make_forward_goldens.py).
MNE's CTF reader gives the sensors in MNE's own head frame (x toward the right ear, y toward the
nose, origin and axes from the fiducials by its own rule); the device-to-head transform is
replaced by the recording's device-to-CTF-head transform, so that MNE computes in the CTF head
frame.
"""

import os

import mne
import numpy as np

from make_forward_goldens import to_ctf, to_sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
OUT = os.path.join(ROOT, 'source', 'meg_volumetric_localize', 'tests', 'data', 'dipole_fixture.txt')
DATASET = os.path.join(ROOT, '..', '..', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')
if not os.path.isdir(DATASET):
    DATASET = os.path.join('/work', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')

START = (-80.0, 20.0, -100.0)
STEP = 6.0
DIMS = (26, 16, 33)
DIPOLE_VOXEL = (17, 6, 15)
FIRST_SAMPLE = 100
SAMPLES = 50


def main():
    raw = mne.io.read_raw_ctf(DATASET, preload=True, system_clock='ignore', verbose='error')
    raw.apply_gradient_compensation(0)
    picks = mne.pick_types(raw.info, meg=True, ref_meg=False)
    info = mne.pick_info(raw.info, picks)
    with info._unlock():
        info['comps'] = []
        info['projs'] = []
        info['bads'] = []
        # MNE's reader puts the sensors in its own head frame (x toward the right ear, y toward
        # the nose), built from the fiducials differently from the CTF head frame in which the
        # recording (and this system's reader) places them; compute in the CTF head frame.
        info['dev_head_t'] = mne.transforms.Transform('meg', 'head', info['dev_ctf_t']['trans'])
    names = info['ch_names']

    grid = np.array([[START[0] + STEP * ix, START[1] + STEP * iy, START[2] + STEP * iz]
                     for ix in range(DIMS[0]) for iy in range(DIMS[1]) for iz in range(DIMS[2])])
    rr = to_ctf(grid) / 1000.0
    src = mne.setup_volume_source_space(pos=dict(rr=rr, nn=np.tile([0.0, 0.0, 1.0], (len(rr), 1))),
                                        verbose='error')
    sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.0), head_radius=None, verbose='error')
    trans = mne.transforms.Transform('head', 'mri', np.eye(4))
    fwd = mne.make_forward_solution(info, trans, src, sphere, meg=True, eeg=False, verbose='error')
    fwd = mne.convert_forward_solution(fwd, force_fixed=False, verbose='error')
    gain = fwd['sol']['data']  # channels x 3 sources, head frame
    used = fwd['src'][0]['vertno']
    assert len(used) == len(rr), 'every grid point is a source'

    ix, iy, iz = DIPOLE_VOXEL
    v = (ix * DIMS[1] + iy) * DIMS[2] + iz
    r = rr[v]
    q = np.cross(r, [0.0, 0.0, 1.0])
    q = q / np.linalg.norm(q) * 20e-9  # tangential, 20 nAm
    field = gain[:, 3 * v:3 * v + 3] @ q  # tesla
    t = np.arange(SAMPLES)
    course = np.sin(2 * np.pi * (t + 0.5) / SAMPLES) + 0.5
    rng = np.random.default_rng(20261229)
    sigma = 0.03 * np.max(np.abs(field))
    data = np.outer(field, course) + rng.normal(scale=sigma, size=(len(names), SAMPLES))

    evoked = mne.EvokedArray(data, info, tmin=0.0, verbose='error')
    noise_cov = mne.Covariance(np.eye(len(names)) * sigma ** 2, names, [], [], SAMPLES, verbose='error')
    data_cov = mne.Covariance(np.cov(data), names, [], [], SAMPLES, verbose='error')
    filters = mne.beamformer.make_lcmv(info, fwd, data_cov, reg=0.05, noise_cov=noise_cov, pick_ori='max-power',
                                       weight_norm='unit-noise-gain', reduce_rank=True, verbose='error')
    stc = mne.beamformer.apply_lcmv(evoked, filters, verbose='error')
    power = np.mean(stc.data ** 2, axis=1)
    peak = int(np.argmax(power))
    peak_sys = to_sys(rr[peak] * 1000.0)

    with open(OUT, 'w') as f:
        f.write('# written by scripts/make_volumetric_dipole_fixture.py (MNE %s)\n' % mne.__version__)
        f.write('dipole_mm %.17g %.17g %.17g\n' % tuple(grid[v]))
        f.write('lcmv_peak_mm %.17g %.17g %.17g\n' % tuple(peak_sys))
        f.write('sphere_origin_mm 0 0 0\n')
        f.write('first_sample %d\n' % FIRST_SAMPLE)
        f.write('samples %d\n' % SAMPLES)
        f.write('channels %d\n' % len(names))
        for name, row in zip(names, data * 1e15):
            f.write(name + ' ' + ' '.join('%.17g' % x for x in row) + '\n')
    print('dipole', grid[v], 'LCMV peak', peak_sys, 'distance mm', np.linalg.norm(grid[v] - peak_sys))


if __name__ == '__main__':
    main()
