// What every hull must be, checked from its points alone: a closed surface of outward
// triangles with every point on or behind each of them, and its area, volume and corner set.
#pragma once

#include "outside/common_convex_hull/ConvexHull3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hulltest {

struct Measures {
  double area = 0, volume = 0;
  std::vector<int> corners;  // sorted
};

inline std::array<double, 3> at(const std::vector<R3>& p, int i) {
  return {double(p[size_t(i)].x), double(p[size_t(i)].y), double(p[size_t(i)].z)};
}

inline std::array<double, 3> cross(const std::array<double, 3>& u, const std::array<double, 3>& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

inline std::array<double, 3> minus(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Checks the hull of `points` (the list the triangles index) and measures it. `what` names the
// case in failures.
inline Measures checkHull(const std::vector<R3>& points, const std::vector<Tri>& tris, const std::string& what) {
  Measures m;
  SCOPED_TRACE(what);
  if (tris.empty()) {
    ADD_FAILURE() << "no triangles";
    return m;
  }
  std::array<double, 3> lo = at(points, 0), hi = lo;
  for (size_t i = 0; i < points.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], at(points, int(i))[k]);
      hi[k] = std::max(hi[k], at(points, int(i))[k]);
    }
  const double extent = std::sqrt(dot(minus(hi, lo), minus(hi, lo)));

  std::set<int> corners;
  std::map<std::pair<int, int>, int> edges;  // directed edge -> triangle
  for (size_t t = 0; t < tris.size(); ++t) {
    const Tri& tri = tris[t];
    const int v[3] = {tri.a, tri.b, tri.c};
    for (int k = 0; k < 3; ++k) {
      if (v[k] < 0 || size_t(v[k]) >= points.size()) {
        ADD_FAILURE() << "triangle " << t << ": corner " << v[k] << " out of range";
        return m;
      }
      corners.insert(v[k]);
      EXPECT_TRUE(edges.emplace(std::make_pair(v[k], v[(k + 1) % 3]), int(t)).second)
          << "edge " << v[k] << "-" << v[(k + 1) % 3] << " used twice in one direction";
    }
    EXPECT_EQ(tri.id, int(t));
    const auto a = at(points, tri.a), b = at(points, tri.b), c = at(points, tri.c);
    const auto n = cross(minus(b, a), minus(c, a));
    const double len = std::sqrt(dot(n, n));
    m.area += 0.5 * len;
    m.volume += dot(a, cross(b, c)) / 6.0;
    const double nl = std::sqrt(double(tri.nx) * tri.nx + double(tri.ny) * tri.ny + double(tri.nz) * tri.nz);
    EXPECT_NEAR(nl, 1.0, 1e-6) << "triangle " << t;
    if (len > 0) {
      const double along = (n[0] * tri.nx + n[1] * tri.ny + n[2] * tri.nz) / len;
      EXPECT_GT(along, 1.0 - 1e-6) << "triangle " << t << ": normal not along the corners' cross product";
    }
    // Every point on or behind the plane.
    const std::array<double, 3> unit{tri.nx, tri.ny, tri.nz};
    double worst = -1e300;
    for (size_t i = 0; i < points.size(); ++i)
      if (std::isfinite(points[i].x) && std::isfinite(points[i].y) && std::isfinite(points[i].z))
        worst = std::max(worst, dot(minus(at(points, int(i)), a), unit));
    EXPECT_LE(worst, 1e-6 * extent) << "triangle " << t << ": a point lies beyond it";
  }
  // Closed and consistently oriented: each directed edge has its reverse, in the named neighbour.
  for (const auto& [edge, t] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (back == edges.end()) {
      ADD_FAILURE() << "edge " << edge.first << "-" << edge.second << " is open";
      continue;
    }
    const Tri& tri = tris[size_t(t)];
    const int across = edge.first == tri.a ? tri.ab : edge.first == tri.b ? tri.bc : tri.ca;
    EXPECT_EQ(across, back->second) << "neighbour across " << edge.first << "-" << edge.second;
  }
  EXPECT_EQ(tris.size(), 2 * corners.size() - 4);
  EXPECT_GT(m.volume, 0.0);
  m.corners.assign(corners.begin(), corners.end());
  return m;
}

}  // namespace hulltest
