"""Timing peer of SurfaceMeshBench: scikit-image's classic marching cubes of the bench's words.

Usage: SurfaceMeshPeer.py WORDS.u16 N LEVEL STEP

Loads the N^3 raw little-endian uint16 volume the bench wrote (axes x, y, z), subsamples it by STEP on every axis and
runs marching_cubes(method="lorensen") on it, best of three runs on one thread (one at step 1).
Prints "lorensen <seconds> <faces> <peak MiB> <MiB after loading>"; the peak is this process's
VmHWM (the interpreter and its libraries included). Prints "skip <reason>" and exits with 0
when NumPy or scikit-image cannot be imported."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")


def vm_hwm_mib():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def main():
    if len(sys.argv) != 5:
        print("skip usage: SurfaceMeshPeer.py WORDS.u16 N LEVEL STEP")
        return
    try:
        import numpy as np
        from skimage import measure
    except ImportError as error:
        print("skip", "cannot import NumPy or scikit-image:", error)
        return
    n = int(sys.argv[2])
    words = np.fromfile(sys.argv[1], dtype="<u2").reshape(n, n, n)
    level = float(sys.argv[3])
    step = int(sys.argv[4])
    loaded = vm_hwm_mib()
    best, faces = float("inf"), 0
    for _ in range(1 if step == 1 else 3):
        t = time.perf_counter()
        _verts, f, _normals, _values = measure.marching_cubes(words[::step, ::step, ::step], level=level,
                                                              method="lorensen")
        best = min(best, time.perf_counter() - t)
        faces = len(f)
    print("lorensen", f"{best:.6f}", faces, f"{vm_hwm_mib():.1f}", f"{loaded:.1f}")


if __name__ == "__main__":
    main()
