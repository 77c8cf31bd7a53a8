#!/usr/bin/python3
"""Golden texts of the network image graph measures on a random N = 1000 slice.

Counts, hub and edge statistics and the directed clustering are restated with NumPy; shortest
path lengths and the undirected clustering come from networkx, fed the thresholded edge list
(networkx lives in another interpreter here, so it runs as a child process).
Run with /usr/bin/python3 (NumPy); writes tests/data/graph_goldens.txt."""
import json
import os
import subprocess
import sys
import tempfile

W, H, D = 10, 10, 10
N = W * H * D
STEP = (2.0, 3.0, 4.0)
ORIGIN = (-10.0, -15.0, -20.0)
THRESHOLD = 0.9
SEED = 12345
MASK = (1 << 64) - 1
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source",
                   "volume_source_coherence_image", "tests", "data", "graph_goldens.txt")


def slice_values():
    """splitmix64 values mapped to [-1, 1), row by row (the test makes the same slice)."""
    state = SEED
    out = []
    for _ in range(N * N):
        state = (state + 0x9E3779B97F4A7C15) & MASK
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        z ^= z >> 31
        out.append((z >> 11) * (1.0 / 9007199254740992.0) * 2.0 - 1.0)
    return out


NX_CHILD = r'''
import json, sys
import networkx as nx
edges, n = json.load(open(sys.argv[1]))
res = {}
for name, g in (("directed", nx.DiGraph()), ("undirected", nx.Graph())):
    g.add_nodes_from(range(n))
    g.add_edges_from(edges)
    per_path = []
    for s in range(n):
        per_path.append(sorted(nx.single_source_shortest_path_length(g, s).values()))
    res[name + "_paths"] = per_path
    if name == "undirected":
        res["clustering"] = nx.clustering(g)
        res["degree"] = dict(g.degree())
json.dump(res, open(sys.argv[2], "w"))
'''


def networkx_results(edges):
    for exe in ("python3", "/root/.pyenv/shims/python3"):
        with tempfile.TemporaryDirectory() as tmp:
            src, dst, prog = (os.path.join(tmp, f) for f in ("e.json", "r.json", "child.py"))
            json.dump([edges, N], open(src, "w"))
            open(prog, "w").write(NX_CHILD)
            env = dict(os.environ)
            if subprocess.call([exe, prog, src, dst], env=env) == 0:
                r = json.load(open(dst))
                r["clustering"] = {int(k): v for k, v in r["clustering"].items()}
                r["degree"] = {int(k): v for k, v in r["degree"].items()}
                return r
    sys.exit("networkx is not available")


def stats(values):
    import numpy as np
    a = np.asarray(values, dtype=float)
    if a.size == 0:
        return 0.0, 0.0, 0.0, 0.0, 0.0
    return float(a.sum()), float(a.min()), float(a.sum() / a.size), float(a.max()), float(np.sqrt((a * a).sum() / a.size))


def main():
    import numpy as np
    m = np.array(slice_values()).reshape(N, N)
    acc = np.abs(m) >= THRESHOLD
    np.fill_diagonal(acc, False)
    edges = [[int(i), int(j)] for i, j in zip(*np.nonzero(acc))]
    nxr = networkx_results(edges)
    deg = acc.sum(axis=1)
    vals = m[acc]
    E = int(acc.sum())
    red = int((vals >= 0).sum())
    src = deg[deg > 0].astype(float)
    hub = (int(src.min()), int(round(E / src.size)), int(src.max()), int(round(float(np.sqrt((src * src).sum() / src.size)))))
    lines = []

    def totals(directed):
        if directed:
            a = acc.astype(np.int64)
            c = np.array([a[np.ix_(np.nonzero(acc[s])[0], np.nonzero(acc[s])[0])].sum() for s in range(N)])
            k = deg
        else:
            k = np.array([nxr["degree"][s] for s in range(N)])
            c = np.array([nxr["clustering"][s] * k[s] * (k[s] - 1) for s in range(N)])
        keep = k >= 2
        clce = c[keep] / (k[keep] * (k[keep] - 1.0))
        clcex = c[keep] / (N * (N - 1.0))
        paths = [d for per in nxr[("directed" if directed else "undirected") + "_paths"] for d in per if d > 0]
        out = ["Total Connections: %d (Red: %d Blue: %d )  Seed Sources: %d  Clustering Coefficient (ClCe) Total: %d \n"
               % (E, red, E - red, src.size, int(keep.sum())),
               "Hub min: %d  Hub Mean: %d  Hub Max: %d Hub Rms: %d \n" % hub,
               "Total edge: %.16f Edge min: %.16f  Edge Mean: %.16f  Edge Max: %.16f edge Rms: %.16f \n" % stats(vals),
               "Total Path: %.16f Path min: %.16f  Path Mean: %.16f  Path Max: %.16f Path Rms: %.16f \n" % stats(paths),
               "Total ClCe: %.16f ClCe min: %.16f  ClCe Mean: %.16f  ClCe Max: %.16f ClCe Rms: %.16f \n" % stats(clce),
               "Total ClCeXnml: %.16f ClCex min: %.16f  ClCex Mean: %.16f  ClCex Max: %.16f ClCex Rms: %.16f \n"
               % stats(clcex)]
        return "".join(out), c, k

    t_dir, c_dir, k_dir = totals(True)
    t_und, _, _ = totals(False)
    per = []
    for s in range(N):
        ix, iy, iz = s // (H * D), (s // D) % H, s % D
        k = int(deg[s])
        clce = c_dir[s] / (k * (k - 1.0)) if k >= 2 else 0.0
        clcex = c_dir[s] / (N * (N - 1.0)) if k >= 2 else 0.0
        per.append("IDxyz:%d %d %d   Pxyz:%f %f %f   " % (ix, iy, iz, ix * STEP[0] + ORIGIN[0], iy * STEP[1] + ORIGIN[1],
                                                          iz * STEP[2] + ORIGIN[2]))
        per.append("Hub: %d   Edge: %.16f  Path: %.16f ClCe:%.16f ClCex:%.16f \n"
                   % (k, float(m[s][acc[s]].sum()), float(sum(nxr["directed_paths"][s])), clce, clcex))
    with open(OUT, "w") as f:
        f.write("== directed totals\n" + t_dir + "== undirected totals\n" + t_und + "== directed per seed\n" + "".join(per))
    print(OUT, E)
    return 0


if __name__ == "__main__":
    sys.exit(main())
