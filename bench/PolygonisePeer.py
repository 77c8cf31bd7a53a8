"""Timing peer of PolygoniseBench: scikit-image's marching_cubes on the volume the bench wrote.

Usage: PolygonisePeer.py VOLUME.npy ISO

The bench writes its noisy sphere as a float32 .npy file (axes x, y, z), so both sides polygonise
identical bytes. For each method (lewiner, then lorensen) the script prints
"<method> <best seconds> <vertices> <faces>", the best of several runs on one thread. Gradient
normals are part of marching_cubes' work. When NumPy or scikit-image cannot be imported it prints
"skip <reason>" and exits with 0, so the bench still reports its own figures."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")

RUNS = 3


def main():
    if len(sys.argv) != 3:
        print("skip usage: PolygonisePeer.py VOLUME.npy ISO")
        return
    try:
        import numpy as np
        from skimage import measure
    except ImportError as error:
        print("skip", "cannot import NumPy or scikit-image:", error)
        return
    vol = np.load(sys.argv[1])
    iso = float(sys.argv[2])
    for method in ("lewiner", "lorensen"):
        best = float("inf")
        for _ in range(RUNS):
            t = time.perf_counter()
            verts, faces, _normals, _values = measure.marching_cubes(vol, level=iso, method=method)
            best = min(best, time.perf_counter() - t)
        print(method, f"{best:.6f}", len(verts), len(faces))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
