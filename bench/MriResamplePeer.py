"""Timing peer of MriResampleBench: scipy.ndimage.affine_transform(order=1) on the volume the bench
wrote, with the bench's index map.

Usage: MriResamplePeer.py VOLUME.raw NX NY NZ M00 M01 M02 M10 M11 M12 M20 M21 M22 T0 T1 T2 OUT.raw

VOLUME.raw holds NX*NY*NZ little-endian uint16 words (z fastest); the output has the same shape,
output[j] = input sampled at M j + T. Prints "scipy <median seconds of 3 calls>" and writes the
last result as float64 to OUT.raw. Without NumPy or SciPy it prints "skip <reason>" and exits 0."""
import os
import sys
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")


def main():
    if len(sys.argv) != 18:
        print("skip usage: MriResamplePeer.py VOLUME.raw NX NY NZ M(9) T(3) OUT.raw")
        return
    try:
        import numpy as np
        from scipy import ndimage
    except ImportError as e:
        print(f"skip {e}")
        return
    shape = tuple(int(v) for v in sys.argv[2:5])
    m = np.array([float(v) for v in sys.argv[5:14]]).reshape(3, 3)
    t = np.array([float(v) for v in sys.argv[14:17]])
    vol = np.fromfile(sys.argv[1], dtype="<u2").reshape(shape)
    times = []
    out = None
    for _ in range(3):
        start = time.perf_counter()
        out = ndimage.affine_transform(vol, m, offset=t, output_shape=shape, order=1, mode="constant",
                                       output=np.float64)
        times.append(time.perf_counter() - start)
    times.sort()
    out.astype("<f8").tofile(sys.argv[17])
    print(f"scipy {times[1]}")


if __name__ == "__main__":
    main()
