#!/usr/bin/python3
"""Reference figures of the coherence link network statistics, from networkx.

Ten channels: nine MEG sensors at seeded positions on a 100 mm sphere and channel 7 without a
sensor. A seeded 10 x 10 matrix of 4 time slices per cell (symmetric except pair (2, 5), whose
(5, 2) direction is scaled down); the selection covers slices 1 and 2. Two nodes are linked when
either direction's selection mean reaches 0.55 in magnitude (or always, without threshold).
networkx gives the degrees, the clustering coefficients and the triangles; the distances are
those between the sensor positions. Writes
render3d/meg_data_show_channel_coherence_3d_d3d/tests/data/CxcLinkNetworkGoldens.h.
Run with /usr/bin/python3.
"""
import math
import os

import networkx as nx
import numpy as np

N, T, THR, NOSENSOR = 10, 4, 0.55, 7
rng = np.random.default_rng(20261231)
theta = rng.uniform(0.2, 1.3, N)
phi = rng.uniform(-math.pi, math.pi, N)
pos = np.stack([100 * np.sin(theta) * np.cos(phi), 100 * np.sin(theta) * np.sin(phi), 100 * np.cos(theta)], axis=1)
base = rng.uniform(-1.0, 1.0, size=(N, N))
vals = base[:, :, None] + rng.uniform(-0.05, 0.05, size=(N, N, T))
iu = np.triu_indices(N, 1)
vals[iu[1], iu[0], :] = vals[iu[0], iu[1], :]
vals[2, 5, :] = 0.9
vals[5, 2, :] = 0.1  # one direction only reaches the threshold
mean = vals[:, :, 1:3].mean(axis=2)
nodes = [i for i in range(N) if i != NOSENSOR]


def stats(xs):
    xs = np.asarray(xs, dtype=float)
    if xs.size == 0:
        return [0.0] * 5 + [0]
    return [math.fsum(xs), float(xs.min()), math.fsum(xs) / xs.size, float(xs.max()),
            math.sqrt(math.fsum(xs * xs) / xs.size), int(xs.size)]


def llround(x):
    return int(math.floor(x + 0.5))


def case(use_threshold):
    g = nx.Graph()
    g.add_nodes_from(nodes)
    for i in nodes:
        for j in nodes:
            if i != j and (not use_threshold or abs(mean[i, j]) >= THR or abs(mean[j, i]) >= THR):
                g.add_edge(i, j)
    clus, tri = nx.clustering(g), nx.triangles(g)
    hubs, edges, paths, clce, clcex = [], [], [], [], []
    for i in sorted(nodes):
        k = g.degree(i)
        if k == 0:
            continue
        hubs.append(k)
        for j in sorted(g.neighbors(i)):
            edges.append(mean[i, j])
            paths.append(float(np.linalg.norm(pos[i] - pos[j])))
        if k > 1:
            clce.append(clus[i])
            clcex.append(2.0 * tri[i] / ((N - 1) * N))
    # The report prints whole degrees: the mean and the mean square are integer divisions.
    h = np.asarray(hubs, dtype=np.int64)
    hub = [int(h.min()), int(h.sum() // h.size), int(h.max()), int(math.sqrt(int((h * h).sum() // h.size)))]
    return dict(E=int(h.sum()), sources=len(hubs), C=len(clce), hub=hub, edge=stats(edges), path=stats(paths),
                clce=stats(clce), clcex=stats(clcex))


def arr(xs):
    return "{" + ", ".join(repr(float(x)) for x in xs) + "}"


out = ["// Made by scripts/make_cxc_link3d_network_goldens.py from networkx " + nx.__version__ + "; do not edit.",
       "#pragma once", "", "namespace cxclinkgolden {", "",
       f"inline constexpr int N = {N};", f"inline constexpr int T = {T};",
       f"inline constexpr int noSensor = {NOSENSOR};", f"inline constexpr double threshold = {THR!r};",
       "// sensor positions, mm", "inline constexpr double positions[N][3] = {"]
out += ["  " + arr(p) + "," for p in pos]
out += ["};", "// values[row][column][slice]", "inline constexpr double values[N][N][T] = {"]
for i in range(N):
    out.append("  {" + ", ".join(arr(vals[i, j]) for j in range(N)) + "},")
out += ["};", "",
        "struct Stats { double sum, min, mean, max, rms; int count; };",
        "struct Case { bool useThreshold; long long E, sources, C; long long hub[4]; Stats edge, path, clce, clcex; };",
        "", "inline constexpr Case cases[] = {"]
for ut in (True, False):
    r = case(ut)
    s = lambda v: "{" + ", ".join(repr(x) for x in v[:5]) + f", {v[5]}" + "}"
    out.append(f'  {{{str(ut).lower()}, {r["E"]}, {r["sources"]}, {r["C"]}, {{{", ".join(str(x) for x in r["hub"])}}},')
    out.append(f'   {s(r["edge"])}, {s(r["path"])},')
    out.append(f'   {s(r["clce"])}, {s(r["clcex"])}}},')
out += ["};", "", "}  // namespace cxclinkgolden", ""]
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "render3d",
                    "meg_data_show_channel_coherence_3d_d3d", "tests", "data", "CxcLinkNetworkGoldens.h")
with open(path, "w") as f:
    f.write("\n".join(out))
print("wrote", os.path.normpath(path))
