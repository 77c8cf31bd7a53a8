"""Timing peer of ImageScaleBench: Pillow's bilinear resize of a 256 x 256 RGBX picture to
1024 x 1024.

Prints "bilinear <seconds>", the best of many runs."""
import time

import numpy as np
from PIL import Image

RUNS = 30

rng = np.random.default_rng(1)
pic = Image.fromarray(rng.integers(0, 256, size=(256, 256, 4), dtype=np.uint8), "RGBX")
best = float("inf")
for _ in range(RUNS):
    t = time.perf_counter()
    pic.resize((1024, 1024), Image.BILINEAR)
    best = min(best, time.perf_counter() - t)
print("bilinear", best)
