// Exact orientation signs through floating-point expansions: sums of doubles whose components do
// not overlap, kept in increasing magnitude, so the largest (last) component carries the sign.
#include "outside/common_convex_hull/Orient3D.h"

#include <cmath>
#include <vector>

namespace convexhull {
namespace {

using Expansion = std::vector<double>;

// a + b = s + e exactly.
inline void twoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bv = s - a;
  const double av = s - bv;
  e = (a - av) + (b - bv);
}

// a * b = p + e exactly (the fused multiply-add gives the rounding error).
inline void twoProduct(double a, double b, double& p, double& e) {
  p = a * b;
  e = std::fma(a, b, -p);
}

// e + b, dropping zero components.
Expansion grow(const Expansion& e, double b) {
  Expansion h;
  h.reserve(e.size() + 1);
  double q = b;
  for (double component : e) {
    double s, err;
    twoSum(q, component, s, err);
    if (err != 0.0) h.push_back(err);
    q = s;
  }
  if (q != 0.0 || h.empty()) h.push_back(q);
  return h;
}

Expansion sum(Expansion e, const Expansion& f) {
  for (double component : f) e = grow(e, component);
  return e;
}

Expansion negate(Expansion e) {
  for (double& component : e) component = -component;
  return e;
}

Expansion scale(const Expansion& e, double b) {
  Expansion h{0.0};
  for (double component : e) {
    double p, err;
    twoProduct(component, b, p, err);
    h = grow(grow(h, err), p);
  }
  return h;
}

Expansion product(const Expansion& e, const Expansion& f) {
  Expansion h{0.0};
  for (double component : f) h = sum(h, scale(e, component));
  return h;
}

// a - b as an expansion of two components.
Expansion difference(double a, double b) {
  double s, err;
  twoSum(a, -b, s, err);
  return err != 0.0 ? Expansion{err, s} : Expansion{s};
}

int sign(const Expansion& e) {
  for (auto it = e.rbegin(); it != e.rend(); ++it)
    if (*it != 0.0) return *it > 0.0 ? 1 : -1;
  return 0;
}

}  // namespace

int orient3dExact(const double* a, const double* b, const double* c, const double* q) {
  Expansion u[3], v[3], w[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = difference(b[k], a[k]);
    v[k] = difference(c[k], a[k]);
    w[k] = difference(q[k], a[k]);
  }
  // w . (u x v)
  Expansion det{0.0};
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    const Expansion minor = sum(product(u[i], v[j]), negate(product(u[j], v[i])));
    det = sum(det, product(w[k], minor));
  }
  return sign(det);
}

}  // namespace convexhull
