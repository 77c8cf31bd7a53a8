#!/usr/bin/python3
"""MNE's LCMV peak on the grid and samples of the program's scan display test (MNE 1.3).

Run with the system Python that has MNE (/usr/bin/python3 scripts/make_scan_display_goldens.py);
it rewrites app/tests/data/scan_display_lcmv.json, which the user test of the source-scan
workspace reads.

The test scans ../shared/testdata/ctf/somMDYO-18av.ds from the Source menu ("Wave Amp Source
Imaging") over samples FIRST to LAST of its first trial, on the grid below, and compares the peak
the workspace marks with the peak of MNE's beamformer on the same samples and grid points.

Everything here comes from MNE's own reading of the recording: its channels and coil geometry,
its bad channels (the recording's BadChannels file), its third-order gradient compensation (the
grade the samples are stored in, which make_forward_solution models), and its transforms between
the device, the CTF head frame and its own head frame.

Frames. The program keeps head-frame positions in millimetres, x toward the patient's left, y up,
z back: a point p of the program is the point (-p_z, p_x, p_y) of the CTF head frame. MNE's head
frame is reached from there through dev_head_t . inv(dev_ctf_t), both of MNE's reading.

Grid: the scan's region of interest, its corner (XMIN, YMIN, ZMIN) mm of the program's frame,
STEP mm apart, as many points per axis as the integer part of extent / step (the scan's own
dimensions). Sphere model centred at the program's (0, 40, 0) mm, radius 90 mm; every grid point
is a source (free orientation).

LCMV: data covariance of the samples (empirical, MNE's defaults), make_lcmv(reg=0.05,
pick_ori='max-power', weight_norm='unit-noise-gain', reduce_rank=True: a sphere model's radial
moments make no field), applied to the same samples; the peak is the grid point of largest mean
output power.
"""

import json
import os

import mne
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'app', 'tests', 'data', 'scan_display_lcmv.json')
DATASET = os.path.join(HERE, '..', '..', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')
if not os.path.isdir(DATASET):
    DATASET = os.path.join('/work', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')

FIRST, LAST = 90, 101
XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX, STEP = -80.0, 80.0, 20.0, 120.0, -100.0, 100.0, 10.0
SPHERE_CENTRE = (0.0, 40.0, 0.0)  # the program's frame, mm
SPHERE_RADIUS = 0.09  # m

mne.set_log_level('ERROR')


def to_ctf(p):
    """Program frame (any unit) to the CTF head frame (same unit)."""
    p = np.asarray(p, float)
    return np.stack([-p[..., 2], p[..., 0], p[..., 1]], axis=-1)


def main():
    raw = mne.io.read_raw_ctf(DATASET, preload=True)
    info = raw.info
    ctf_to_head = info['dev_head_t']['trans'] @ np.linalg.inv(info['dev_ctf_t']['trans'])

    def to_head(p_mm):
        c = to_ctf(p_mm) / 1000.0
        return c @ ctf_to_head[:3, :3].T + ctf_to_head[:3, 3]

    dims = [int((hi - lo) / STEP) for lo, hi in ((XMIN, XMAX), (YMIN, YMAX), (ZMIN, ZMAX))]
    index = np.array([(i, j, k) for i in range(dims[0]) for j in range(dims[1]) for k in range(dims[2])])
    program = np.array([XMIN, YMIN, ZMIN]) + index * STEP
    rr = to_head(program)
    src = mne.setup_volume_source_space(pos=dict(rr=rr, nn=np.tile([0.0, 0.0, 1.0], (len(rr), 1))))
    sphere = mne.make_sphere_model(r0=tuple(to_head(np.array(SPHERE_CENTRE))), head_radius=SPHERE_RADIUS)
    fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False)
    kept = fwd['src'][0]['vertno']

    picks = mne.pick_types(info, meg=True, ref_meg=False, exclude='bads')
    evoked = mne.EvokedArray(raw.get_data()[:, FIRST:LAST + 1], info, tmin=0.0)
    epochs = mne.EpochsArray(raw.get_data()[None, :, FIRST:LAST + 1], info, baseline=None)
    data_cov = mne.compute_covariance(epochs, method='empirical')
    filters = mne.beamformer.make_lcmv(evoked.info, fwd, data_cov, reg=0.05, pick_ori='max-power',
                                       weight_norm='unit-noise-gain', reduce_rank=True)
    stc = mne.beamformer.apply_lcmv(evoked, filters)
    power = np.mean(stc.data ** 2, axis=1)
    best = int(kept[int(np.argmax(power))])
    golden = {
        'source': 'MNE ' + mne.__version__ + ' make_lcmv on ' + os.path.basename(DATASET),
        'first_sample': FIRST, 'last_sample': LAST,
        'region': {'min': [XMIN, YMIN, ZMIN], 'max': [XMAX, YMAX, ZMAX], 'step': STEP, 'dims': dims},
        'channels': len(picks), 'bad_channels': list(info['bads']),
        'compensation_grade': int(raw.compensation_grade),
        'grid_points_kept': int(len(kept)),
        'peak_voxel': [int(v) for v in index[best]],
        'peak_mm': [float(v) for v in program[best]],
    }
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        json.dump(golden, f, indent=1)
        f.write('\n')
    print(json.dumps(golden, indent=1))


if __name__ == '__main__':
    main()
