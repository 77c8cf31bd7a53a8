// Deduplication and the incremental convex hull. The hull starts from a tetrahedron of extreme
// points; every other point waits in the outside list of one face it lies beyond; the farthest
// point of a face is added next: the faces it sees go, a cone of new faces joins it to their
// horizon, and the waiting points of the removed faces move to a new face they lie beyond (a
// point outside the grown hull always lies beyond one of the cone's faces) or are dropped as
// inside. Every beyond/behind decision is an exact orientation sign, so the faces a point sees
// always form a disk with one horizon cycle, whatever the rounding of the coordinates.
#include "outside/common_convex_hull/ConvexHull3D.h"

#include "outside/common_convex_hull/Orient3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using convexhull::kOrientErrBound;
using convexhull::orient3dExact;

// A set flatter or thinner than this, relative to its extent, has no hull. Coordinates come in
// float, so anything below float rounding is no real third dimension.
constexpr double kFlatTolerance = 1e-6;

struct Face {
  double a[3];     // corner v[0], kept here for the side tests
  double n[3];     // (v1 - v0) x (v2 - v0), rounded: outward, not unit
  double perm[3];  // |products| of the same minors, for the error bound
  int v[3];
  int nb[3];       // the face across the edge v[k] - v[k + 1]
  int outside;
  int farthest;
  double farDist;  // times |n|
  int stamp;
  bool visible;
  bool alive;
};

class Hull {
 public:
  // Takes the points; the storage of earlier hulls is reused.
  void reset(const std::vector<R3>& points) {
    count_ = int(points.size());
    p_.resize(3 * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      p_[3 * i] = points[i].x;
      p_[3 * i + 1] = points[i].y;
      p_[3 * i + 2] = points[i].z;
    }
    next_.assign(points.size(), -1);
    startAt_.assign(points.size(), -1);
    free_.clear();
    for (size_t k = faces_.size(); k-- > 0;) {
      faces_[k].alive = false;
      free_.push_back(int(k));
    }
    stamp_ = 0;
  }

  bool build() {
    std::vector<int>& usable = usable_;
    usable.clear();
    for (int i = 0; i < count_; ++i)
      if (std::isfinite(p_[3 * i]) && std::isfinite(p_[3 * i + 1]) && std::isfinite(p_[3 * i + 2])) usable.push_back(i);
    if (usable.size() < 4) return false;
    int corner[4];
    if (!startTetrahedron(usable, corner)) return false;
    for (int i : usable)
      if (i != corner[0] && i != corner[1] && i != corner[2] && i != corner[3]) assign(i, cone_);
    std::vector<int>& pending = pending_;
    pending.assign(cone_.begin(), cone_.end());
    while (!pending.empty()) {
      const int f = pending.back();
      pending.pop_back();
      if (faces_[f].alive && faces_[f].outside >= 0) addPoint(f, pending);
    }
    return true;
  }

  void output(std::vector<Tri>& tris) {
    std::vector<int>& renumber = startAt_;  // free now
    renumber.assign(faces_.size(), -1);
    int live = 0;
    for (size_t f = 0; f < faces_.size(); ++f)
      if (faces_[f].alive) renumber[f] = live++;
    tris.assign(size_t(live), Tri{});
    for (size_t f = 0; f < faces_.size(); ++f) {
      const Face& face = faces_[f];
      if (!face.alive) continue;
      Tri& t = tris[size_t(renumber[f])];
      t.id = renumber[f];
      t.a = face.v[0];
      t.b = face.v[1];
      t.c = face.v[2];
      t.ab = renumber[face.nb[0]];
      t.bc = renumber[face.nb[1]];
      t.ca = renumber[face.nb[2]];
      const double len = std::sqrt(face.n[0] * face.n[0] + face.n[1] * face.n[1] + face.n[2] * face.n[2]);
      const double inv = len > 0 ? 1.0 / len : 0.0;
      t.nx = float(face.n[0] * inv);
      t.ny = float(face.n[1] * inv);
      t.nz = float(face.n[2] * inv);
    }
  }

 private:
  const double* pt(int i) const { return &p_[3 * size_t(i)]; }

  // The sign of q against the face's plane (positive beyond it), with the signed distance times
  // |n| from the rounded evaluation.
  int side(const Face& f, int q, double& dist) const {
    const double* a = f.a;
    const double* x = pt(q);
    const double w0 = x[0] - a[0], w1 = x[1] - a[1], w2 = x[2] - a[2];
    dist = w0 * f.n[0] + w1 * f.n[1] + w2 * f.n[2];
    const double bound = kOrientErrBound * (std::fabs(w0) * f.perm[0] + std::fabs(w1) * f.perm[1] + std::fabs(w2) * f.perm[2]);
    if (std::fabs(dist) > bound) return dist > 0 ? 1 : -1;
    return orient3dExact(a, pt(f.v[1]), pt(f.v[2]), x);
  }

  // A new face in the slot of a removed one where there is one: the hull stays small in cache.
  [[gnu::always_inline]] int newFace(int a, int b, int c) {
    if (free_.empty()) {
      // Slots come in blocks (cleared, so not alive): clearing one record at a time costs more
      // than filling it.
      const size_t from = faces_.size();
      faces_.resize(from + 64);
      for (size_t k = faces_.size(); k-- > from;) free_.push_back(int(k));
    }
    const int slot = free_.back();
    free_.pop_back();
    Face& f = faces_[size_t(slot)];
    f.outside = f.farthest = -1;
    f.farDist = 0;
    f.stamp = 0;
    f.visible = false;
    f.alive = true;
    f.v[0] = a;
    f.v[1] = b;
    f.v[2] = c;
    f.nb[0] = f.nb[1] = f.nb[2] = -1;
    const double* pa = pt(a);
    const double* pb = pt(b);
    const double* pc = pt(c);
    f.a[0] = pa[0];
    f.a[1] = pa[1];
    f.a[2] = pa[2];
    const double u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const double v[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    for (int k = 0; k < 3; ++k) {
      const int i = (k + 1) % 3, j = (k + 2) % 3;
      f.n[k] = u[i] * v[j] - u[j] * v[i];
      f.perm[k] = std::fabs(u[i] * v[j]) + std::fabs(u[j] * v[i]);
    }
    return slot;
  }

  // Puts q in the outside list of the first of the faces it lies beyond; false when it lies
  // beyond none of them.
  bool assign(int q, const std::vector<int>& faces) {
    for (int f : faces) {
      Face& face = faces_[size_t(f)];
      double dist;
      if (side(face, q, dist) <= 0) continue;
      next_[q] = face.outside;
      face.outside = q;
      // Ties go to the earlier point, so of two equal points the first becomes the corner.
      if (face.farthest < 0 || dist > face.farDist || (dist == face.farDist && q < face.farthest)) {
        face.farthest = q;
        face.farDist = dist;
      }
      return true;
    }
    return false;
  }

  // Extreme points: the lowest x, the point farthest from it, the point farthest from their line
  // and the point farthest from the plane of the three. False for a collinear or flat set.
  bool startTetrahedron(const std::vector<int>& usable, int corner[4]) {
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) lo[k] = hi[k] = pt(usable[0])[k];
    for (int i : usable)
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], pt(i)[k]);
        hi[k] = std::max(hi[k], pt(i)[k]);
      }
    const double extent = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                    (hi[2] - lo[2]) * (hi[2] - lo[2]));
    const double tol = kFlatTolerance * extent;
    if (!(extent > 0)) return false;

    const int i0 = *std::min_element(usable.begin(), usable.end(), [&](int a, int b) {
      return std::lexicographical_compare(pt(a), pt(a) + 3, pt(b), pt(b) + 3);
    });
    const double* p0 = pt(i0);
    auto farthest = [&](auto&& distance) {
      int best = -1;
      double bestDist = -1;
      for (int i : usable) {
        const double d = distance(pt(i));
        if (d > bestDist) {
          bestDist = d;
          best = i;
        }
      }
      return std::make_pair(best, bestDist);
    };
    // Squared distances: the farthest is the same, and cheaper to find.
    auto [i1, d1sq] = farthest([&](const double* q) {
      const double w[3] = {q[0] - p0[0], q[1] - p0[1], q[2] - p0[2]};
      return w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    });
    const double d1 = std::sqrt(d1sq);
    if (!(d1 > tol)) return false;
    const double* p1 = pt(i1);
    const double dir[3] = {(p1[0] - p0[0]) / d1, (p1[1] - p0[1]) / d1, (p1[2] - p0[2]) / d1};
    auto [i2, d2sq] = farthest([&](const double* q) {
      const double w[3] = {q[0] - p0[0], q[1] - p0[1], q[2] - p0[2]};
      const double c[3] = {w[1] * dir[2] - w[2] * dir[1], w[2] * dir[0] - w[0] * dir[2], w[0] * dir[1] - w[1] * dir[0]};
      return c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    });
    if (!(std::sqrt(d2sq) > tol)) return false;
    const double* p2 = pt(i2);
    const double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double nLen = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c /= nLen;
    auto [i3, d3] = farthest([&](const double* q) {
      return std::fabs((q[0] - p0[0]) * n[0] + (q[1] - p0[1]) * n[1] + (q[2] - p0[2]) * n[2]);
    });
    if (!(d3 > tol)) return false;

    // Base (i0, i2, i1) faces away from i3 when i3 lies on the side of (p1 - p0) x (p2 - p0).
    int a = i0, b = i1, c = i2;
    if (orient3dExact(pt(a), pt(b), pt(c), pt(i3)) < 0) std::swap(b, c);
    const int faces[4][3] = {{a, c, b}, {a, b, i3}, {b, c, i3}, {c, a, i3}};
    cone_.clear();
    for (const auto& f : faces) cone_.push_back(newFace(f[0], f[1], f[2]));
    for (int f : cone_)
      for (int e = 0; e < 3; ++e) {
        const int from = faces_[f].v[e], to = faces_[f].v[(e + 1) % 3];
        for (int g : cone_)
          for (int k = 0; k < 3; ++k)
            if (faces_[g].v[k] == to && faces_[g].v[(k + 1) % 3] == from) faces_[f].nb[e] = g;
      }
    corner[0] = a;
    corner[1] = b;
    corner[2] = c;
    corner[3] = i3;
    return true;
  }

  void addPoint(int start, std::vector<int>& pending) {
    const int apex = faces_[start].farthest;
    const int stamp = ++stamp_;
    visible_.clear();
    horizon_.clear();
    faces_[start].stamp = stamp;
    faces_[start].visible = true;
    visible_.push_back(start);
    for (size_t k = 0; k < visible_.size(); ++k) {
      const int f = visible_[k];
      for (int e = 0; e < 3; ++e) {
        const int g = faces_[f].nb[e];
        Face& other = faces_[g];
        if (other.stamp != stamp) {
          double dist;
          other.stamp = stamp;
          other.visible = side(other, apex, dist) > 0;
          if (other.visible) visible_.push_back(g);
        }
        if (!other.visible) horizon_.push_back({f, e});
      }
    }

    // The cone: one face per horizon edge, in the orientation of the removed face it bordered.
    cone_.clear();
    for (const auto& [f, e] : horizon_) {
      const int u = faces_[f].v[e], w = faces_[f].v[(e + 1) % 3];
      const int g = faces_[f].nb[e];
      const int nf = newFace(u, w, apex);
      faces_[nf].nb[0] = g;
      for (int& slot : faces_[g].nb)
        if (slot == f) slot = nf;
      startAt_[u] = nf;
      cone_.push_back(nf);
    }
    for (int nf : cone_) {
      const int across = startAt_[faces_[nf].v[1]];
      faces_[nf].nb[1] = across;
      faces_[across].nb[2] = nf;
    }

    for (int f : visible_) {
      Face& face = faces_[f];
      face.alive = false;
      for (int q = face.outside, after; q >= 0; q = after) {
        after = next_[q];
        if (q != apex) assign(q, cone_);
      }
      face.outside = -1;
      free_.push_back(f);
    }
    for (int nf : cone_)
      if (faces_[nf].outside >= 0) pending.push_back(nf);
  }

  int count_ = 0;
  std::vector<double> p_;
  std::vector<int> next_;
  std::vector<int> startAt_;
  std::vector<Face> faces_;
  std::vector<int> free_;
  std::vector<int> visible_;
  std::vector<int> cone_;  // the faces made by the last step
  std::vector<int> usable_, pending_;
  struct Edge {
    int face, edge;
  };
  std::vector<Edge> horizon_;
  int stamp_ = 0;
};

// The hull is rebuilt at every draw, so its storage stays allocated between calls, one per
// thread. Reached through one call, so the thread-local address is looked up once a hull.
[[gnu::noinline]] Hull& workspace() {
  thread_local Hull hull;
  return hull;
}

}  // namespace

int de_duplicateR3(const std::vector<R3>& points, std::vector<int>& index, std::vector<R3>& out) {
  // Positions hashed by their bits (both zeros as one), in input order: the first record of a
  // position is the one kept.
  auto bits = [](float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b == 0x80000000u ? 0u : b;
  };
  size_t size = 16;
  while (size < 2 * points.size()) size *= 2;
  std::vector<int> table(size, -1);
  out.clear();
  out.reserve(points.size());
  index.assign(points.size(), -1);
  for (size_t i = 0; i < points.size(); ++i) {
    const R3& p = points[i];
    if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) {
      index[i] = int(out.size());
      out.push_back(p);
      continue;
    }
    const uint32_t bx = bits(p.x), by = bits(p.y), bz = bits(p.z);
    uint32_t h = bx * 0x9E3779B1u;
    h = (h ^ (h >> 15) ^ by) * 0x85EBCA77u;
    h = (h ^ (h >> 13) ^ bz) * 0xC2B2AE3Du;
    h ^= h >> 16;
    for (size_t slot = h & (size - 1);; slot = (slot + 1) & (size - 1)) {
      const int k = table[slot];
      if (k < 0) {
        table[slot] = int(i);
        index[i] = int(out.size());
        out.push_back(p);
        break;
      }
      const R3& q = points[size_t(k)];
      if (q.x == p.x && q.y == p.y && q.z == p.z) {
        index[i] = index[size_t(k)];
        break;
      }
    }
  }
  return int(out.size());
}

int NewtonApple_hull_3D(const std::vector<R3>& points, std::vector<Tri>& tris) {
  tris.clear();
  Hull& hull = workspace();
  hull.reset(points);
  if (hull.build()) hull.output(tris);
  return int(tris.size());
}
