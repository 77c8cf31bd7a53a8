"""Timing peer of NetworkGraphMeasureBench: the network image graph measures of one random
N = 1000 slice at density 0.1 (|value| >= 0.9), restated with NumPy on one thread, and with
networkx when another interpreter has it (fed the thresholded edge list).

Prints "<name> <seconds>" lines, the best of a few runs each:
numpy_directed, numpy_undirected, networkx_directed, networkx_undirected."""
import os

os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")

import json
import subprocess
import sys
import tempfile
import time

import numpy as np

N = 1000
THRESHOLD = 0.9
RUNS = 3


def stats(a):
    a = np.asarray(a, dtype=float)
    return a.sum(), a.min(), a.sum() / a.size, a.max(), np.sqrt((a * a).sum() / a.size)


def measures(m, directed):
    """Edges, hubs, edge values, shortest path lengths and clustering, as the image reports them."""
    acc = np.abs(m) >= THRESHOLD
    np.fill_diagonal(acc, False)
    vals = m[acc]
    edges = int(acc.sum())
    red = int((vals >= 0).sum())
    deg = acc.sum(axis=1)
    hubs = stats(deg[deg > 0])
    edge = stats(vals)
    a = acc if directed else (acc | acc.T)
    af = a.astype(np.float64)
    k = a.sum(axis=1).astype(float)
    links = ((af @ af) * af).sum(axis=1)  # links among each vertex's neighbours
    keep = k >= 2
    clce = stats(links[keep] / (k[keep] * (k[keep] - 1)))
    clcex = stats(links[keep] / (N * (N - 1.0)))
    # Breadth-first search from every vertex at once, one level per product.
    a32 = a.astype(np.float32)
    visited = np.eye(N, dtype=bool)
    frontier = np.eye(N, dtype=np.float32)
    total = count = 0
    level = 0
    while True:
        level += 1
        reached = (frontier @ a32 > 0) & ~visited
        n = int(reached.sum())
        if n == 0:
            break
        total += level * n
        count += n
        visited |= reached
        frontier = reached.astype(np.float32)
    return edges, red, hubs, edge, total / count, clce, clcex


def best(f):
    t = 1e9
    for _ in range(RUNS):
        start = time.perf_counter()
        f()
        t = min(t, time.perf_counter() - start)
    return t


NX_CHILD = r'''
import json, sys, time
import networkx as nx
edges, n, runs = json.load(open(sys.argv[1]))
for name, kind in (("networkx_directed", nx.DiGraph), ("networkx_undirected", nx.Graph)):
    t = 1e9
    for _ in range(runs):
        start = time.perf_counter()
        g = kind()
        g.add_nodes_from(range(n))
        g.add_edges_from(edges)
        paths = [sum(nx.single_source_shortest_path_length(g, s).values()) for s in range(n)]
        clustering = nx.clustering(g)
        t = min(t, time.perf_counter() - start)
    print(name, t)
'''


def networkx_seconds(m):
    acc = np.abs(m) >= THRESHOLD
    np.fill_diagonal(acc, False)
    edges = [[int(i), int(j)] for i, j in zip(*np.nonzero(acc))]
    for exe in ("/root/.pyenv/shims/python3", "python3"):
        with tempfile.TemporaryDirectory() as tmp:
            src, prog = os.path.join(tmp, "e.json"), os.path.join(tmp, "child.py")
            json.dump([edges, N, 1], open(src, "w"))
            open(prog, "w").write(NX_CHILD)
            try:
                out = subprocess.run([exe, prog, src], capture_output=True, text=True, timeout=600)
            except (OSError, subprocess.TimeoutExpired):
                continue
            if out.returncode == 0:
                return out.stdout
    return ""


def main():
    m = np.random.default_rng(1).random((N, N)) * 2 - 1
    print("numpy_directed", best(lambda: measures(m, True)))
    print("numpy_undirected", best(lambda: measures(m, False)))
    if "--no-networkx" not in sys.argv:
        sys.stdout.write(networkx_seconds(m))
    return 0


if __name__ == "__main__":
    sys.exit(main())
