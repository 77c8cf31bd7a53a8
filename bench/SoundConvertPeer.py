"""Timing peer of SoundConvertBench: the sound format conversions as NumPy expressions.

Usage: SoundConvertPeer.py STEREO16 STEREO8 MONO16

The files hold raw samples: 16-bit stereo frames, 8-bit stereo frames (unsigned, 128 as zero)
and 16-bit mono samples. Each conversion is timed on its input, as the benchmark times ours:
8 to 16 bits ((b - 128) x 256), 16 to 8 bits (the high byte about 128), mono to stereo (each
sample twice), stereo to mono (the halves, truncated toward zero, added) and 44100 to 22050 Hz
(the same 129-tap Blackman-windowed sinc low-pass with the edge frames held, every other frame
kept). Prints "<name> <median seconds> <sum of the output about zero>"; "skip <reason>" when
NumPy cannot be imported."""
import sys
import time

RUNS = 9


def taps(np, factor):
    half = 32 * factor
    fc = 0.85 * 0.5 / factor
    n = np.arange(-half, half + 1)
    x = 2 * np.pi * fc * n
    with np.errstate(invalid="ignore", divide="ignore"):
        sinc = np.where(n == 0, 1.0, np.sin(x) / (np.pi * n) / (2 * fc))
    t = (n + half) / (2 * half)
    w = 0.42 - 0.5 * np.cos(2 * np.pi * t) + 0.08 * np.cos(4 * np.pi * t)
    h = sinc * w
    return h / h.sum()


def main():
    try:
        import numpy as np
    except ImportError as e:
        print(f"skip {e}")
        return
    s16 = np.fromfile(sys.argv[1], dtype=np.int16)
    u8 = np.fromfile(sys.argv[2], dtype=np.uint8)
    m16 = np.fromfile(sys.argv[3], dtype=np.int16)
    h = taps(np, 2)
    half = len(h) // 2

    def to16(b):
        return ((b.astype(np.int16) - 128) * 256).astype(np.int16)

    def to8(s):
        return ((s >> 8) + 128).astype(np.uint8)

    def mono_to_stereo(m):
        return np.repeat(m, 2)

    def halve(v):  # v / 2 truncated toward zero, as C divides
        return (v + ((v >> 15) & 1)) >> 1

    def stereo_to_mono(s):
        f = s.reshape(-1, 2)
        return halve(f[:, 0]) + halve(f[:, 1])

    def rate_half(s):
        f = s.reshape(-1, 2)
        out = np.empty(((len(f) + 1) // 2, 2), dtype=np.int16)
        for c in range(2):
            x = np.pad(f[:, c].astype(np.float64), half, mode="edge")
            y = np.convolve(x, h, mode="valid")[::2]
            out[:, c] = np.clip(np.round(y), -32768, 32767)
        return out

    cases = [
        ("to16", to16, u8, lambda o: int(o.sum(dtype=np.int64))),
        ("to8", to8, s16, lambda o: int(o.sum(dtype=np.int64)) - 128 * o.size),
        ("mono2stereo", mono_to_stereo, m16, lambda o: int(o.sum(dtype=np.int64))),
        ("stereo2mono", stereo_to_mono, s16, lambda o: int(o.sum(dtype=np.int64))),
        ("rate22050", rate_half, s16, lambda o: int(o.sum(dtype=np.int64))),
    ]
    for name, fn, data, checksum in cases:
        times = []
        for _ in range(RUNS):
            t = time.perf_counter()
            out = fn(data)
            times.append(time.perf_counter() - t)
        times.sort()
        print(f"{name} {times[len(times) // 2]!r} {checksum(out)}")


if __name__ == "__main__":
    main()
