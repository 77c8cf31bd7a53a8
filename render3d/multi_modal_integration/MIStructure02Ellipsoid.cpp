// Ellipsoid about the origin fitted to a point cloud, its volume and its plane sections.
#include "render3d/multi_modal_integration/MIStructure.h"
#include "render3d/multi_modal_integration/MIStructureMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace mistructure;

namespace {

// The quadratic form Q = sum_i u_i u_i^T / l_i^2 of the ellipsoid with unit axes u1, u2 and
// u3 at right angles to both: u3 u3^T = I - u1 u1^T - u2 u2^T.
void quadric(double l1, double l2, double l3, const double u1[3], const double u2[3], double Q[3][3]) {
  const double w1 = 1.0 / (l1 * l1), w2 = 1.0 / (l2 * l2), w3 = 1.0 / (l3 * l3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      Q[i][j] = (w1 - w3) * u1[i] * u1[j] + (w2 - w3) * u2[i] * u2[j] + (i == j ? w3 : 0.0);
}

// Section with the plane coordinate w = value; ordinate v over abscissa u:
// Q_vv v^2 + 2 (Q_uv u + Q_vw w) v + (Q_uu u^2 + 2 Q_uw u w + Q_ww w^2 - 1) = 0.
int16_t sectionConstants(double l1, double l2, double l3, const double u1[3], const double u2[3], double w, int iu,
                         int iv, int iw, double* A, double* B, double* C, double* D, double* E, double* F) {
  double Q[3][3];
  quadric(l1, l2, l3, u1, u2, Q);
  const double quu = Q[iu][iu], qvv = Q[iv][iv], qww = Q[iw][iw], quv = Q[iu][iv], quw = Q[iu][iw],
               qvw = Q[iv][iw];
  // Divided through by Q_vv so that F = 1 and A to C carry lengths, not inverse lengths: the
  // discriminant floor of the range then acts on square millimetres.
  *A = (quv * quv - qvv * quu) / (qvv * qvv);
  *B = 2.0 * w * (quv * qvw - qvv * quw) / (qvv * qvv);
  *C = (qvw * qvw * w * w - qvv * (qww * w * w - 1.0)) / (qvv * qvv);
  *D = -quv / qvv;
  *E = -qvw * w / qvv;
  *F = 1.0;
  return 1;
}

using Constants = int16_t (*)(double, double, double, double, double, double, double, double, double, double,
                              double*, double*, double*, double*, double*, double*);

int16_t evaluate(Constants constants, CPoint3Du a1, CPoint3Du a2, CPoint3Du a3, double value, double step,
                 double* upper, double* lower, double* abscissa, int* count) {
  const int capacity = count != nullptr ? *count : 0;
  if (count != nullptr) *count = 0;
  const double l1 = CVector03Meg::Unit_Vect(a1), l2 = CVector03Meg::Unit_Vect(a2), l3 = CVector03Meg::Unit_Vect(a3);
  if (!(l1 > 0.0 && l2 > 0.0 && l3 > 0.0) || !(step > 0.0)) return 0;
  double A, B, C, D, E, F;
  constants(l1, l2, l3, a1.x, a1.y, a1.z, a2.x, a2.y, a2.z, value, &A, &B, &C, &D, &E, &F);
  double hi = 0.0, lo = 0.0;
  if (CMIStructure02Ellipsoid::GetRange(A, B, C, &hi, &lo) == 0) return 0;
  double begin = lo + step / 20.0, end = hi - step / 20.0;
  if (!(begin < end)) {
    begin = end;
    end += step / 20.0;
  }
  if (!(end > begin)) return 1;
  int written = 0;
  for (double u = begin; u < end && written < capacity; u += step) {
    const double s = std::sqrt(std::max(0.0, A * u * u + B * u + C));
    upper[written] = (D * u + E + s) / F;
    lower[written] = (D * u + E - s) / F;
    abscissa[written] = u;
    ++written;
  }
  *count = written;
  return 1;
}

}  // namespace

bool CMIStructure02Ellipsoid::FitEllipsoidToPoints(CPoint3Du* axis1, CPoint3Du* axis2, CPoint3Du* axis3,
                                                   CPoint3Du* centre, CPoint3Du* points, int32_t n,
                                                   double keepPercent) {
  if (points == nullptr || n < 1) return false;
  CPoint3Du mean;
  for (int32_t i = 0; i < n; ++i) {
    mean.x += points[i].x;
    mean.y += points[i].y;
    mean.z += points[i].z;
  }
  if (centre != nullptr) *centre = {mean.x / n, mean.y / n, mean.z / n};

  // The points farthest from the origin go first, one at a time; later points move down.
  int32_t k = int32_t(keepPercent / 100.0 * n + 0.5);
  if (k < n) {
    k = std::max(k, 0);
    for (int32_t count = n; count > k; --count) {
      int32_t far = 0;
      double farLen = -1.0;
      for (int32_t i = 0; i < count; ++i) {
        const double len = std::sqrt(points[i].x * points[i].x + points[i].y * points[i].y + points[i].z * points[i].z);
        if (len > farLen) {
          farLen = len;
          far = i;
        }
      }
      std::copy(points + far + 1, points + count, points + far);
    }
  } else {
    k = n;
  }
  if (k < 1) return false;

  std::vector<CPoint3Du> cloud(points, points + k);
  const auto turn = [&](const double m[3][3]) {
    for (int32_t i = 0; i < k; ++i) {
      const double v[3] = {points[i].x, points[i].y, points[i].z};
      double out[3];
      CVector03Meg::STransform(v, m, out);
      points[i] = {out[0], out[1], out[2]};
      cloud[size_t(i)] = points[i];
    }
  };

  // First axis: the direction of the cloud, turned onto x.
  CPoint3Du d1{1, 0, 0};
  CMFitUtils::FitVectorToPoints(&d1, &cloud);
  CVector03Meg::Unit_Vect(d1);
  double pol[3];
  const double d1v[3] = {d1.x, d1.y, d1.z};
  CVector03Meg::Cart_to_Pol(d1v, pol);
  double m1[3][3];
  CVector03Meg::SIdentMatrix(m1);
  CVector03Meg::SRotate(m1, 3, -pol[2]);
  CVector03Meg::SRotate(m1, 2, -(std::numbers::pi / 2 - pol[1]));
  turn(m1);

  // Second axis: the direction of the turned cloud across x. Fitted to the cloud itself it
  // would come out as d1 (now x) again, and with its x component set to 0 only the fit's
  // leftover would remain: it is fitted to the points with x set to 0.
  std::vector<CPoint3Du> across(cloud);
  for (CPoint3Du& p : across) p.x = 0.0;
  CPoint3Du g{0, 1, 0};
  CMFitUtils::FitVectorToPoints(&g, &across);
  g.x = 0.0;
  // An axis has no sign, and the turn below brings only a g with y >= 0 onto +y; a g along x
  // leaves no direction across it, and y is taken.
  if (g.y < 0) g = {0.0, -g.y, -g.z};
  if (CVector03Meg::Unit_Vect(g) == 0.0) g = {0, 1, 0};
  double gBack[3];
  const double gv[3] = {g.x, g.y, g.z};
  double m1t[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m1t[r][c] = m1[c][r];
  CVector03Meg::STransform(gv, m1t, gBack);
  CPoint3Du d2{gBack[0], gBack[1], gBack[2]};
  CVector03Meg::Unit_Vect(d2);
  CPoint3Du d3 = cross(d2, d1);
  CVector03Meg::Unit_Vect(d3);

  CVector03Meg::Cart_to_Pol(gv, pol);
  double m2[3][3];
  CVector03Meg::SIdentMatrix(m2);
  CVector03Meg::SRotate(m2, 1, -(std::numbers::pi / 2 - pol[1]));
  turn(m2);

  // Medians of the absolute coordinates of the turned cloud.
  double med[3];
  std::vector<double> values(size_t(k), 0.0);
  double largest = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    for (int32_t i = 0; i < k; ++i) {
      const CPoint3Du& p = points[i];
      values[size_t(i)] = std::fabs(axis == 0 ? p.x : axis == 1 ? p.y : p.z);
      largest = std::max(largest, values[size_t(i)]);
    }
    std::sort(values.begin(), values.end());
    med[axis] = k % 2 == 1 ? values[size_t(k / 2)] : 0.5 * (values[size_t(k / 2 - 1)] + values[size_t(k / 2)]);
  }
  // A flat cloud has a median of 0 across it, and the growth below would never end: each
  // median is floored at a small part of the cloud's extent. All points at the origin: none.
  if (!(largest > 0.0) || !std::isfinite(largest)) return false;
  for (double& m : med) m = std::max(m, 1e-4 * largest);

  // Grow the semi-axes by 0.1 % of the medians until every point lies inside or on the
  // surface. Growing only shrinks a point's level, so a point found inside stays inside and
  // the test resumes at the point that was outside.
  double A = med[0] / 2, B = med[1] / 2, C = med[2] / 2;
  constexpr long kMaxSteps = 20000000;  // beyond the largest growth the floors can need
  int32_t next = 0;
  long steps = 0;
  do {
    if (++steps > kMaxSteps) return false;
    A += med[0] * 0.001;
    B += med[1] * 0.001;
    C += med[2] * 0.001;
    while (next < k) {
      const CPoint3Du& p = points[next];
      if (p.x * p.x / (A * A) + p.y * p.y / (B * B) + p.z * p.z / (C * C) > 1.0) break;
      ++next;
    }
  } while (next < k);

  if (axis1 != nullptr) *axis1 = {d1.x * A, d1.y * A, d1.z * A};
  if (axis2 != nullptr) *axis2 = {d2.x * B, d2.y * B, d2.z * B};
  if (axis3 != nullptr) *axis3 = {d3.x * C, d3.y * C, d3.z * C};
  return true;
}

double CMIStructure02Ellipsoid::GetVolume(CPoint3Du a1, CPoint3Du a2, CPoint3Du a3) {
  const auto len = [](const CPoint3Du& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
  return 4.0 / 3.0 * std::numbers::pi * len(a1) * len(a2) * len(a3);
}

int16_t CMIStructure02Ellipsoid::GetRange(double a, double b, double c, double* hi, double* lo) {
  double d = b * b - 4.0 * a * c;
  if (std::fabs(d) < 1e-6) d = 0.0;
  if (2.0 * a == 0.0 || d < 0.0) return 0;
  const double r1 = (std::sqrt(d) - b) / (2.0 * a), r2 = (-b - std::sqrt(d)) / (2.0 * a);
  *hi = std::max(r1, r2);
  *lo = std::min(r1, r2);
  return 1;
}

#define MISTRUCTURE_CONSTANTS(NAME, IU, IV, IW)                                                               \
  int16_t CMIStructure02Ellipsoid::NAME(double l1, double l2, double l3, double u1x, double u1y, double u1z,  \
                                        double u2x, double u2y, double u2z, double value, double* A, double* B, \
                                        double* C, double* D, double* E, double* F) {                          \
    const double u1[3] = {u1x, u1y, u1z}, u2[3] = {u2x, u2y, u2z};                                            \
    return sectionConstants(l1, l2, l3, u1, u2, value, IU, IV, IW, A, B, C, D, E, F);                         \
  }
// Plane x = value: y over z; plane y = value: z over x; plane z = value: y over x.
MISTRUCTURE_CONSTANTS(GetConstantsX, 2, 1, 0)
MISTRUCTURE_CONSTANTS(GetConstantsY, 0, 2, 1)
MISTRUCTURE_CONSTANTS(GetConstantsZ, 0, 1, 2)
#undef MISTRUCTURE_CONSTANTS

int16_t CMIStructure02Ellipsoid::EvaluateYofX(CPoint3Du a1, CPoint3Du a2, CPoint3Du a3, double value, double step,
                                              double* upper, double* lower, double* abscissa, int* count) {
  return evaluate(GetConstantsZ, a1, a2, a3, value, step, upper, lower, abscissa, count);
}

int16_t CMIStructure02Ellipsoid::EvaluateYofZ(CPoint3Du a1, CPoint3Du a2, CPoint3Du a3, double value, double step,
                                              double* upper, double* lower, double* abscissa, int* count) {
  return evaluate(GetConstantsX, a1, a2, a3, value, step, upper, lower, abscissa, count);
}

int16_t CMIStructure02Ellipsoid::EvaluateZofX(CPoint3Du a1, CPoint3Du a2, CPoint3Du a3, double value, double step,
                                              double* upper, double* lower, double* abscissa, int* count) {
  return evaluate(GetConstantsY, a1, a2, a3, value, step, upper, lower, abscissa, count);
}
