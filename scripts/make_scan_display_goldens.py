#!/usr/bin/python3
"""MNE's source peaks on the grid and samples of the program's source-scan tests (MNE 1.3).

Run with the system Python that has MNE (/usr/bin/python3 scripts/make_scan_display_goldens.py);
it rewrites app/tests/data/scan_display_lcmv.json (the recorded field) and
app/tests/data/scan_simulated_dipole.json (a dipole MNE simulated into the recording's own
pre-trigger noise), which the scan tests of the program read.

The tests scan ../shared/testdata/ctf/somMDYO-18av.ds from the Source menu over samples FIRST to
LAST of its first trial, on the grid below, and compare the peak of the image with the peaks
computed here on the same samples and grid points.

Everything here comes from MNE's own reading of the recording: its channels and coil geometry,
its bad channels (the recording's BadChannels file), its third-order gradient compensation (the
grade the samples are stored in, which make_forward_solution models), the trials' length and
pre-trigger samples of its resource file, and its transforms between the device, the CTF head
frame and its own head frame.

Frames. The program keeps head-frame positions in millimetres, x toward the patient's left, y up,
z back: a point p of the program is the point (-p_z, p_x, p_y) of the CTF head frame. MNE's head
frame is reached from there through dev_head_t . inv(dev_ctf_t), both of MNE's reading.

Grid: the time-domain scan window's default region, its corner (XMIN, YMIN, ZMIN) mm of the
program's frame, STEP mm apart, as many points per axis as the integer part of extent / step (the
scan's own dimensions), point (i, j, k) at corner + (i, j, k) * step. Sphere model centred at the mean of the
good measuring channels' positions (the program's default single sphere for a scan, computed here
from MNE's channel positions); MNE's sources are the grid points CLEARANCE mm nearer that centre
than the nearest sensor, each a free dipole.

Samples: every channel less its mean over the trial's pre-trigger samples (the recorded offsets of
the unfiltered average are some ten thousand times the evoked field).

Peaks, each the grid point where its measure is largest:
- 'lcmv': data covariance of the window's samples and noise covariance of the pre-trigger
  samples (both empirical), make_lcmv(reg=0.05,
  pick_ori='max-power', weight_norm='unit-noise-gain', reduce_rank=True: a sphere model's radial
  moments make no field), applied to the same samples; measure the mean output power.
- 'least_squares': the goodness of fit of a free dipole at the grid point, sample by sample (the
  share of the field's power that the point's lead fields explain, radial direction left out);
  measure its largest value over the window, as the time-domain scan images it.
No scan family of the program is a minimum-norm one: the time-domain scans solve each grid
point's lead fields by least squares (their singular value decomposition).

Simulated dipole: a dipole of SIM_MOMENT nAm at the grid point SIM_VOXEL, its direction tangential
(the grid point's lead fields' strongest right singular vector), a half sine over the
window, its field from MNE's compensated
forward added to the baseline-corrected samples NOISE_FIRST .. NOISE_FIRST + LAST - FIRST of the
same trial (before the stimulus); the fixture keeps that field per channel (fT, at every sample of
the window), which the test adds to the same samples of the recording it opened.
"""

import json
import os

import mne
import numpy as np
from mne.io.ctf.res4 import _read_res4

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'app', 'tests', 'data', 'scan_display_lcmv.json')
OUT_SIM = os.path.join(HERE, '..', 'app', 'tests', 'data', 'scan_simulated_dipole.json')
DATASET = os.path.join(HERE, '..', '..', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')
if not os.path.isdir(DATASET):
    DATASET = os.path.join('/work', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')

FIRST, LAST = 103, 110  # 22 to 38 ms after the stimulus, where one dipole explains three quarters of the field
XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX, STEP = -80.0, 80.0, 20.0, 120.0, -100.0, 100.0, 10.0
CLEARANCE = 20.0  # mm between the sources and the nearest sensor's distance from the centre
NOISE_FIRST = 20
SIM_VOXEL = (5, 5, 12)  # program point (-30, 70, 20) mm
SIM_MOMENT = 20.0  # nAm, at the waveform's peak
# The dipole's time course over the window: one half sine.
WAVEFORM = np.sin(np.pi * (np.arange(LAST - FIRST + 1) + 0.5) / (LAST - FIRST + 1))

mne.set_log_level('ERROR')


def to_ctf(p):
    """Program frame (any unit) to the CTF head frame (same unit)."""
    p = np.asarray(p, float)
    return np.stack([-p[..., 2], p[..., 0], p[..., 1]], axis=-1)


def peak_of(measure, kept, index, program):
    best = int(kept[int(np.argmax(measure))])
    return {'voxel': [int(v) for v in index[best]], 'mm': [float(v) for v in program[best]]}


def peaks(info, fwd, kept, index, program, window, baseline):
    """The three peaks of the samples `window` (channels x times, T) of MNE's channels."""
    picks = mne.pick_types(info, meg=True, ref_meg=False, exclude='bads')
    evoked = mne.EvokedArray(window, info, tmin=0.0)
    epochs = mne.EpochsArray(window[None], info, baseline=None)
    data_cov = mne.compute_covariance(epochs, method='empirical')
    noise = mne.EpochsArray(baseline[None], info, baseline=None)
    noise_cov = mne.compute_covariance(noise, method='empirical')
    filters = mne.beamformer.make_lcmv(evoked.info, fwd, data_cov, reg=0.05, noise_cov=noise_cov, pick_ori='max-power',
                                       weight_norm='unit-noise-gain', reduce_rank=True)
    stc = mne.beamformer.apply_lcmv(evoked, filters)
    out = {'lcmv': peak_of(np.mean(stc.data ** 2, axis=1), kept, index, program)}

    # The free dipole's goodness of fit at every grid point and sample, on MNE's lead fields.
    names = [info['ch_names'][p] for p in picks]
    fwd_picked = mne.pick_channels_forward(fwd, include=names, ordered=True)
    gain = fwd_picked['sol']['data']
    b = evoked.copy().pick(names).data
    power = np.sum(b ** 2, axis=0)
    gof = np.zeros(len(kept))
    whole = np.zeros(len(kept))
    for v in range(len(kept)):
        u, s, _ = np.linalg.svd(gain[:, 3 * v:3 * v + 3], full_matrices=False)
        u = u[:, s > s[0] * 1e-6][:, :2]
        explained = np.sum((u.T @ b) ** 2, axis=0)
        gof[v] = np.max(explained / power)
        whole[v] = np.sum(explained) / np.sum(power)
    out['least_squares'] = peak_of(gof, kept, index, program)
    out['least_squares_window'] = peak_of(whole, kept, index, program)
    out['least_squares_window']['gof'] = float(np.max(whole))

    return out, picks


def setup():
    """MNE's reading of the recording, the scan grid and its forward, and the first trial less
    its pre-trigger means: everything the peaks are computed from."""
    raw = mne.io.read_raw_ctf(DATASET, preload=True)
    info = raw.info
    res4 = _read_res4(DATASET)
    length, pre = int(res4['nsamp']), int(res4['pre_trig_pts'])
    ctf_to_head = info['dev_head_t']['trans'] @ np.linalg.inv(info['dev_ctf_t']['trans'])

    def to_head(p_mm):
        c = to_ctf(p_mm) / 1000.0
        return c @ ctf_to_head[:3, :3].T + ctf_to_head[:3, 3]

    # The scans' sphere: centred at the mean of the measuring channels' positions (the bad ones
    # left out), the forward's default single sphere.
    picks = mne.pick_types(info, meg=True, ref_meg=False, exclude='bads')
    dev_head = info['dev_head_t']['trans']
    head_ctf = np.linalg.inv(ctf_to_head)
    positions = np.array([info['chs'][p]['loc'][:3] for p in picks]) @ dev_head[:3, :3].T + dev_head[:3, 3]
    positions_ctf = (positions @ head_ctf[:3, :3].T + head_ctf[:3, 3]) * 1000.0
    positions_program = np.stack([positions_ctf[:, 1], positions_ctf[:, 2], -positions_ctf[:, 0]], axis=1)
    centre = positions_program.mean(axis=0)
    inside = np.min(np.linalg.norm(positions_program - centre, axis=1)) - CLEARANCE

    dims = [int((hi - lo) / STEP) for lo, hi in ((XMIN, XMAX), (YMIN, YMAX), (ZMIN, ZMAX))]
    index = np.array([(i, j, k) for i in range(dims[0]) for j in range(dims[1]) for k in range(dims[2])])
    program = np.array([XMIN, YMIN, ZMIN]) + index * STEP
    # Points at the sensors (the region's corners reach them) are no sources: MNE scans the
    # points CLEARANCE mm nearer the centre than the nearest sensor.
    within = np.linalg.norm(program - centre, axis=1) <= inside
    index, program = index[within], program[within]
    rr = to_head(program)
    src = mne.setup_volume_source_space(pos=dict(rr=rr, nn=np.tile([0.0, 0.0, 1.0], (len(rr), 1))))
    sphere = mne.make_sphere_model(r0=tuple(to_head(centre)), head_radius=inside / 1000.0)
    fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False)
    kept = fwd['src'][0]['vertno']

    # The first trial, each channel less its mean before the trigger.
    trial = raw.get_data()[:, :length]
    trial = trial - trial[:, :pre].mean(axis=1, keepdims=True)
    return dict(raw=raw, info=info, pre=pre, dims=dims, index=index, program=program, centre=centre, inside=inside,
                fwd=fwd, kept=kept, trial=trial)


def simulated_field(s):
    """The simulated dipole's field over the window (all of MNE's channels x samples, T), with the
    grid point's flat index and the dipole's direction in MNE's head frame."""
    info, fwd, kept, index = s['info'], s['fwd'], s['kept'], s['index']
    flat = int(np.flatnonzero((index == np.array(SIM_VOXEL)).all(axis=1))[0])
    column = int(np.searchsorted(kept, flat))
    assert kept[column] == flat, 'the simulated dipole lies outside the sphere'
    gain_all = fwd['sol']['data']
    _, _, vt = np.linalg.svd(gain_all[:, 3 * column:3 * column + 3], full_matrices=False)
    direction = vt[0]
    moment = SIM_MOMENT * 1e-9 * direction
    field = np.zeros((len(info['ch_names']), LAST - FIRST + 1))
    rows = [info['ch_names'].index(n) for n in fwd['sol']['row_names']]
    field[rows] = np.outer(gain_all[:, 3 * column:3 * column + 3] @ moment, WAVEFORM)
    return field, flat, direction


def main():
    s = setup()
    raw, info, pre, dims, index, program = s['raw'], s['info'], s['pre'], s['dims'], s['index'], s['program']
    centre, inside, fwd, kept, trial = s['centre'], s['inside'], s['fwd'], s['kept'], s['trial']
    baseline = trial[:, :pre]

    recorded, picks = peaks(info, fwd, kept, index, program, trial[:, FIRST:LAST + 1], baseline)
    golden = {
        'source': 'MNE ' + mne.__version__ + ' on ' + os.path.basename(DATASET),
        'first_sample': FIRST, 'last_sample': LAST, 'pre_trigger_samples': pre,
        'region': {'min': [XMIN, YMIN, ZMIN], 'max': [XMAX, YMAX, ZMAX], 'step': STEP, 'dims': dims},
        'channels': len(picks), 'bad_channels': list(info['bads']),
        'compensation_grade': int(raw.compensation_grade),
        'grid_points_kept': int(len(kept)),
        'sphere_centre_mm': [float(v) for v in centre], 'sources_within_mm': float(inside),
        'peak_voxel': recorded['lcmv']['voxel'], 'peak_mm': recorded['lcmv']['mm'],
        'peaks': recorded,
    }

    # A tangential dipole at SIM_VOXEL, its field added to samples before the stimulus.
    field, flat, direction = simulated_field(s)
    noise = trial[:, NOISE_FIRST:NOISE_FIRST + LAST - FIRST + 1]
    simulated, _ = peaks(info, fwd, kept, index, program, noise + field, baseline)
    meg = [info['ch_names'][p] for p in picks]
    noise_rms = float(np.sqrt(np.mean(noise[picks] ** 2)))
    field_rms = float(np.sqrt(np.mean(field[picks] ** 2)))
    sim = {
        'source': golden['source'], 'first_sample': FIRST, 'last_sample': LAST,
        'noise_first_sample': NOISE_FIRST, 'region': golden['region'],
        'dipole_voxel': list(SIM_VOXEL), 'dipole_mm': [float(v) for v in program[flat]],
        'moment_nAm': SIM_MOMENT, 'direction_mne_head': [float(v) for v in direction],
        'field_rms_fT': field_rms * 1e15, 'noise_rms_fT': noise_rms * 1e15,
        'peaks': simulated,
        'field_fT': {n: [round(float(v) * 1e15, 4) for v in field[info['ch_names'].index(n)]] for n in meg},
    }
    for path, value in ((OUT, golden), (OUT_SIM, sim)):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            json.dump(value, f, indent=1 if path == OUT else None)
            f.write('\n')
    print(json.dumps(golden, indent=1))
    print(json.dumps({k: v for k, v in sim.items() if k != 'field_fT'}, indent=1))


if __name__ == '__main__':
    main()
