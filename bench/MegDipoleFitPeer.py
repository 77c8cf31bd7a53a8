"""Timing peer of MegDipoleFitBench: mne.fit_dipole on the noisy 20 samples of the dipole fit
goldens (scripts/make_meg_dipole_fit_goldens.py builds the same sensors, sphere and data).

Prints "fit_dipole <median seconds of one call>" over a few calls, one thread; "skip <reason>"
(exit 0) when MNE cannot be imported."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("MKL_NUM_THREADS", "1")

RUNS = 5


def main():
    here = os.path.dirname(os.path.abspath(sys.argv[0] if sys.argv[0] else __file__))
    sys.path.insert(0, os.path.join(here, '..', 'scripts'))
    try:
        import mne
        import make_meg_dipole_fit_goldens as goldens
    except ImportError as error:
        print("skip", "cannot import MNE:", error)
        return
    mne.set_log_level('ERROR')
    sensors, info, sphere, cov, clean, noisy = goldens.simulate()
    times = []
    with goldens.CoilDefinitions(sensors):
        evoked = mne.EvokedArray(noisy, info, tmin=0.0, verbose=False)
        for _ in range(RUNS):
            t = time.perf_counter()
            mne.fit_dipole(evoked, cov, sphere, trans=None, n_jobs=1, verbose=False)
            times.append(time.perf_counter() - t)
    times.sort()
    print("fit_dipole", times[RUNS // 2])


if __name__ == '__main__':
    main()
