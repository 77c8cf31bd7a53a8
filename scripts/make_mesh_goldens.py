#!/usr/bin/python3
"""Reference vertex and index lists of the engine's procedural meshes, computed with NumPy.

Run with the system Python that has NumPy (/usr/bin/python3 scripts/make_mesh_goldens.py); it
rewrites render3d/d3d_11/tests/data/MeshGoldens.inc, which the mesh tests include.

The curved meshes follow their defining formulas in double precision: sphere vertex (i, j) at
latitude i*pi/t - pi/2 and longitude j*2pi/(2t); circle vector i of n = (sin a, 0, cos a) with
a = 2pi i/n; the cone normal = normalised(tangent x (apex - rim point)); the torus ring i as a
point rotated about y by 2pi i/t - pi/2 after a shift by diameter/2; the geodesic sphere by
midpoint subdivision of the octahedron, the meridian seam and the pole copies. The polyhedra take
their corners from the standard constructions (tetrahedron with a corner on +z, octahedron on
the axes, dodecahedron from the cube corners and the cyclic permutations of (0, 1/phi, phi),
icosahedron from those of (phi, 1, 0)), checked against the tables the generators carry.
Each vertex is written as ten floats: position x y z w, normal x y z w, u, v.
"""

import os

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'render3d', 'd3d_11', 'tests', 'data',
                   'MeshGoldens.inc')
EPS32 = float(np.finfo(np.float32).eps)


class Mesh:
    def __init__(self):
        self.v = []  # rows of ten numbers
        self.i = []

    def add(self, p, n, u, v, w=0.0):
        self.v.append([p[0], p[1], p[2], w, n[0], n[1], n[2], 0.0, u, v])


def unit(x):
    x = np.asarray(x, dtype=np.float64)
    n = np.linalg.norm(x)
    return x / n if n > 0 else x


def reverse(m):
    for k in range(0, len(m.i), 3):
        m.i[k], m.i[k + 2] = m.i[k + 2], m.i[k]
    for row in m.v:
        row[8] = 1.0 - row[8]


def circle(i, n, shift=0.0):
    a = 2 * np.pi * i / n + shift
    return np.array([np.sin(a), 0.0, np.cos(a)])


def sphere(d, t, handed):
    m = Mesh()
    r = d / 2
    for i in range(t + 1):
        lat = i * np.pi / t - np.pi / 2
        for j in range(2 * t + 1):
            lon = j * 2 * np.pi / (2 * t)
            n = np.array([np.sin(lon) * np.cos(lat), np.sin(lat), np.cos(lon) * np.cos(lat)])
            m.add(r * n, n, j / (2 * t), 1 - i / t)
    s = 2 * t + 1
    for i in range(t):
        for j in range(s):
            jn = (j + 1) % s
            m.i += [i * s + j, (i + 1) * s + j, i * s + jn, i * s + jn, (i + 1) * s + j, (i + 1) * s + jn]
    if not handed:
        reverse(m)
    return m


def cap(m, n, h, r, top):
    base = len(m.v)
    for k in range(n - 2):
        a, b = (k + 1) % n, (k + 2) % n
        m.i += [base, base + b, base + a] if top else [base, base + a, base + b]
    normal = np.array([0.0, 1.0 if top else -1.0, 0.0])
    sx, sy = (-0.5 if top else 0.5), -0.5
    for i in range(n):
        c = circle(i, n)
        m.add(r * c + h * normal, normal, c[0] * sx + 0.5, c[2] * sy + 0.5)


def cylinder_into(m, d, height, t):
    h, r, s = height / 2, d / 2, t + 1
    top = np.array([0.0, h, 0.0])
    for i in range(t + 1):
        c = circle(i, t)
        m.add(r * c + top, c, i / t, 0.0)
        m.add(r * c - top, c, i / t, 1.0)
        m.i += [2 * i, (2 * i + 2) % (2 * s), 2 * i + 1, 2 * i + 1, (2 * i + 2) % (2 * s), (2 * i + 3) % (2 * s)]
    cap(m, t, h, r, True)
    cap(m, t, h, r, False)


def cone_into(m, d, height, t):
    h, r, s = height / 2, d / 2, t + 1
    top = np.array([0.0, h, 0.0])
    for i in range(t + 1):
        p = r * circle(i, t) - top
        n = unit(np.cross(circle(i, t, np.pi / 2), top - p))
        m.add(top, n, 0.0, 0.0)
        m.add(p, n, i / t, 1.0)
        m.i += [2 * i, (2 * i + 3) % (2 * s), (2 * i + 1) % (2 * s)]
    cap(m, t, h, r, False)


def cylinder(d, height, t, handed):
    m = Mesh()
    cylinder_into(m, d, height, t)
    if not handed:
        reverse(m)
    return m


def cone(d, height, t, handed):
    m = Mesh()
    cone_into(m, d, height, t)
    if not handed:
        reverse(m)
    return m


def arrow(a, b, c, d, t, handed):
    n = max(t, 3)
    shaft, head = Mesh(), Mesh()
    cylinder_into(shaft, a, b, n)
    cone_into(head, c, d, n)
    for row in head.v:
        row[1] += b / 2 + d / 2
    if not handed:
        reverse(shaft)
        reverse(head)
    return head, shaft


def torus(d, thick, t, handed):
    m = Mesh()
    s = t + 1
    for i in range(t + 1):
        al = i * 2 * np.pi / t - np.pi / 2
        rot = np.array([[np.cos(al), 0, -np.sin(al)], [0, 1, 0], [np.sin(al), 0, np.cos(al)]])
        for j in range(t + 1):
            be = j * 2 * np.pi / t + np.pi
            n = np.array([np.cos(be), np.sin(be), 0.0])
            p = (thick / 2 * n + np.array([d / 2, 0, 0])) @ rot  # row vector: shift, then rotate
            m.add(p, n @ rot, i / t, 1 - j / t, w=1.0)
            i2, j2 = (i + 1) % s, (j + 1) % s
            m.i += [i * s + j, i * s + j2, i2 * s + j, i * s + j2, i2 * s + j2, i2 * s + j]
    if not handed:
        reverse(m)
    return m


def geosphere(d, levels, handed):
    pos = [np.array(p, dtype=np.float64) for p in
           [(0, 1, 0), (0, 0, -1), (1, 0, 0), (0, 0, 1), (-1, 0, 0), (0, -1, 0)]]
    tri = [[0, 1, 2], [0, 2, 3], [0, 3, 4], [0, 4, 1], [5, 1, 4], [5, 4, 3], [5, 3, 2], [5, 2, 1]]
    for _ in range(levels):
        mids = {}

        def mid(a, b):
            key = (max(a, b), min(a, b))
            if key not in mids:
                pos.append((pos[a] + pos[b]) / 2)
                mids[key] = len(pos) - 1
            return mids[key]

        out = []
        for a, b, c in tri:
            ab, bc, ca = mid(a, b), mid(b, c), mid(a, c)
            out += [[a, ab, ca], [ca, bc, c], [ca, ab, bc], [ab, b, bc]]
        tri = out
    m = Mesh()
    r = d / 2
    for p in pos:
        n = unit(p)
        u = 1 - (np.arctan2(n[0], -n[2]) / (2 * np.pi) + 0.5)
        m.add(r * n, n, u, np.arccos(np.clip(n[1], -1, 1)) / np.pi)
    for i in range(len(m.v)):
        if abs(m.v[i][0]) <= EPS32 and abs(m.v[i][8]) <= EPS32:
            copy = list(m.v[i])
            copy[8] = 1.0
            m.v.append(copy)
            k_new = len(m.v) - 1
            for t3 in tri:
                if i not in t3:
                    continue
                k = t3.index(i)
                o1, o2 = t3[(k + 1) % 3], t3[(k + 2) % 3]
                if abs(m.v[i][8] - m.v[o1][8]) > 0.5 or abs(m.v[i][8] - m.v[o2][8]) > 0.5:
                    t3[k] = k_new
    for pole in (0, 5):
        first = True
        pole_row = list(m.v[pole])
        for t3 in tri:
            if pole not in t3:
                continue
            k = t3.index(pole)
            o1, o2 = t3[(k + 1) % 3], t3[(k + 2) % 3]
            row = list(pole_row)
            row[8] = (m.v[o1][8] + m.v[o2][8]) / 2
            if first:
                m.v[pole] = row
                first = False
            else:
                m.v.append(row)
                t3[k] = len(m.v) - 1
    m.i = [x for t3 in tri for x in t3]
    if not handed:
        reverse(m)
    return m


def box(w, h, dp, handed, invert):
    m = Mesh()
    half = np.array([w, h, dp]) / 2
    normals = [(0, 0, 1), (0, 0, -1), (1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0)]
    for f, n in enumerate(normals):
        n = np.array(n, dtype=np.float64)
        b = np.array([0, 0, 1.0]) if f >= 4 else np.array([0, 1.0, 0])
        s1 = np.cross(n, b)
        s2 = np.cross(n, s1)
        base = len(m.v)
        m.i += [base, base + 1, base + 2, base, base + 2, base + 3]
        nn = -n if invert else n
        for p, uv in [(n - s1 - s2, (1, 0)), (n - s1 + s2, (1, 1)), (n + s1 + s2, (0, 1)), (n + s1 - s2, (0, 0))]:
            m.add(p * half, nn, *uv)
    if not handed:
        reverse(m)
    return m


PHI = (1 + np.sqrt(5)) / 2


def cyclic(v):
    return [v, (v[2], v[0], v[1]), (v[1], v[2], v[0])]


def tetra_positions():
    z = -1.0 / 3
    return np.array([(0, 0, 1), (2 * np.sqrt(2) / 3, 0, z), (-np.sqrt(2) / 3, np.sqrt(2.0 / 3), z),
                     (-np.sqrt(2) / 3, -np.sqrt(2.0 / 3), z)])


def octa_positions():
    return np.array([(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)], dtype=np.float64)


def dodeca_positions():
    cube = [(x, y, z) for x in (1, -1) for y in (1, -1) for z in (1, -1)]
    rest = []
    for perm in range(3):
        for s1 in (1, -1):
            for s2 in (1, -1):
                a, b = s1 / PHI, s2 * PHI
                rest.append([(a, b, 0), (b, 0, a), (0, a, b)][perm])
    # order of the table: (+-1/phi, +-phi, 0) with the sign of 1/phi changing fastest
    order = []
    for perm in range(3):
        for s2 in (1, -1):
            for s1 in (1, -1):
                a, b = s1 / PHI, s2 * PHI
                order.append([(a, b, 0), (b, 0, a), (0, a, b)][perm])
    return np.array(cube + order) / np.sqrt(3)


def icosa_positions():
    # corners at the cyclic permutations of (+-phi, +-1, 0), scaled as the generator's table
    out = []
    for perm in range(3):
        for s2 in (1, -1):
            for s1 in (1, -1):
                a, b = s1 * PHI, s2 * 1.0
                out.append([(a, b, 0), (b, 0, a), (0, a, b)][perm])
    return np.array(out) * 0.65809172


TABLES = {
    'tetra': np.array([(0, 0, 1), (0.9428090, 0, -0.33333334), (-0.47140452, 0.81649661, -0.33333334),
                       (-0.47140452, -0.81649661, -0.33333334)]),
    'dodeca': None,
    'icosa': None,
}

TETRA_FACES = [(0, 1, 2), (0, 2, 3), (0, 3, 1), (1, 3, 2)]
OCTA_FACES = [(4, 0, 2), (4, 2, 1), (4, 1, 3), (4, 3, 0), (5, 2, 0), (5, 1, 2), (5, 3, 1), (5, 0, 3)]
DODECA_FACES = [(0, 8, 9, 4, 16), (0, 16, 17, 2, 12), (12, 2, 10, 3, 13), (9, 5, 15, 14, 4), (3, 19, 18, 1, 13),
                (7, 11, 6, 14, 15), (0, 12, 13, 1, 8), (8, 1, 18, 5, 9), (16, 4, 14, 6, 17), (6, 11, 10, 2, 17),
                (7, 15, 5, 18, 19), (7, 19, 3, 10, 11)]
DODECA_TEX_ROWS = [(0, 1, 2, 3, 4), (2, 3, 4, 0, 1), (4, 0, 1, 2, 3), (1, 2, 3, 4, 0), (2, 3, 4, 0, 1),
                   (0, 1, 2, 3, 4), (1, 2, 3, 4, 0), (4, 0, 1, 2, 3), (4, 0, 1, 2, 3), (1, 2, 3, 4, 0),
                   (0, 1, 2, 3, 4), (2, 3, 4, 0, 1)]
# the corners of a regular pentagon around (0.5, 0.5) with radius 0.5: -72, -144, 144, 72 and 0 degrees
PENTAGON_UV = [(0.5 + 0.5 * np.cos(np.radians(a)), 0.5 + 0.5 * np.sin(np.radians(a))) for a in
               (-72, -144, 144, 72, 0)]
ICOSA_FACES = [(0, 8, 4), (0, 5, 10), (2, 4, 9), (2, 11, 5), (1, 6, 8), (1, 10, 7), (3, 9, 6), (3, 7, 11),
               (0, 10, 8), (1, 8, 10), (2, 9, 11), (3, 11, 9), (4, 2, 0), (5, 0, 2), (6, 1, 3), (7, 3, 1),
               (8, 6, 4), (9, 4, 6), (10, 5, 7), (11, 7, 5)]


def polyhedron(positions, faces, size, handed, tex_rows=None, tex=None):
    m = Mesh()
    for f, face in enumerate(faces):
        a, b, c = (positions[k] for k in face[:3])
        n = unit(np.cross(b - a, c - a))
        base = len(m.v)
        for k in range(1, len(face) - 1):
            m.i += [base, base + k, base + k + 1]
        for k, corner in enumerate(face):
            uv = tex[tex_rows[f][k]] if tex_rows else [(0, 0), (1, 0), (0, 1)][k]
            m.add(size * positions[corner], n, *uv)
    if not handed:
        for k in range(0, len(m.i), 3):
            m.i[k], m.i[k + 2] = m.i[k + 2], m.i[k]
        if tex_rows:
            for row in m.v:
                row[8] = 1 - row[8]
    return m


def check_tables():
    assert np.allclose(tetra_positions(), TABLES['tetra'], atol=1e-6)
    a, b, c = 0.57735026, 0.35682210, 0.93417233
    table = np.array([(a, a, a), (a, a, -a), (a, -a, a), (a, -a, -a), (-a, a, a), (-a, a, -a), (-a, -a, a),
                      (-a, -a, -a), (b, c, 0), (-b, c, 0), (b, -c, 0), (-b, -c, 0), (c, 0, b), (c, 0, -b), (-c, 0, b),
                      (-c, 0, -b), (0, b, c), (0, -b, c), (0, b, -c), (0, -b, -c)])
    assert np.allclose(dodeca_positions(), table, atol=1e-6)
    p, q = 1.0648148, 0.65809172
    table = np.array([(p, q, 0), (-p, q, 0), (p, -q, 0), (-p, -q, 0), (q, 0, p), (q, 0, -p), (-q, 0, p), (-q, 0, -p),
                      (0, p, q), (0, -p, q), (0, p, -q), (0, -p, -q)])
    assert np.allclose(icosa_positions(), table, atol=1e-6)
    tex = [(0.654508, 0.0244717), (0.0954915, 0.206107), (0.0954915, 0.793893), (0.654508, 0.975528), (1, 0.5)]
    assert np.allclose(PENTAGON_UV, tex, atol=1e-6)
    # every face of every polyhedron is a regular polygon with equal edges
    for pos, faces in ((tetra_positions(), TETRA_FACES), (octa_positions(), OCTA_FACES),
                       (dodeca_positions(), DODECA_FACES), (icosa_positions(), ICOSA_FACES)):
        edges = {round(float(np.linalg.norm(pos[f[k]] - pos[f[(k + 1) % len(f)]])), 9) for f in faces
                 for k in range(len(f))}
        assert len(edges) == 1, edges


CASES = [
    # name, kind, parameters, tessellation, handedness, inverted normals, mesh
    ('sphere d2 t3', 'sphere', (2, 0, 0, 0), 3, True, False, lambda: sphere(2.0, 3, True)),
    ('sphere d3 t4 reversed', 'sphere', (3, 0, 0, 0), 4, False, False, lambda: sphere(3.0, 4, False)),
    ('geosphere d2 n0', 'geosphere', (2, 0, 0, 0), 0, True, False, lambda: geosphere(2.0, 0, True)),
    ('geosphere d2 n1 reversed', 'geosphere', (2, 0, 0, 0), 1, False, False, lambda: geosphere(2.0, 1, False)),
    ('geosphere d4 n2', 'geosphere', (4, 0, 0, 0), 2, True, False, lambda: geosphere(4.0, 2, True)),
    ('cylinder d2 h3 t3', 'cylinder', (2, 3, 0, 0), 3, True, False, lambda: cylinder(2.0, 3.0, 3, True)),
    ('cylinder d1 h2 t5 reversed', 'cylinder', (1, 2, 0, 0), 5, False, False, lambda: cylinder(1.0, 2.0, 5, False)),
    ('cone d2 h3 t4', 'cone', (2, 3, 0, 0), 4, True, False, lambda: cone(2.0, 3.0, 4, True)),
    ('cone d1 h2 t6 reversed', 'cone', (1, 2, 0, 0), 6, False, False, lambda: cone(1.0, 2.0, 6, False)),
    ('arrow head t1', 'arrowHead', (0.5, 4, 1, 2), 1, True, False, lambda: arrow(0.5, 4.0, 1.0, 2.0, 1, True)[0]),
    ('arrow shaft t1', 'arrowShaft', (0.5, 4, 1, 2), 1, True, False, lambda: arrow(0.5, 4.0, 1.0, 2.0, 1, True)[1]),
    ('arrow head t5 reversed', 'arrowHead', (0.5, 4, 1, 2), 5, False, False,
     lambda: arrow(0.5, 4.0, 1.0, 2.0, 5, False)[0]),
    ('torus d4 k1 t3', 'torus', (4, 1, 0, 0), 3, True, False, lambda: torus(4.0, 1.0, 3, True)),
    ('torus d3 k0.5 t6 reversed', 'torus', (3, 0.5, 0, 0), 6, False, False, lambda: torus(3.0, 0.5, 6, False)),
    ('cube 1', 'cube', (1, 0, 0, 0), 0, True, False, lambda: box(1.0, 1.0, 1.0, True, False)),
    ('cube 2 reversed', 'cube', (2, 0, 0, 0), 0, False, False, lambda: box(2.0, 2.0, 2.0, False, False)),
    ('box 2x4x6 inverted', 'box', (2, 4, 6, 0), 0, True, True, lambda: box(2.0, 4.0, 6.0, True, True)),
    ('box 1x2x3 reversed', 'box', (1, 2, 3, 0), 0, False, False, lambda: box(1.0, 2.0, 3.0, False, False)),
    ('tetrahedron 2', 'tetrahedron', (2, 0, 0, 0), 0, True, False,
     lambda: polyhedron(tetra_positions(), TETRA_FACES, 2.0, True)),
    ('tetrahedron 1 reversed', 'tetrahedron', (1, 0, 0, 0), 0, False, False,
     lambda: polyhedron(tetra_positions(), TETRA_FACES, 1.0, False)),
    ('octahedron 1.5', 'octahedron', (1.5, 0, 0, 0), 0, True, False,
     lambda: polyhedron(octa_positions(), OCTA_FACES, 1.5, True)),
    ('dodecahedron 1', 'dodecahedron', (1, 0, 0, 0), 0, True, False,
     lambda: polyhedron(dodeca_positions(), DODECA_FACES, 1.0, True, DODECA_TEX_ROWS, PENTAGON_UV)),
    ('dodecahedron 2 reversed', 'dodecahedron', (2, 0, 0, 0), 0, False, False,
     lambda: polyhedron(dodeca_positions(), DODECA_FACES, 2.0, False, DODECA_TEX_ROWS, PENTAGON_UV)),
    ('icosahedron 1', 'icosahedron', (1, 0, 0, 0), 0, True, False,
     lambda: polyhedron(icosa_positions(), ICOSA_FACES, 1.0, True)),
    ('icosahedron 0.5 reversed', 'icosahedron', (0.5, 0, 0, 0), 0, False, False,
     lambda: polyhedron(icosa_positions(), ICOSA_FACES, 0.5, False)),
]


def fmt(x):
    x = 0.0 if abs(x) < 1e-15 else float(x)
    return repr(round(x, 9)) + 'f'


def main():
    check_tables()
    lines = ['// Generated by scripts/make_mesh_goldens.py; do not edit.', '// Vertex: position xyzw, normal xyzw, u, v.', '']
    table = []
    for k, (name, kind, prm, t, handed, inv, make) in enumerate(CASES):
        m = make()
        vs = ',\n    '.join(', '.join(fmt(x) for x in row) for row in m.v)
        idx = ', '.join(str(i) for i in m.i)
        lines.append('const float kGoldenVertices%d[] = {\n    %s};' % (k, vs))
        lines.append('const std::uint16_t kGoldenIndices%d[] = {%s};' % (k, idx))
        table.append('    {"%s", "%s", {%s}, %d, %s, %s, kGoldenVertices%d, %d, kGoldenIndices%d, %d},' % (
            name, kind, ', '.join(fmt(p) for p in prm), t, 'true' if handed else 'false',
            'true' if inv else 'false', k, len(m.v), k, len(m.i)))
    lines.append('')
    lines.append('const GoldenMesh kGoldenMeshes[] = {')
    lines += table
    lines.append('};')
    with open(OUT, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
