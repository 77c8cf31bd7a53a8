#!/usr/bin/python3
"""Reference values of the channel link graph report, from networkx.

A seeded symmetric 12 x 12 matrix of window values (3 time points per pair, the window covers
points 1 and 2) is thresholded at 0.6; networkx gives the degrees, the clustering coefficients
and the breadth-first path lengths that the report summarises. Writes
display/cc_wave/tests/data/CxcGraphGoldens.h. Run with /usr/bin/python3.
"""
import math
import os

import networkx as nx
import numpy as np

N, T, THR = 12, 3, 0.6
rng = np.random.default_rng(20261219)
base = rng.uniform(-1.0, 1.0, size=(N, N))
noise = rng.uniform(-0.05, 0.05, size=(N, N, T))
vals = base[:, :, None] + noise
iu = np.triu_indices(N, 1)
vals[iu[1], iu[0], :] = vals[iu[0], iu[1], :]  # symmetric pairs
mean = vals[:, :, 1:3].mean(axis=2)


def stats(xs):
    xs = np.asarray(xs, dtype=float)
    if xs.size == 0:
        return [0.0, 0.0, 0.0, 0.0, 0.0, 0]
    return [float(xs.sum()), float(xs.min()), float(xs.mean()), float(xs.max()),
            float(math.sqrt((xs * xs).mean())), int(xs.size)]


def case(use_threshold, active_only, seed):
    g = nx.Graph()
    g.add_nodes_from(range(N))
    for i in range(N):
        for j in range(N):
            if i != j and (not use_threshold or abs(mean[i, j]) >= THR):
                g.add_edge(i, j)
    sources = [seed] if active_only else list(range(N))
    deg = dict(g.degree())
    clus = nx.clustering(g)
    edges, paths, clce, clcex, hubs = [], [], [], [], []
    for i in sources:
        k = deg[i]
        if k == 0:
            continue
        hubs.append(k)
        edges += [mean[i, j] for j in sorted(g.neighbors(i))]
        d = nx.single_source_shortest_path_length(g, i)
        paths += [float(d[j]) for j in sorted(d) if j != i]
        if k > 1:
            clce.append(clus[i])
            ordered = clus[i] * k * (k - 1)  # (A^3)_ii
            clcex.append(2.0 * ordered / ((N - 1) * N))
    h = np.asarray(hubs, dtype=np.int64)
    # Mean and RMS of the degrees as the report prints them: integer divisions, truncated.
    hub = ([int(h.min()), int(h.sum() // h.size), int(h.max()), int(math.sqrt(int((h * h).sum() // h.size)))]
           if h.size else [0, 0, 0, 0])
    return dict(E=int(h.sum()), sources=len(hubs), C=len(clce), hub=hub, edge=stats(edges), path=stats(paths),
                clce=stats(clce), clcex=stats(clcex), avg_clustering=float(np.mean([clus[i] for i in range(N)])))


def arr(xs):
    return "{" + ", ".join(repr(float(x)) for x in xs) + "}"


cases = [("threshold", True, False, 0), ("threshold_seed3", True, True, 3), ("all", False, False, 0)]
out = ["// Made by scripts/make_cxc_graph_goldens.py from networkx " + nx.__version__ + "; do not edit.",
       "#pragma once", "", "namespace cxcgraphgolden {", "",
       f"inline constexpr int N = {N};", f"inline constexpr int T = {T};", f"inline constexpr double threshold = {THR!r};",
       "// values[i][j][t]", "inline constexpr double values[N][N][T] = {"]
for i in range(N):
    out.append("  {" + ", ".join(arr(vals[i, j]) for j in range(N)) + "},")
out += ["};", "",
        "struct Stats { double sum, min, mean, max, rms; int count; };",
        "struct Case { const char* name; bool useThreshold; bool activeOnly; int seed; long long E, sources, C;",
        "  long long hub[4]; Stats edge, path, clce, clcex; };", "", "inline constexpr Case cases[] = {"]
for name, ut, ao, seed in cases:
    r = case(ut, ao, seed)
    s = lambda v: "{" + ", ".join(repr(x) for x in v[:5]) + f", {v[5]}" + "}"
    out.append(f'  {{"{name}", {str(ut).lower()}, {str(ao).lower()}, {seed}, {r["E"]}, {r["sources"]}, {r["C"]},')
    out.append(f'   {{{", ".join(str(x) for x in r["hub"])}}}, {s(r["edge"])}, {s(r["path"])}, {s(r["clce"])}, {s(r["clcex"])}}},')
    if name == "threshold":
        avg = r["avg_clustering"]
out += ["};", "", f"// nx.average_clustering of the thresholded graph", f"inline constexpr double averageClustering = {avg!r};",
        "", "}  // namespace cxcgraphgolden", ""]
path = os.path.join(os.path.dirname(__file__), "..", "display", "cc_wave", "tests", "data", "CxcGraphGoldens.h")
with open(path, "w") as f:
    f.write("\n".join(out))
print("wrote", path)
