// The EEG forward model's settings and point potentials of the multi-shell sphere.
#include "source/eeg_forward_leadfield/EegForward.h"

#include "afx/MessageBox.h"
#include "core/geometry/Sphere.h"
#include "source/common_forward_leadfield/Leadfield.h"
#include "source/common_forward_leadfield/Vec3.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kFourPi = 4.0 * std::numbers::pi;
// A term whose bound falls below this part of the terms summed so far ends a series.
constexpr double kSeriesTolerance = 1e-12;
// |P_n| <= 1 and |P_n^1| / n <= sqrt((n + 1) / n): the bound of a term is this times its weight.
constexpr double kLegendreBound = 2.5;
constexpr int64_t kMaxTerms = 200000;
// A source this close to the centre (relative to the outer radius) has the centre's potential,
// the limit of the series, which needs no direction of the source.
constexpr double kCentreLimit = 1e-12;
constexpr double kNearCentre = 1e-5;

using vec3::cross;
using vec3::dot;
using vec3::norm;

// Terms a series of eccentricity f may need: n^2 f^(n-1) below 1e-17.
int64_t termsFor(double f) {
  if (!(f >= 0.0) || f >= 1.0) return -1;
  if (f == 0.0) return 2;
  int64_t n = 1;
  double p = 1.0;
  while (n < kMaxTerms && static_cast<double>(n) * static_cast<double>(n) * p >= 1e-17) {
    p *= f;
    ++n;
  }
  return n < kMaxTerms ? n : -1;
}

// The Legendre recurrences' coefficients, so that the sums need no division:
// P_{n+1} = a_n x P_n - b_n P_{n-1}, P^1_{n+1} = c_n x P^1_n - d_n P^1_{n-1}, and 1/n.
struct Recurrence {
  static constexpr int64_t kTerms = 20000;
  Recurrence() : a(kTerms + 1), b(kTerms + 1), c(kTerms + 1), d(kTerms + 1), inv(kTerms + 1) {
    for (int64_t n = 1; n <= kTerms; ++n) {
      const double nn = static_cast<double>(n);
      a[n] = (2 * nn + 1) / (nn + 1);
      b[n] = nn / (nn + 1);
      c[n] = (2 * nn + 1) / nn;
      d[n] = (nn + 1) / nn;
      inv[n] = 1.0 / nn;
    }
  }
  std::vector<double> a, b, c, d, inv;
};

const Recurrence& recurrence() {
  static const Recurrence r;
  return r;
}

// Sums the radial and tangential series with weights w(n) f^(n-1): S0 = sum w P_n, S1 = sum w
// P_n^1 / n (no Condon-Shortley phase), with P of x. False when the terms run out first.
template <class Weight>
bool sumSeries(double x, double f, int64_t terms, Weight w, double& S0, double& S1) {
  S0 = S1 = 0.0;
  const Recurrence& R = recurrence();
  double absolute = 0.0, fpow = 1.0;
  const double s = std::sqrt(std::max(0.0, (1.0 - x) * (1.0 + x)));
  double p0 = 1.0, p = x;  // P_{n-1}, P_n
  double q0 = 0.0, q = s;  // P^1_{n-1}, P^1_n
  for (int64_t n = 1; n <= terms; ++n) {
    const double weight = w(n) * fpow;
    const bool tabled = n <= Recurrence::kTerms;
    const double nn = static_cast<double>(n);
    const double radial = weight * p, tangential = weight * q * (tabled ? R.inv[n] : 1.0 / nn);
    S0 += radial;
    S1 += tangential;
    absolute += std::fabs(radial) + std::fabs(tangential);
    if (kLegendreBound * std::fabs(weight) <= kSeriesTolerance * absolute) return true;
    double pNext, qNext;
    if (tabled) {
      pNext = R.a[n] * x * p - R.b[n] * p0;
      qNext = R.c[n] * x * q - R.d[n] * q0;
    } else {
      pNext = ((2 * nn + 1) * x * p - nn * p0) / (nn + 1);
      qNext = ((2 * nn + 1) * x * q - (nn + 1) * q0) / nn;
    }
    p0 = p, p = pNext;
    q0 = q, q = qNext;
    fpow *= f;
  }
  return false;
}

// The electrode's direction split along the source's: x = cos of their angle and the unit
// direction t perpendicular to the source toward the electrode (zero on the source's axis).
// The series give L = K (S0 u0 + S1 t), u0 the source's direction.
void splitDirections(const double* u0, const double* electrode, double& x, double* t) {
  const double l = norm(electrode);
  double u[3] = {electrode[0] / l, electrode[1] / l, electrode[2] / l};
  x = std::clamp(dot(u, u0), -1.0, 1.0);
  for (int k = 0; k < 3; ++k) t[k] = u[k] - x * u0[k];
  const double s = norm(t);
  if (s > 1e-300) {
    for (int k = 0; k < 3; ++k) t[k] /= s;
  } else {
    t[0] = t[1] = t[2] = 0.0;
  }
}

}  // namespace

CEegForward::CEegForward() = default;

CEegForward::CEegForward(const CEegForward& other) { *this = other; }

CEegForward& CEegForward::operator=(const CEegForward& other) {
  if (this == &other) return *this;
  vecTools = other.vecTools;
  data = other.data;
  numSpheres = other.numSpheres;
  std::copy(other.origin, other.origin + 3, origin);
  spare = other.spare;
  std::copy(other.radii, other.radii + 5, radii);
  std::copy(other.conductivities, other.conductivities + 5, conductivities);
  seriesSwitch = other.seriesSwitch;
  seriesOffLevel = other.seriesOffLevel;
  forwardType = other.forwardType;
  parentWnd = other.parentWnd;
  forwardExpress = other.forwardExpress;
  threadCount = other.threadCount;
  return *this;
}

int CEegForward::setRadi(int set) {
  static const double sets[3][5] = {{87, 87, 92, 100, 101}, {84, 86.67, 94.64, 95, 96}, {63, 88, 91, 95, 96}};
  const double* r = sets[set == 0 ? 0 : set == 1 ? 1 : 2];
  std::copy(r, r + 5, radii);
  return 1;
}

int CEegForward::setConductivity(int set) {
  static const double sets[3][5] = {{1.0, 0.0125, 1.0, 1.0, 1.0}, {1.0, 3.0, 0.0125, 1.0, 1.0}, {5.0, 2.0, 3.0, 0.004, 1.0}};
  const double* c = sets[set == 0 ? 0 : set == 1 ? 1 : 2];
  std::copy(c, c + 5, conductivities);
  return 1;
}

int CEegForward::findTangVect00Std(R3Q3x3* f) const {
  const int c = data ? data->coordConvention : 0;
  if (f == nullptr || (c != 0 && c != 1)) return 0;
  f->q[0][0] = 1, f->q[0][1] = 0, f->q[0][2] = 0;
  f->q[1][0] = 0, f->q[1][1] = c == 1 ? 1 : 0, f->q[1][2] = c == 0 ? 1 : 0;
  return 1;
}

int CEegForward::set2DVect4SrcAll(const double* pos, const CSphereqv* sphere, R3Q3x3* frame) const {
  if (pos == nullptr || sphere == nullptr || frame == nullptr) return 0;
  frame->r[0] = pos[0] - sphere->centreX;
  frame->r[1] = pos[1] - sphere->centreY;
  frame->r[2] = pos[2] - sphere->centreZ;
  if (!findTangVect00Std(frame)) return 0;
  frame->q[2][0] = frame->q[2][1] = frame->q[2][2] = 0.0;
  frame->count = 2;
  return 1;
}

int CEegForward::set3DVect4SrcAll(const double* pos, const CSphereqv* sphere, R3Q3x3* frame) const {
  if (pos == nullptr || sphere == nullptr || frame == nullptr) return 0;
  frame->r[0] = pos[0] - sphere->centreX;
  frame->r[1] = pos[1] - sphere->centreY;
  frame->r[2] = pos[2] - sphere->centreZ;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) frame->q[i][k] = i == k ? 1.0 : 0.0;
  frame->count = 3;
  return 1;
}

std::vector<double> CEegForward::shellTable(const double* R, const double* s, int64_t terms) const {
  std::lock_guard<std::mutex> lock(tableLock_);
  const double key[8] = {R[0], R[1], R[2], R[3], s[0], s[1], s[2], s[3]};
  if (!std::equal(key, key + 8, shell4_.key) || static_cast<int64_t>(shell4_.values.size()) < terms) {
    std::copy(key, key + 8, shell4_.key);
    std::vector<double>& v = shell4_.values;
    v.assign(static_cast<size_t>(std::max<int64_t>(terms, 1)), 0.0);
    const double a = s[0] / s[1], b = s[1] / s[2], c = s[2] / s[3];
    for (int64_t n = 1; n <= static_cast<int64_t>(v.size()); ++n) {
      const double nn = static_cast<double>(n), e = 2 * nn + 1;
      const double U = std::pow(R[0] / R[2], e), Y = std::pow(R[1] / R[2], e), X = std::pow(R[0] / R[1], e),
                   Lr = std::pow(R[2] / R[3], e);
      const double J = nn * a + nn + 1;
      const double A = U * ((nn + 1) * b + nn) * (a - 1) + Y * J * (b - 1);
      const double B = ((nn + 1) * c + nn) * Lr + (c - 1) * nn;
      const double Cc = X * (nn + 1) * nn * (a - 1) * (b - 1) + (nn * b + nn + 1) * J;
      const double D = nn * c + nn + 1 + (nn + 1) * (c - 1) * Lr;
      const double Den = A * (nn + 1) * B + Cc * D;
      v[static_cast<size_t>(n - 1)] = e * e * e * e / Den;
    }
  }
  return shell4_.values;
}

std::vector<double> CEegForward::legendreTable(int64_t terms) const {
  std::lock_guard<std::mutex> lock(tableLock_);
  const double key[8] = {radii[0], radii[1], radii[2], radii[3],
                         conductivities[0], conductivities[1], conductivities[2], conductivities[3]};
  if (!std::equal(key, key + 8, ctf_.key) || static_cast<int64_t>(ctf_.values.size()) < terms) {
    std::copy(key, key + 8, ctf_.key);
    std::vector<double>& v = ctf_.values;
    v.assign(static_cast<size_t>(std::max<int64_t>(terms, 1)), 0.0);
    // k_n without (rho_s / R1)^(n + 1); the powers grow with n, so the terms are formed in
    // long double, whose range holds them for every n the table may need.
    using L = long double;
    const L R0 = radii[0], R1 = radii[1], R2 = radii[2], R3 = radii[3];
    const L h = conductivities[1] / static_cast<L>(conductivities[0]);
    const L l = conductivities[2] / static_cast<L>(conductivities[1]);
    const L m = conductivities[3] / static_cast<L>(conductivities[2]);
    for (int64_t i = 1; i <= static_cast<int64_t>(v.size()); ++i) {
      const L n = static_cast<L>(i), o = 2 * n + 1;
      const L b = std::pow(R0 / R1, o), c = std::pow(R2 / R1, o), d = std::pow(R3 / R2, o), f = std::pow(R3 / R1, o);
      const L e = std::pow(R3 / R1, n);
      const L u = ((n + 1) / n) * h + 1;
      const L hp = ((1 - h) * (n + 1) * (b / u) + n) / (1 - (1 - h) * b + ((n + 1) / n) * h);
      const L w = l * (n + 1) + hp * u;
      const L lp = l * n - hp * u + c * w;
      const L k = (o * (n + 1) / (n * u) + (o / n) * hp) /
                  ((f / (n + 1)) * n * w - n * lp * (1 - m) * (d / o) + (c * w - ((m * n + n + 1) / o) * lp)) *
                  ((o / (n + 1)) * n * e);
      v[static_cast<size_t>(i - 1)] = static_cast<double>(k);
    }
  }
  return ctf_.values;
}

bool CEegForward::shellParameters(double* R, double* s) const {
  static const int idx[3][4] = {{1, 1, 1, 2}, {1, 1, 2, 3}, {0, 1, 2, 3}};
  if (numSpheres < 2 || numSpheres > 4) return false;
  for (int k = 0; k < 4; ++k) {
    R[k] = radii[idx[numSpheres - 2][k]];
    s[k] = conductivities[idx[numSpheres - 2][k]];
  }
  return true;
}

double CEegForward01Point02rtp::calcCoeff(int n, double rhoS) const {
  if (n < 1) return 0.0;
  const std::vector<double> t = legendreTable(n);
  return t[static_cast<size_t>(n - 1)] * std::pow(rhoS / radii[1], n + 1);
}

int CEegForward01Point02rtp::calcLegendre(int nMax, double theta, std::vector<double>& p, std::vector<double>& p1) {
  if (nMax < 0) return 0;
  p.assign(static_cast<size_t>(nMax) + 1, 0.0);
  p1.assign(static_cast<size_t>(nMax) + 1, 0.0);
  const double x = std::cos(theta), s = std::fabs(std::sin(theta));
  p[0] = 1.0;
  if (nMax >= 1) p[1] = x, p1[1] = s;
  for (int n = 1; n < nMax; ++n) {
    p[n + 1] = ((2 * n + 1) * x * p[n] - n * p[n - 1]) / (n + 1);
    p1[n + 1] = ((2 * n + 1) * x * p1[n] - (n + 1) * p1[n - 1]) / n;
  }
  return 1;
}

int CEegForward01Point02rtp::leadfieldCtf(const double* electrode, const double* source, double* L) const {
  L[0] = L[1] = L[2] = 0.0;
  if (electrode == nullptr || source == nullptr) return 0;
  double rs[3];
  for (int k = 0; k < 3; ++k) rs[k] = source[k] - origin[k];
  const int64_t terms = termsFor(std::sqrt(dot(rs, rs)) / radii[3]);
  if (terms < 0) return 0;
  return leadfieldCtfWith(legendreTable(terms), electrode, source, L);
}

int CEegForward01Point02rtp::leadfieldCtfWith(const std::vector<double>& table, const double* electrode,
                                              const double* source, double* L) const {
  L[0] = L[1] = L[2] = 0.0;
  if (electrode == nullptr || source == nullptr) return 0;
  if (!seriesSwitch) return 0;
  double rs[3], re[3];
  for (int k = 0; k < 3; ++k) rs[k] = source[k] - origin[k], re[k] = electrode[k] - origin[k];
  // At the centre only the first term is left: L = k_1 / (R1^2 4 pi sigma_0) times the
  // electrode's direction.
  if (norm(rs) <= kCentreLimit * radii[3]) {
    const double l = norm(re);
    if (!(l > 0.0) || table.empty()) return 0;
    const double K = table[0] / (radii[1] * radii[1] * kFourPi * conductivities[0]);
    for (int k = 0; k < 3; ++k) L[k] = K * re[k] / l;
    return 1;
  }
  const double rhoS = norm(rs);
  const double f = rhoS / radii[1];
  const int64_t terms = std::min<int64_t>(termsFor(rhoS / radii[3]), static_cast<int64_t>(table.size()));
  if (terms < 1 || norm(re) == 0.0) return 0;
  const double u0[3] = {rs[0] / rhoS, rs[1] / rhoS, rs[2] / rhoS};
  double x, t[3];
  splitDirections(u0, re, x, t);
  double S0 = 0.0, S1 = 0.0;
  // k_n = table_n (rhoS / R1)^(n + 1): the weight of term n is table_n f^2 times f^(n - 1).
  if (!sumSeries(x, f, terms, [&](int64_t n) { return table[static_cast<size_t>(n - 1)] * f * f; }, S0, S1)) return 0;
  const double H = kFourPi * conductivities[0] * rhoS * rhoS;
  for (int k = 0; k < 3; ++k) L[k] = (S0 * u0[k] + S1 * t[k]) / H;
  return 1;
}

int CEegForward01Point02rtp::pointPotentialCtf(const double* electrode, const double* source, const double* moment,
                                               double& v) const {
  if (!seriesSwitch) {
    if (std::fabs(seriesOffLevel) < 1e-20) v = 0.0;
    return 0;
  }
  double L[3];
  if (moment == nullptr || !leadfieldCtf(electrode, source, L)) return 0;
  v = dot(L, moment);
  return 1;
}

int CEegForward01Point03xyz::leadfield_sphere1(const double* r0In, double radius, double sigma, const double* r,
                                               double* L) const {
  L[0] = L[1] = L[2] = 0.0;
  if (!(radius > 0.0) || !(sigma > 0.0)) return 0;
  // A source within 1e-5 of the centre is taken at (0, 0, 1e-5).
  static const double nearCentre[3] = {0.0, 0.0, kNearCentre};
  const double* r0 = norm(r0In) < kNearCentre ? nearCentre : r0In;
  const double rr = norm(r);
  if (rr == 0.0) return 0;
  // The closed form of the homogeneous sphere, written so that it stays finite when the
  // electrode lies on the line through the centre and the source.
  const double d[3] = {r[0] - r0[0], r[1] - r0[1], r[2] - r0[2]};
  const double a = norm(d), r02 = dot(r0, r0), rr0 = dot(r, r0);
  if (a == 0.0) return 0;
  const double F = a * (rr * a + rr * rr - rr0);
  const double c1 = 2.0 * (rr0 - r02) / (a * a * a) + 1.0 / a - 1.0 / rr;
  const double c2 = 2.0 / (a * a * a) + (a + rr) / (rr * F);
  const double m1 = c1 - c2 * rr0, m2 = c2 * r02;
  const double K = 1.0 / (kFourPi * sigma * r02);
  for (int k = 0; k < 3; ++k) L[k] = K * (m1 * r0[k] + m2 * r[k]);
  return 1;
}

int CEegForward01Point03xyz::leadfield_sphere4(const double* r0, const double* R, const double* sigma,
                                               const double* r, double* L) const {
  L[0] = L[1] = L[2] = 0.0;
  if (r0 == nullptr || R == nullptr || sigma == nullptr || r == nullptr || !(R[3] > 0.0)) return 0;
  const int64_t terms = termsFor(norm(r0) / R[3]);
  if (terms < 0) return 0;
  return leadfield_sphere4With(shellTable(R, sigma, terms), r0, R, sigma, r, L);
}

int CEegForward01Point03xyz::leadfield_sphere4With(const std::vector<double>& table, const double* r0In,
                                                   const double* R, const double* sigma, const double* r,
                                                   double* L) const {
  L[0] = L[1] = L[2] = 0.0;
  for (int k = 0; k < 4; ++k) {
    if (!(R[k] > 0.0) || !(sigma[k] > 0.0)) return 0;
  }
  // A source within 1e-5 of the centre is taken at (0, 0, 1e-5) for its direction; its
  // eccentricity is the distance measured first.
  const double v = norm(r0In);
  const double K = 1.0 / (kFourPi * sigma[3] * R[3] * R[3]);
  if (norm(r) == 0.0) return 0;
  const double f = v / R[3];
  const int64_t terms = std::min<int64_t>(termsFor(f), static_cast<int64_t>(table.size()));
  if (terms < 1) return 0;
  const bool moved = v < kNearCentre;
  const double u0[3] = {moved ? 0.0 : r0In[0] / v, moved ? 0.0 : r0In[1] / v, moved ? 1.0 : r0In[2] / v};
  double x, t[3];
  splitDirections(u0, r, x, t);
  double S0 = 0.0, S1 = 0.0;
  if (!sumSeries(x, f, terms, [&](int64_t n) { return table[static_cast<size_t>(n - 1)]; }, S0, S1)) return 0;
  for (int k = 0; k < 3; ++k) L[k] = K * (S0 * u0[k] + S1 * t[k]);
  return 1;
}

int CEegForward01Point03xyz::leadfieldMsa(const double* electrode, const double* source, double* L) const {
  L[0] = L[1] = L[2] = 0.0;
  if (electrode == nullptr || source == nullptr) return 0;
  if (numSpheres == 1) return leadfield_sphere1(source, radii[0], conductivities[0], electrode, L);
  double R[4], s[4];
  if (!shellParameters(R, s)) {
    AfxMessageBox("number of sphere error!", MB_OK);
    return 0;
  }
  return leadfield_sphere4(source, R, s, electrode, L);
}

int CEegForward01Point03xyz::pointPotentialMsa(const double* electrode, const double* source, const double* moment,
                                               double& v) const {
  double L[3];
  if (moment == nullptr || !leadfieldMsa(electrode, source, L)) return 0;
  v = dot(L, moment);
  return 1;
}
