#!/usr/bin/python3
"""Reference fields and lead fields of MNE-Python 1.3 for the forward-model tests.

Run with the system Python that has MNE (/usr/bin/python3 scripts/make_forward_goldens.py); it
rewrites source/meg_forward_leadfield/tests/data/MegForwardGoldens.inc,
MegForwardRecordingGoldens.inc and planar_helmet_raw.fif beside it, and
source/eeg_forward_leadfield/tests/data/EegForwardGoldens.inc, which the tests include, so
that the tests need no Python.

Frames. The system keeps positions in millimetres of its head frame, x toward the patient's
left, y up, z back; that frame is left-handed. MNE works in metres of right-handed frames. A
position p in the system frame is the point (-p_z, p_x, p_y) of the CTF head frame (x toward
the nose, y left, z up), which is the frame MNE computes in here; a field (and a lead-field
column) of MNE goes back by the same map. So the references below are physical: the field of
the same dipole at the same place, whatever the handedness of the frame that describes it.

1. Sarvas' field of a current dipole in a sphere centred at the origin (the private
   _do_sphere_field, the kernel of MNE's sphere forward): random field points, dipoles and
   moments, the field vector B.
2. Lead fields of the real CTF sensor array of ../shared/testdata/ctf/somMDYO-18av.ds as MNE's
   own reader gives it (mne.io.read_raw_ctf: each gradiometer's origin and normal in the device
   frame, MNE's coil definition placing the second coil 50 mm along that normal, the device to
   head transform; the coil radii from the areas of the resource file as MNE reads it) for
   sources of a 5 mm volume source space in a sphere model, by make_forward_solution. MNE is given,
   through use_coil_def, the integration points of the system's coil-integration rule (orders 2
   and 7: rings in the coil plane of radius sqrt(area / pi), built from the coil normal as the
   system builds them, with the system's weights), so that these check the formulas to 1e-10.
   The normals are MNE's: every one points as the samples read the flux (MNE turns those of a
   positive proper gain round and takes the gain's sign into the calibration).
2b. Lead fields of the two recordings as make_forward_solution gives them from MNE's own
   readings, nothing of this system fed in: the CTF average at its recorded third-order
   gradient (MNE compensates the lead fields with the reference coils through the recording's
   coefficients) and without it, and the 4D run (no compensation). The coil model is MNE's own
   accurate definition of each coil type with its points moved to the coil size the recording
   states (the areas of the CTF resource file, the loop radii of the 4D configuration): MNE's
   generic sizes differ from those, which alone moves a lead field by up to a percent near the
   sensors (printed, and noted in the file). Written to MegForwardRecordingGoldens.inc.
2c. The same for FIF recordings as MNE reads them, in MNE's device frame (which this system's FIF
   reader keeps): the CTF average as MNE wrote it to FIF (a fixture of the FIF reader; MNE's
   standard coil definitions, as a FIF file holds no coil sizes), with and without its
   gradient; and planar_helmet_raw.fif, written here: Vectorview planar gradiometers (T/m) and
   magnetometers where the CTF gradiometers are, with MNE's coil definitions of those types made
   discs of the same second moment of area (the coil model of this system; MNE's rectangles
   differ from them near the sensors, printed and noted).
3. EEG potentials of current dipoles in concentric spheres: the Legendre series of the
   homogeneous sphere, 1/(4 pi sigma_outer R^2) sum (2n+1)/n f^(n-1) c_n (n Q_r P_n(cos g) +
   Q_t P_n^1(cos g)) with f the source's eccentricity and g its angle to the electrode, times
   MNE's exact multi-shell factors c_n (mne.bem._fwd_eeg_get_multi_sphere_model_coeffs, 1 for
   one shell), summed over 300 terms. The one-shell series is checked here against MNE's closed
   form of the homogeneous sphere. Lengths in millimetres, conductivities in S/m.
"""

import math
import os
import tempfile

import mne
import numpy as np
from mne.forward._compute_forward import _do_sphere_field
from mne.io.constants import FIFF
from mne.forward._make_forward import _accuracy_dict, _create_meg_coils, _read_coil_defs  # noqa: F401
from mne.io.bti.bti import _read_config
from mne.io.ctf.res4 import _read_res4

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
OUT = os.path.join(ROOT, 'source', 'meg_forward_leadfield', 'tests', 'data', 'MegForwardGoldens.inc')
EEG_OUT = os.path.join(ROOT, 'source', 'eeg_forward_leadfield', 'tests', 'data', 'EegForwardGoldens.inc')
RECORDING_OUT = os.path.join(ROOT, 'source', 'meg_forward_leadfield', 'tests', 'data', 'MegForwardRecordingGoldens.inc')
DATASET = os.path.join(ROOT, '..', '..', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')
if not os.path.isdir(DATASET):
    DATASET = os.path.join('/work', 'shared', 'testdata', 'ctf', 'somMDYO-18av.ds')
BTI_RUN = os.path.join(os.path.dirname(DATASET), '..', 'bti', '4Dsim')
FIF_CTF = os.path.join(ROOT, 'outside', 'meg_reader_neuro_mag', 'tests', 'data', 'ctf_single_raw.fif')
FIF_VECTORVIEW = os.path.join(ROOT, 'source', 'meg_forward_leadfield', 'tests', 'data', 'planar_helmet_raw.fif')


def to_ctf(p):
    """System frame (any unit) to the CTF head frame (same unit)."""
    p = np.asarray(p, float)
    return np.stack([-p[..., 2], p[..., 0], p[..., 1]], axis=-1)


def to_sys(p):
    p = np.asarray(p, float)
    return np.stack([p[..., 1], p[..., 2], -p[..., 0]], axis=-1)


def sarvas_field(r, r0, q):
    """B at r (m, system frame) of dipole q at r0, sphere centred at the origin."""
    rc, r0c, qc = to_ctf(r), to_ctf(r0), to_ctf(q)
    G = _do_sphere_field(r0c[np.newaxis], np.tile(rc, (3, 1)), np.eye(3), np.ones(3), np.arange(3), np.zeros(3))
    return to_sys(G.T @ qc)


def point_cases():
    rng = np.random.default_rng(20240519)
    cases = []
    while len(cases) < 24:
        r0 = rng.uniform(-0.08, 0.08, 3)
        if np.linalg.norm(r0) > 0.08:
            continue
        u = rng.normal(size=3)
        r = u / np.linalg.norm(u) * rng.uniform(0.1, 0.14)
        q = rng.normal(size=3) * 1e-8
        cases.append((r, r0, q, sarvas_field(r, r0, q)))
    return cases


# The system's integration rule, restated from its description.
WEIGHTS = {2: [0.333333] * 3, 7: [0.12321] * 4 + [0.074074] * 4 + [0.052715] * 4}


def largest(v):
    a = np.abs(v)
    if a[2] > a[0] and a[2] > a[1]:
        return 2
    return 1 if a[1] > a[0] else 0


def ring_points(c, n, R, order):
    """Integration points of a coil (system frame): centre c, unit normal n, radius R."""
    n = n / np.sqrt(np.sum(n * n))
    k = largest(n)
    if n[k] == 1.0:
        p1, p2 = {0: ([0, 1, 0], [0, 0, 1]), 1: ([1, 0, 0], [0, 0, 1]), 2: ([1, 0, 0], [0, 1, 0])}[k]
        p1, p2 = np.array(p1, float), np.array(p2, float)
    else:
        t = {0: [n[1], -n[0], 0.0], 1: [0.0, n[2], -n[1]], 2: [-n[2], 0.0, n[0]]}[k]
        p1 = np.array(t) / np.linalg.norm(t)
        p2 = np.cross(n, p1)
        p2 /= np.linalg.norm(p2)
    pi = math.pi
    if order == 2:
        rings = [(0.7071067811865476 * R, i * 2 * pi / 3) for i in range(3)]
    else:
        rings = ([(0.45667 * R, (i - 0.5) * pi / 2) for i in range(4)] +
                 [(0.86603 * R, i * pi / 2) for i in range(4, 8)] +
                 [(0.911 * R, (i - 0.5) * pi / 2) for i in range(8, 12)])
    return [c + rho * math.cos(a) * p1 + rho * math.sin(a) * p2 for rho, a in rings], n


def read_ctf():
    return mne.io.read_raw_ctf(DATASET, preload=False, verbose=False)


def read_bti():
    return mne.io.read_raw_bti(os.path.join(BTI_RUN, 'c,rfDC'), config_fname=os.path.join(BTI_RUN, 'config'),
                               head_shape_fname=os.path.join(BTI_RUN, 'hs_file'), rename_channels=False,
                               preload=False, verbose=False)


def head_to_sys(info):
    """The map of MNE's head frame (m) into the system frame (m): the vendor's head frame (the
    inverse of ctf_head_t: x to the nose, y left, z up, which the readers of this system keep in
    their axes) then (y, z, -x). Returns (R, t) with p_sys = R p_head + t."""
    T = np.linalg.inv(info['ctf_head_t']['trans'])
    M = np.array([[0.0, 1.0, 0.0], [0.0, 0.0, 1.0], [-1.0, 0.0, 0.0]])
    return M @ T[:3, :3], M @ T[:3, 3]


def sys_to_head(info, p_sys):
    R, t = head_to_sys(info)
    return (np.asarray(p_sys, float) - t) @ R  # R is orthogonal: R^-1 = R^T


def meg_coil_points(info):
    """MNE's own coil model at accuracy 0 (the coil centres with their weights and normals) of
    every MEG channel, in the head frame: a list of (name, rmag, w, cosmag)."""
    picks = mne.pick_types(info, meg=True, ref_meg=False, exclude=[])
    chs = [info['chs'][p] for p in picks]
    coils = _create_meg_coils(chs, 0, info['dev_head_t'], _read_coil_defs())
    return [(c['chname'], c['rmag'], c['w'], c['cosmag']) for c in coils]


def ctf_sensors():
    """Measuring gradiometers as MNE reads them: per channel a list of (centre m, normal, turns,
    radius m), system frame. Centres, normals and weights are MNE's coil centres; the radius is
    that of the coil's area in the resource file as MNE's reader reads it."""
    info = read_ctf().info
    areas = {ch['ch_name']: ch['coil']['area'] for ch in _read_res4(DATASET)['chs']}
    R, t = head_to_sys(info)
    sensors = []
    for name, rmag, w, cosmag in meg_coil_points(info):
        coils = []
        for k in range(len(w)):
            coils.append((R @ rmag[k] + t, R @ cosmag[k], int(round(w[k])), math.sqrt(areas[name][k] / math.pi)))
        sensors.append((name, coils))
    return sensors


ORIGIN_SYS_MM = np.array([0.0, 40.0, -5.0])


def meg_lead_fields(sensors, order, sources_ctf):
    """make_forward_solution with the system's integration points; columns mapped to the system frame."""
    names = [name for name, _ in sensors]
    info = mne.create_info(names, 1000.0, 'mag')
    lines = []
    with info._unlock():
        info['dev_head_t'] = mne.transforms.Transform('meg', 'head', np.eye(4))
        for i, (name, coils) in enumerate(sensors):
            ch = info['chs'][i]
            ch['coil_type'] = 9000 + i
            ch['kind'] = FIFF.FIFFV_MEG_CH
            ch['coord_frame'] = FIFF.FIFFV_COORD_DEVICE
            ch['loc'] = np.array([0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1], float)
            t0 = abs(coils[0][2])
            points = []
            for centre, normal, turns, radius in coils:
                pts, n = ring_points(centre, normal, radius, order)
                for w, p in zip(WEIGHTS[order], pts):
                    points.append((w * turns / t0, to_ctf(p), to_ctf(n)))
            for accuracy in (0, 1, 2):
                lines.append('1 %d %d %d 1.0e-02 0.0 "system rule %d"' % (9000 + i, accuracy, len(points), order))
                for w, p, n in points:
                    lines.append('%.17g %.17g %.17g %.17g %.17g %.17g %.17g' % (w, *p, *n))
    sphere = mne.make_sphere_model(r0=tuple(to_ctf(ORIGIN_SYS_MM) / 1000.0), head_radius=None, verbose=False)
    src = mne.setup_volume_source_space(pos={'rr': sources_ctf, 'nn': np.tile([0.0, 0.0, 1.0], (len(sources_ctf), 1))},
                                        verbose=False)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'coil_def.dat')
        with open(path, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        with mne.use_coil_def(path):
            fwd = mne.make_forward_solution(info, trans=mne.transforms.Transform('head', 'mri', np.eye(4)), src=src,
                                            bem=sphere, meg=True, eeg=False, mindist=0.0, verbose=False)
    G = fwd['sol']['data']  # channels x (3 sources) in the CTF head frame
    n_src = len(sources_ctf)
    G = G.reshape(len(names), n_src, 3)
    return np.stack([G[:, :, 1], G[:, :, 2], -G[:, :, 0]], axis=-1)  # system components


def grid_sources():
    """Every 97th point of a 5 mm grid in a sphere of 75 mm about the origin (CTF head frame, m)."""
    src = mne.setup_volume_source_space(pos=5.0, sphere=tuple(to_ctf(ORIGIN_SYS_MM) / 1000.0) + (0.075,),
                                        mindist=0.0, exclude=0.0, verbose=False)
    rr = src[0]['rr'][src[0]['vertno']]
    return rr[::97][:16]


# The sphere of the recording checks: the MEG fit's default, (0, 40, 0) mm of the system frame.
RECORDING_SPHERE_SYS_M = np.array([0.0, 0.040, 0.0])


def recording_sources(info, count=16):
    """Points of a 10 mm grid within 70 mm of the sphere centre that lie at least 25 mm from
    every MEG coil (system frame, m), spread over the grid."""
    R, t = head_to_sys(info)
    coils = np.concatenate([rmag for _, rmag, _, _ in meg_coil_points(info)]) @ R.T + t
    g = np.arange(-0.07, 0.0701, 0.01)
    pts = np.array([[x, y, z] for x in g for y in g for z in g if x * x + y * y + z * z <= 0.07 ** 2 + 1e-12])
    pts = pts + RECORDING_SPHERE_SYS_M
    near = np.min(np.linalg.norm(pts[:, None, :] - coils[None, :, :], axis=2), axis=1)
    pts = pts[near >= 0.025]
    step = max(1, len(pts) // count)
    return pts[::step][:count]


def recording_lead_fields(info, sources_sys, coil_def=None):
    """make_forward_solution on MNE's reading (its compensation as info holds it), columns in
    the system frame: [channel][source][component], T/(A m); the channel names."""
    head = sys_to_head(info, sources_sys)
    centre = sys_to_head(info, RECORDING_SPHERE_SYS_M)
    sphere = mne.make_sphere_model(r0=tuple(centre), head_radius=None, verbose=False)
    src = mne.setup_volume_source_space(pos={'rr': head, 'nn': np.tile([0.0, 0.0, 1.0], (len(head), 1))},
                                        verbose=False)

    def forward():
        return mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False, mindist=0.0,
                                         verbose=False)
    if coil_def is None:
        fwd = forward()
    else:
        with mne.use_coil_def(coil_def):
            fwd = forward()
    R, _ = head_to_sys(info)
    G = fwd['sol']['data'].reshape(len(fwd['info']['ch_names']), len(head), 3)
    return G @ R.T, fwd['info']['ch_names']


def sized_coil_def(info, radii, folder):
    """MNE's own accurate coil definition of each MEG channel's coil type with every coil's points
    moved about the coil's centre to the coil radius the recording gives (radii: channel name
    to radius in metres), as a coil definition per channel; returns (path, info with the
    channels' coil types set to them, the gradient order bits kept)."""
    templates = {int(c['coil_type']): c for c in _read_coil_defs(verbose=False) if c['accuracy'] == 2}
    info = info.copy()
    lines = []
    with info._unlock():
        for i, ch in enumerate(info['chs']):
            if ch['kind'] not in (FIFF.FIFFV_MEG_CH, FIFF.FIFFV_REF_MEG_CH) or ch['ch_name'] not in radii:
                continue
            t = templates[ch['coil_type'] & 0xFFFF]
            rmag = np.array(t['rmag'], float)
            w = np.array(t['w'], float)
            # The points of one coil share the sign of their weights.
            for sign in (1.0, -1.0):
                group = np.sign(w) == sign
                if group.any():
                    centre = rmag[group].mean(axis=0)
                    rmag[group] = centre + (rmag[group] - centre) * radii[ch['ch_name']] / (t['size'] / 2)
            for accuracy in (0, 1, 2):
                lines.append('%d %d %d %d %.6e %.6e "%s at the recording\'s coil size"'
                             % (int(t['coil_class']), 9000 + i, accuracy, len(w), 2 * radii[ch['ch_name']],
                                t['base'], ch['ch_name']))
                for k in range(len(w)):
                    lines.append('%.17g %.17g %.17g %.17g %.17g %.17g %.17g' % (w[k], *rmag[k], *t['cosmag'][k]))
            ch['coil_type'] = (9000 + i) | (ch['coil_type'] & ~0xFFFF)
    path = os.path.join(folder, 'coil_def.dat')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    return path, info


def disc_coil_def(info, folder):
    """MNE's own accurate coil definition of each MEG channel's coil type with every coil (the
    points of one sign of weight) made a disc of the same centre, total weight and second moment
    of area, integrated by MNE's seven-point disc rule: the coil model of this system, which
    integrates each coil as a disc. Returns (path, info with per-channel coil types)."""
    templates = {int(c['coil_type']): c for c in _read_coil_defs(verbose=False) if c['accuracy'] == 2}
    info = info.copy()
    lines = []
    with info._unlock():
        for i, ch in enumerate(info['chs']):
            if ch['kind'] not in (FIFF.FIFFV_MEG_CH, FIFF.FIFFV_REF_MEG_CH):
                continue
            t = templates[ch['coil_type'] & 0xFFFF]
            rmag = np.array(t['rmag'], float)
            w = np.array(t['w'], float)
            points = []
            for sign in (1.0, -1.0):
                group = np.sign(w) == sign
                if not group.any():
                    continue
                total = w[group].sum()
                a = np.abs(w[group])
                centre = (a[:, None] * rmag[group]).sum(axis=0) / a.sum()
                rho2 = (a * np.sum((rmag[group] - centre)[:, :2] ** 2, axis=1)).sum() / a.sum()
                radius = math.sqrt(2.0 * rho2)
                rho = math.sqrt(2.0 / 3.0) * radius
                points.append((total / 4.0, centre))
                for k in range(6):
                    points.append((total / 8.0, centre + [rho * math.cos(k * math.pi / 3), rho * math.sin(k * math.pi / 3), 0.0]))
            for accuracy in (0, 1, 2):
                lines.append('%d %d %d %d %.6e %.6e "%s as discs"' % (int(t['coil_class']), 9000 + i, accuracy,
                                                                    len(points), t['size'], t['base'], ch['ch_name']))
                for wk, p in points:
                    lines.append('%.17g %.17g %.17g %.17g 0.0 0.0 1.0' % (wk, *p))
            ch['coil_type'] = (9000 + i) | (ch['coil_type'] & ~0xFFFF)
    path = os.path.join(folder, 'coil_def.dat')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    return path, info


def ctf_radii():
    """The radius of each CTF channel's first coil from its area in the resource file."""
    return {ch['ch_name']: math.sqrt(ch['coil']['area'][0] / math.pi) for ch in _read_res4(DATASET)['chs']}


def bti_radii():
    """The radius of each 4D channel's first loop in the run's configuration."""
    config = _read_config(os.path.join(BTI_RUN, 'config'))
    return {ch['name']: float(ch['loops'][0]['radius']) for ch in config['chs'] if ch.get('loops')}


def relative_rows(a, b):
    return np.linalg.norm((a - b).reshape(len(a), -1), axis=1) / np.linalg.norm(b.reshape(len(b), -1), axis=1)


def write_planar_helmet():
    """A FIF recording of planar gradiometers and magnetometers of the Vectorview types (3012 and
    3022) where the CTF average has its gradiometers: per place a planar pair of crossed
    gradiometers and a magnetometer, their coil frames about MNE's normal of the CTF coil, and a
    few samples of zeros; MNE writes it, and reads back the recording the lead fields are made
    from."""
    ctf = read_ctf()
    picks = mne.pick_types(ctf.info, meg=True, ref_meg=False, exclude=[])[::3]
    names, locs, kinds = [], [], []
    for p in picks:
        ch = ctf.info['chs'][p]
        loc = ch['loc'].copy()
        r0, ex, ey, ez = loc[:3], loc[3:6], loc[6:9], loc[9:12]
        base = ch['ch_name'][:5]
        names += [base + 'G1', base + 'G2', base + 'M']
        locs += [np.concatenate([r0, ex, ey, ez]), np.concatenate([r0, ey, -ex, ez]), np.concatenate([r0, ex, ey, ez])]
        kinds += ['grad', 'grad', 'mag']
    info = mne.create_info(names, 1000.0, kinds)
    with info._unlock():
        info['dev_head_t'] = ctf.info['dev_head_t']
        for ch, loc in zip(info['chs'], locs):
            ch['loc'] = loc
            ch['coil_type'] = FIFF.FIFFV_COIL_VV_PLANAR_T1 if ch['kind'] == FIFF.FIFFV_MEG_CH and ch['unit'] == FIFF.FIFF_UNIT_T_M else FIFF.FIFFV_COIL_VV_MAG_T1
        info['bads'] = [names[0]]
    raw = mne.io.RawArray(np.zeros((len(names), 8)), info, verbose=False)
    raw.save(FIF_VECTORVIEW, overwrite=True, verbose=False)
    return mne.io.read_raw_fif(FIF_VECTORVIEW, verbose=False)


def device_frame(info):
    """The same info with the head frame the device frame, as this system's FIF reader keeps the
    channels (the device's x right, y forward, z up in the system's axes): dev_head_t the identity
    and ctf_head_t the turn from those axes to the CTF ones (x forward, y left, z up)."""
    info = info.copy()
    turn = np.array([[0.0, -1.0, 0.0, 0.0], [1.0, 0.0, 0.0, 0.0], [0.0, 0.0, 1.0, 0.0], [0.0, 0.0, 0.0, 1.0]])
    with info._unlock():
        info['dev_head_t'] = mne.transforms.Transform('meg', 'head', np.eye(4))
        info['ctf_head_t'] = mne.transforms.Transform('ctf_head', 'head', turn)
    return info


def recording_goldens():
    out = ['// Made by scripts/make_forward_goldens.py from MNE-Python %s; do not edit.' % mne.__version__,
           '// Lead fields of the shared recordings by make_forward_solution from MNE\'s own readings and',
           '// coil definitions: [channel][source][component] in T/(A m), system frame (x left, y up,',
           '// z back); sources in metres, sphere centre (0, 40, 0) mm.', '']
    out.append('constexpr double kRecordingSphereM[] = {%s};' % fmt(RECORDING_SPHERE_SYS_M))
    raw = read_ctf()
    sources = recording_sources(raw.info)
    sources_ctf = sources
    raw0 = raw.copy().apply_gradient_compensation(0)
    with tempfile.TemporaryDirectory() as folder:
        path, info3 = sized_coil_def(raw.info, ctf_radii(), folder)
        G3, names = recording_lead_fields(info3, sources, coil_def=path)
        path, info0 = sized_coil_def(raw0.info, ctf_radii(), folder)
        G0, names0 = recording_lead_fields(info0, sources, coil_def=path)
    assert names == names0
    G3std, _ = recording_lead_fields(raw.info, sources)
    print('CTF: compensation changes the lead fields by %.3f (median), %.3f (max) of each channel'
          % (np.median(relative_rows(G3, G0)), relative_rows(G3, G0).max()))
    r = relative_rows(G3, G3std)
    print('CTF: MNE\'s standard coil definitions against those at the file\'s coil sizes: %.4f (median), '
          '%.4f (max) of each channel' % (np.median(r), r.max()))
    out.append('// The CTF average: %d channels (the file\'s order), %d sources; MNE\'s standard coil definitions' % (len(names), len(sources)))
    out.append('// (their coils smaller than the areas of the resource file) differ from these by %.2f%% (median)' % (100 * np.median(r)))
    out.append('// and %.2f%% (largest) of a channel.' % (100 * r.max()))
    out.append('constexpr int kCtfChannels = %d;' % len(names))
    out.append('constexpr int kCtfSources = %d;' % len(sources))
    out.append('constexpr const char* kCtfNames[] = {%s};' % ', '.join('"%s"' % n for n in names))
    out.append('constexpr double kCtfSourceM[] = {%s};' % fmt(sources))
    for label, G in (('Grade3', G3), ('Grade0', G0)):
        out.append('// At gradient order %s.' % label[-1])
        out.append('constexpr double kCtfLeadField%s[] = {' % label)
        for row in G:
            out.append('    ' + ', '.join('%.8g' % v for v in row.ravel()) + ',')
        out.append('};')
    # The CTF average as MNE wrote it to FIF, read by MNE: its standard coil definitions, which
    # this system's FIF reader lays out as well (a FIF file holds no coil areas).
    fif = mne.io.read_raw_fif(FIF_CTF, verbose=False)
    finfo = device_frame(fif.info)
    fsources = recording_sources(finfo)
    F3, fnames = recording_lead_fields(finfo, fsources)
    F0, _ = recording_lead_fields(device_frame(fif.copy().apply_gradient_compensation(0).info), fsources)
    assert fnames == names
    out.append('// The CTF average written to FIF by MNE (ctf_single_raw.fif of the FIF reader\'s fixtures),')
    out.append('// MNE\'s standard coil definitions, in the device frame (as the FIF reader keeps it).')
    out.append('constexpr int kFifCtfSources = %d;' % len(fsources))
    out.append('constexpr double kFifCtfSourceM[] = {%s};' % fmt(fsources))
    for label, G in (('Grade3', F3), ('Grade0', F0)):
        out.append('constexpr double kFifCtfLeadField%s[] = {' % label)
        for row in G:
            out.append('    ' + ', '.join('%.8g' % v for v in row.ravel()) + ',')
        out.append('};')
    # Planar gradiometers and magnetometers of the Vectorview types: their values in T/m and T.
    vv = write_planar_helmet()
    vinfo = device_frame(vv.info)
    vsources = recording_sources(vinfo)
    with tempfile.TemporaryDirectory() as folder:
        path, dinfo = disc_coil_def(vinfo, folder)
        V, vnames = recording_lead_fields(dinfo, vsources, coil_def=path)
    Vstd, _ = recording_lead_fields(vinfo, vsources)
    r = relative_rows(V, Vstd)
    print('Vectorview: MNE\'s rectangular coils against discs of their second moments: %.4f (median), %.4f (max) '
          'of each channel' % (np.median(r), r.max()))
    out.append('// Planar gradiometers (T/m) and magnetometers of the Vectorview types in planar_helmet_raw.fif,')
    out.append('// device frame; every channel (the file marks the first bad). MNE\'s coil definitions with each')
    out.append('// loop a disc of its second moment of area, as this system integrates it; MNE\'s rectangular')
    out.append('// loops differ from these by %.2f%% (median) and %.2f%% (largest) of a channel.' % (100 * np.median(r), 100 * r.max()))
    out.append('constexpr int kPlanarChannels = %d;' % len(vnames))
    out.append('constexpr int kPlanarSources = %d;' % len(vsources))
    out.append('constexpr const char* kPlanarNames[] = {%s};' % ', '.join('"%s"' % n for n in vnames))
    out.append('constexpr double kPlanarSourceM[] = {%s};' % fmt(vsources))
    out.append('constexpr double kPlanarLeadField[] = {')
    for row in V:
        out.append('    ' + ', '.join('%.8g' % v for v in row.ravel()) + ',')
    out.append('};')
    raw = read_bti()
    sources = recording_sources(raw.info)
    with tempfile.TemporaryDirectory() as folder:
        path, info = sized_coil_def(raw.info, bti_radii(), folder)
        G, names = recording_lead_fields(info, sources, coil_def=path)
    Gstd, _ = recording_lead_fields(raw.info, sources)
    r = relative_rows(G, Gstd)
    print('4D: MNE\'s standard magnetometer definition against the loops of the configuration: %.4f (median), '
          '%.4f (max) of each channel' % (np.median(r), r.max()))
    out.append('// The 4D run: %d magnetometers, %d sources; MNE\'s standard coil definition differs from' % (len(names), len(sources)))
    out.append('// these by %.2f%% (median) and %.2f%% (largest) of a channel.' % (100 * np.median(r), 100 * r.max()))
    out.append('constexpr int kBtiChannels = %d;' % len(names))
    out.append('constexpr int kBtiSources = %d;' % len(sources))
    out.append('constexpr const char* kBtiNames[] = {%s};' % ', '.join('"%s"' % n for n in names))
    out.append('constexpr double kBtiSourceM[] = {%s};' % fmt(sources))
    out.append('constexpr double kBtiLeadField[] = {')
    for row in G:
        out.append('    ' + ', '.join('%.8g' % v for v in row.ravel()) + ',')
    out.append('};')
    with open(RECORDING_OUT, 'w') as f:
        f.write('\n'.join(out) + '\n')


def eeg_series(electrode, source, radii, sigmas, terms=300):
    """Potentials of unit moments along x, y, z (volts per A m with lengths in mm)."""
    from scipy.special import eval_legendre, lpmv
    R = radii[-1]
    r = np.asarray(electrode, float)
    r0 = np.asarray(source, float)
    rhat = r / np.linalg.norm(r)
    b = np.linalg.norm(r0)
    r0hat = r0 / b
    x = float(np.clip(np.dot(rhat, r0hat), -1.0, 1.0))
    t = rhat - x * r0hat
    s = np.linalg.norm(t)
    that = t / s if s > 1e-15 else np.zeros(3)
    if len(radii) == 1:
        c = np.ones(terms - 1)
    else:
        layers = [dict(rel_rad=ri / R, sigma=si) for ri, si in zip(radii, sigmas)]
        c = mne.bem._fwd_eeg_get_multi_sphere_model_coeffs(dict(layers=layers), terms)
    radial = tangential = 0.0
    f = b / R
    for n in range(1, terms):
        w = (2 * n + 1) / n * f ** (n - 1) * c[n - 1]
        radial += w * n * eval_legendre(n, x)
        tangential += w * -lpmv(1, n, x)  # without the Condon-Shortley phase
    K = 1.0 / (4 * math.pi * sigmas[-1] * R * R)
    return K * (radial * r0hat + tangential * that)


def check_homogeneous_series():
    """The one-shell series against MNE's closed form of the homogeneous sphere (sigma 1)."""
    from mne.forward._compute_forward import _eeg_spherepot_coil
    rng = np.random.default_rng(3)
    for _ in range(5):
        u = rng.normal(size=3)
        e = u / np.linalg.norm(u) * 0.095
        src = rng.uniform(-0.05, 0.05, 3)
        sphere = dict(r0=np.zeros(3), layers=[dict(rad=0.095)], nfit=1, mu=np.array([1.0]), lambda_=None)
        sphere['lambda'] = np.array([1.0])
        coil = [dict(rmag=e[np.newaxis], cosmag=np.array([[0.0, 0.0, 1.0]]), w=np.array([1.0]))]
        closed = _eeg_spherepot_coil(src[np.newaxis], coil, sphere)[:, 0]
        series = eeg_series(e * 1000, src * 1000, [95.0], [1.0]) * 1e6  # to metres
        assert np.allclose(series, closed, rtol=1e-11, atol=1e-14 * np.max(np.abs(closed))), (series, closed)


EEG_MODELS = [
    # name, radii (innermost first), conductivities
    ('OneShell', [95.0], [0.33]),
    ('ModelDefaults', [84.0, 86.67, 94.64, 95.0], [1.0, 3.0, 0.0125, 1.0]),
    ('ThreeShells', [88.0, 92.0, 100.0], [0.33, 0.0042, 0.33]),
    ('FourShells', [85.5, 87.4, 92.15, 95.0], [0.33, 1.0, 0.004, 0.33]),
]


def eeg_pairs(inner, outer):
    """Electrodes on the outer sphere and sources inside the inner one, with the special cases:
    a source near the centre, on the z axis (both signs), on the electrode's ray and opposite."""
    rng = np.random.default_rng(11)
    pairs = []
    for ecc in (0.05, 0.3, 0.55, 0.7, 0.8, 0.85, 0.88):
        for _ in range(2):
            u = rng.normal(size=3)
            v = rng.normal(size=3)
            e = u / np.linalg.norm(u) * outer
            src = v / np.linalg.norm(v) * min(ecc * outer, 0.999 * inner)
            pairs.append((e, src))
    e = np.array([0.3, 0.8, -0.5])
    e = e / np.linalg.norm(e) * outer
    pairs.append((e, np.array([0.0, 0.0, 0.5])))
    pairs.append((e, np.array([0.0, 0.0, 40.0])))
    pairs.append((e, np.array([0.0, 0.0, -40.0])))
    pairs.append((e, e / outer * 0.8 * inner))
    pairs.append((e, -e / outer * 0.8 * inner))
    return pairs


def fmt(values):
    return ', '.join('%.17g' % v for v in np.ravel(values))


def main():
    out = ['// Made by scripts/make_forward_goldens.py from MNE-Python %s; do not edit.' % mne.__version__,
           '// Positions in metres of the system frame (x left, y up, z back), fields in tesla.', '']
    cases = point_cases()
    out.append('// Sarvas field: r, r0, q, B per case.')
    out.append('constexpr int kPointCases = %d;' % len(cases))
    out.append('constexpr double kPointData[] = {')
    for r, r0, q, B in cases:
        out.append('    ' + fmt(np.concatenate([r, r0, q, B])) + ',')
    out.append('};')
    out.append('')

    sensors = ctf_sensors()
    out.append('// The measuring gradiometers of somMDYO-18av.ds, system frame: per coil centre (mm),')
    out.append('// normal (as MNE reads it: the samples read the flux along it), turns and radius (mm).')
    out.append('constexpr int kSensors = %d;' % len(sensors))
    out.append('constexpr int kCoilsPerSensor = 2;')
    out.append('constexpr const char* kSensorNames[] = {%s};' % ', '.join('"%s"' % n for n, _ in sensors))
    out.append('constexpr double kCoilData[] = {')
    for _, coils in sensors:
        assert len(coils) == 2
        row = []
        for centre, normal, turns, radius in coils:
            row += list(centre * 1000.0) + list(normal) + [turns, radius * 1000.0]
        out.append('    ' + fmt(row) + ',')
    out.append('};')
    out.append('')
    sources = grid_sources()
    out.append('// Source positions (mm, system frame) and the lead-field sphere centre (mm).')
    out.append('constexpr int kSources = %d;' % len(sources))
    out.append('constexpr double kSourceMm[] = {%s};' % fmt(to_sys(sources) * 1000.0))
    out.append('constexpr double kOriginMm[] = {%s};' % fmt(ORIGIN_SYS_MM))
    for order in (2, 7):
        G = meg_lead_fields(sensors, order, sources)
        out.append('// Lead fields of integration order %d, [sensor][source][component], T/(A m).' % order)
        out.append('constexpr double kLeadFieldOrder%d[] = {' % order)
        for s in range(len(sensors)):
            out.append('    ' + fmt(G[s]) + ',')
        out.append('};')
    with open(OUT, 'w') as f:
        f.write('\n'.join(out) + '\n')
    recording_goldens()

    check_homogeneous_series()
    out = ['// Made by scripts/make_forward_goldens.py from MNE-Python %s; do not edit.' % mne.__version__,
           '// Positions in millimetres; per pair electrode, source and the potentials of unit moments',
           '// along x, y, z (V per A m with lengths in millimetres).', '']
    for name, radii, sigmas in EEG_MODELS:
        pairs = eeg_pairs(radii[0], radii[-1])
        out.append('constexpr double k%sRadii[] = {%s};' % (name, fmt(radii)))
        out.append('constexpr double k%sSigma[] = {%s};' % (name, fmt(sigmas)))
        out.append('constexpr int k%sPairs = %d;' % (name, len(pairs)))
        out.append('constexpr double k%sData[] = {' % name)
        for e, src in pairs:
            out.append('    ' + fmt(np.concatenate([e, src, eeg_series(e, src, radii, sigmas)])) + ',')
        out.append('};')
        out.append('')
    with open(EEG_OUT, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
