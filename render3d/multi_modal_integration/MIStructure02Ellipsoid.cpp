// Ellipsoid about the origin fitted to a point cloud, its volume and its plane sections.
#include "render3d/multi_modal_integration/MIStructure.h"
#include "render3d/multi_modal_integration/MIStructureMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace mistructure;

namespace {

// Eigenvalues and eigenvectors (columns of V) of the symmetric 3 x 3 matrix a (overwritten),
// by cyclic Jacobi rotations.
void jacobi3(double a[3][3], double values[3], double V[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) V[i][j] = i == j ? 1.0 : 0.0;
  for (int sweep = 0; sweep < 60; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
    if (off <= 1e-30 * diag || off == 0.0) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = V[k][p], vkq = V[k][q];
          V[k][p] = c * vkp - s * vkq;
          V[k][q] = s * vkp + c * vkq;
        }
      }
  }
  for (int i = 0; i < 3; ++i) values[i] = a[i][i];
}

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
  if (k < 6) return false;

  // Least squares for the centred quadric a x^2 + b y^2 + c z^2 + 2d xy + 2e xz + 2f yz = 1.
  double m[6][6] = {}, rhs[6] = {};
  for (int32_t i = 0; i < k; ++i) {
    const CPoint3Du& p = points[i];
    const double row[6] = {p.x * p.x, p.y * p.y, p.z * p.z, 2 * p.x * p.y, 2 * p.x * p.z, 2 * p.y * p.z};
    for (int r = 0; r < 6; ++r) {
      rhs[r] += row[r];
      for (int c = 0; c < 6; ++c) m[r][c] += row[r] * row[c];
    }
  }
  if (!solveLinear(m, rhs, 6)) return false;
  double Q[3][3] = {{rhs[0], rhs[3], rhs[4]}, {rhs[3], rhs[1], rhs[5]}, {rhs[4], rhs[5], rhs[2]}};
  double values[3], V[3][3];
  jacobi3(Q, values, V);
  // A flat or open cloud gives a form that is not positive definite: no ellipsoid.
  const double largest = std::max({std::fabs(values[0]), std::fabs(values[1]), std::fabs(values[2])});
  for (double e : values)
    if (!(e > 1e-12 * largest)) return false;
  // Longest axis first (smallest eigenvalue), then the second; the third is d2 x d1.
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&](int a, int b) { return values[a] < values[b]; });
  CPoint3Du d1{V[0][order[0]], V[1][order[0]], V[2][order[0]]};
  CPoint3Du d2{V[0][order[1]], V[1][order[1]], V[2][order[1]]};
  CPoint3Du d3 = cross(d2, d1);
  CVector03Meg::Unit_Vect(d3);
  const auto scaled = [](const CPoint3Du& d, double e) {
    const double l = 1.0 / std::sqrt(e);
    return CPoint3Du{d.x * l, d.y * l, d.z * l};
  };
  if (axis1 != nullptr) *axis1 = scaled(d1, values[order[0]]);
  if (axis2 != nullptr) *axis2 = scaled(d2, values[order[1]]);
  if (axis3 != nullptr) *axis3 = scaled(d3, values[order[2]]);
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
