// Test helpers for the polygonisers: grids made from a function, triangle soups welded to shared
// vertices, and the topology, area and facing of a triangle mesh.
#pragma once

#include "render3d/d3d_grid_polygon/KSR.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace meshcheck {

// A grid of n^3 (or nx*ny*nz) points at integer positions, its record array owned here.
struct Grid {
  std::vector<M3DSRP> points;
  RNDATA4AD rec;
  Grid(int64_t nx, int64_t ny, int64_t nz, const std::function<float(int64_t, int64_t, int64_t)>& value, double iso) {
    points.resize(size_t(nx * ny * nz));
    for (int64_t x = 0; x < nx; ++x)
      for (int64_t y = 0; y < ny; ++y)
        for (int64_t z = 0; z < nz; ++z) {
          M3DSRP& p = points[size_t((x * ny + y) * nz + z)];
          p = M3DSRP{};
          p.position = {float(x), float(y), float(z), 1.0f};
          p.value = value(x, y, z);
        }
    rec.pData = points.data();
    rec.nx = nx;
    rec.ny = ny;
    rec.nz = nz;
    rec.dIso = iso;
  }
};

using P3 = std::array<double, 3>;

struct Mesh {
  std::vector<P3> v;
  std::vector<std::array<uint32_t, 3>> f;
};

inline Mesh fromShared(const std::vector<M3DSRP>& vtx, const std::vector<uint32_t>& idx) {
  Mesh m;
  for (const M3DSRP& r : vtx) m.v.push_back({r.position.x, r.position.y, r.position.z});
  for (size_t i = 0; i + 2 < idx.size(); i += 3) m.f.push_back({idx[i], idx[i + 1], idx[i + 2]});
  return m;
}

// Welds positions equal to `tol` (neighbouring cubes compute a shared cut point from
// opposite ends, so the floats may differ in the last bits).
inline Mesh weld(const std::vector<P3>& soup, double tol = 1e-4) {
  Mesh m;
  std::map<std::array<int64_t, 3>, std::vector<uint32_t>> cells;
  std::vector<uint32_t> ids;
  for (const P3& p : soup) {
    const std::array<int64_t, 3> key = {int64_t(std::floor(p[0] / tol)), int64_t(std::floor(p[1] / tol)),
                                        int64_t(std::floor(p[2] / tol))};
    int64_t found = -1;
    for (int64_t dx = -1; dx <= 1 && found < 0; ++dx)
      for (int64_t dy = -1; dy <= 1 && found < 0; ++dy)
        for (int64_t dz = -1; dz <= 1 && found < 0; ++dz) {
          auto it = cells.find({key[0] + dx, key[1] + dy, key[2] + dz});
          if (it == cells.end()) continue;
          for (uint32_t id : it->second) {
            const P3& q = m.v[id];
            if (std::fabs(q[0] - p[0]) <= tol && std::fabs(q[1] - p[1]) <= tol && std::fabs(q[2] - p[2]) <= tol) {
              found = id;
              break;
            }
          }
        }
    if (found < 0) {
      found = int64_t(m.v.size());
      m.v.push_back(p);
      cells[key].push_back(uint32_t(found));
    }
    ids.push_back(uint32_t(found));
  }
  for (size_t i = 0; i + 2 < ids.size(); i += 3) m.f.push_back({ids[i], ids[i + 1], ids[i + 2]});
  return m;
}

struct Topology {
  int64_t vertices = 0, faces = 0, edges = 0;
  bool eachEdgeOnceEachWay = false;  // closed and consistently wound
  int64_t euler() const { return vertices - edges + faces; }
};

inline Topology topology(const Mesh& m) {
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
  for (const auto& t : m.f)
    for (int i = 0; i < 3; ++i) ++directed[{t[i], t[(i + 1) % 3]}];
  Topology r;
  r.vertices = int64_t(m.v.size());
  r.faces = int64_t(m.f.size());
  r.eachEdgeOnceEachWay = true;
  for (const auto& [e, n] : directed) {
    auto back = directed.find({e.second, e.first});
    if (n != 1 || back == directed.end() || back->second != 1) r.eachEdgeOnceEachWay = false;
  }
  r.edges = int64_t(directed.size()) / 2;
  return r;
}

inline P3 cross(const P3& a, const P3& b, const P3& c) {
  const P3 u = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const P3 w = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  return {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
}

inline double area(const Mesh& m) {
  double a = 0;
  for (const auto& t : m.f) {
    const P3 n = cross(m.v[t[0]], m.v[t[1]], m.v[t[2]]);
    a += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  }
  return a;
}

// Share of the non-degenerate triangles whose face normal points along `towardLow` at their
// centre (the direction to the below-iso side).
inline double shareFacing(const Mesh& m, const std::function<P3(const P3&)>& towardLow) {
  int64_t good = 0, all = 0;
  for (const auto& t : m.f) {
    const P3 n = cross(m.v[t[0]], m.v[t[1]], m.v[t[2]]);
    if (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] < 1e-18) continue;
    P3 c{};
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) c[k] += m.v[t[i]][k] / 3.0;
    const P3 d = towardLow(c);
    ++all;
    if (n[0] * d[0] + n[1] * d[1] + n[2] * d[2] > 0) ++good;
  }
  return all ? double(good) / double(all) : 0.0;
}

// The positions of a triangle soup of records.
inline std::vector<P3> positions(const M3DSRP* r, int64_t n) {
  std::vector<P3> out;
  for (int64_t i = 0; i < n; ++i) out.push_back({r[i].position.x, r[i].position.y, r[i].position.z});
  return out;
}

}  // namespace meshcheck
