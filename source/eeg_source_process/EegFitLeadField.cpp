// The sphere lead field of the EEG fit: closed form for one sphere, Legendre series for four shells.
#include "source/eeg_source_process/EegFitLeadField.h"

#include <algorithm>
#include <cmath>

namespace {

// This limit serves twice: as the least distance of a dipole from the centre, and as the distance
// from the z axis below which the dipole counts as lying on it.
constexpr double kMinRadius = 1e-5;

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// No radius is passed in: each electrode's own distance from the centre stands for the sphere
// radius. With the dipole near the centre and an electrode at (0, 0, 1), a is 2 and b is 0.5, so
// the z entry is 3 times scale.
void homogeneous(const double* r0, double sigma, double** electrodes, double** out, int n) {
  const double scale = 1.0 / (4.0 * M_PI * sigma);
  for (int i = 1; i <= n; ++i) {
    const double* r = electrodes[i] + 1;
    const double d[3] = {r[0] - r0[0], r[1] - r0[1], r[2] - r0[2]};
    const double dn = std::sqrt(dot(d, d)), rn = std::sqrt(dot(r, r));
    const double a = 2.0 / (dn * dn * dn);
    const double b = 1.0 / (rn * dn * (rn * dn + dot(r, d)));
    for (int c = 0; c < 3; ++c) out[i][c + 1] = scale * (a * d[c] + b * (dn * r[c] + rn * d[c]));
  }
}

void fourShells(const double* r0, const double* R, const double* s, double** electrodes,
                double** out, int n) {
  const double H = std::sqrt(dot(r0, r0));
  const double J = std::hypot(r0[0], r0[1]);
  double C[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The general rotation divides by J, so a dipole on the z axis needs its own case. Below the
  // centre, a half turn about x brings it to positive z.
  if (J < kMinRadius) {
    if (r0[2] < 0) C[1][1] = C[2][2] = -1.0;
  } else {
    // Orthonormal rows that carry r0 to (0, 0, H). For r0 = (0.03, 0, 0.04) the last row is (0.6,
    // 0, 0.8) and the product is (0, 0, 0.05).
    const double rows[3][3] = {{r0[0] * r0[2] / (J * H), r0[1] * r0[2] / (J * H), -J / H},
                               {-r0[1] / J, r0[0] / J, 0.0},
                               {r0[0] / H, r0[1] / H, r0[2] / H}};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) C[a][b] = rows[a][b];
  }
  const double x1 = s[0] / s[1], x2 = s[1] / s[2], x3 = s[2] / s[3];
  const double ecc = H / R[3];
  constexpr int kMaxTerms = 200;
  double f[kMaxTerms + 1];
  int last = kMaxTerms;
  for (int m = 1; m <= kMaxTerms; ++m) {
    const double e = 2.0 * m + 1.0;
    const double a13 = std::pow(R[0] / R[2], e), a23 = std::pow(R[1] / R[2], e);
    const double a34 = std::pow(R[2] / R[3], e), a12 = std::pow(R[0] / R[1], e);
    const double A =
        (m + 1.0) * ((x2 * (m + 1.0) + m) * (x1 - 1.0) * a13 + (x2 - 1.0) * (m * x1 + m + 1.0) * a23) *
            ((x3 * (m + 1.0) + m) * a34 + (x3 - 1.0) * m) +
        (m * (m + 1.0) * (x1 - 1.0) * (x2 - 1.0) * a12 + (m * x2 + m + 1.0) * (m * x1 + m + 1.0)) *
            (m * x3 + m + 1.0 + (x3 - 1.0) * (m + 1.0) * a34);
    // The weights depend on the dipole and shells but not on the electrode, so they are computed
    // once. With equal conductivities A is e cubed and f[m] reduces to (2m + 1) ecc^(m-1).
    f[m] = std::pow(e, 4) / A * std::pow(ecc, m - 1);
    // At ecc 0.5 the series ends after 40 terms; above about 0.87 the cap of 200 ends it.
    if (std::pow(ecc, m) < 1e-12) {
      last = m;
      break;
    }
  }
  const double K = 1.0 / (4.0 * M_PI * s[3] * R[3] * R[3]);
  for (int i = 1; i <= n; ++i) {
    const double* r = electrodes[i] + 1;
    double t[3];
    for (int a = 0; a < 3; ++a) t[a] = dot(C[a], r);
    const double rho = std::hypot(t[0], t[1]);
    const double len = std::sqrt(dot(t, t));
    // Only the electrode's direction enters the series, which places it on the outermost sphere
    // whatever its length.
    const double x = len > 0.0 ? t[2] / len : 1.0;
    const double phi = std::atan2(t[1], t[0]);
    const double sx = len > 0.0 ? rho / len : 0.0;
    // P_m^0 and P_m^1 (Condon–Shortley sign) by the three-term recurrences.
    double p0prev = 1.0, p0 = x, p1prev = 0.0, p1 = -sx;
    double T = 0.0, S = 0.0;
    for (int m = 1; m <= last; ++m) {
      S += f[m] * p0;
      T += f[m] / m * p1;
      const double p0next = ((2.0 * m + 1.0) * x * p0 - m * p0prev) / (m + 1.0);
      const double p1next = m == 0 ? 0.0 : ((2.0 * m + 1.0) * x * p1 - (m + 1.0) * p1prev) / m;
      p0prev = p0, p0 = p0next;
      p1prev = p1, p1 = p1next;
    }
    // The minus signs cancel the sign carried by p1.
    const double turned[3] = {-std::cos(phi) * T * K, -std::sin(phi) * T * K, S * K};
    // Multiplying by the transpose of C turns the result back to the caller's axes.
    for (int a = 0; a < 3; ++a)
      out[i][a + 1] = C[0][a] * turned[0] + C[1][a] * turned[1] + C[2][a] * turned[2];
  }
}

}  // namespace

int sphereLeadField(double* position, const double* radii, const double* conductivities,
                    double** electrodes, double** output, int shellModel, int n) {
  if (shellModel < 1 || shellModel > 4) return 0;
  double* r0 = position + 1;
  // This overwrites the caller's position, because fourShells divides by H.
  if (std::sqrt(dot(r0, r0)) < kMinRadius) r0[0] = 0.0, r0[1] = 0.0, r0[2] = kMinRadius;
  if (shellModel == 1) {
    homogeneous(r0, conductivities[1], electrodes, output, n);
    return 1;
  }
  const double* R = radii + 1;
  const double* s = conductivities + 1;
  double rr[4], ss[4];
  if (shellModel == 2) {
    const double r[4] = {R[0], R[0], R[0], R[1]}, c[4] = {s[0], s[0], s[0], s[1]};
    std::copy(r, r + 4, rr), std::copy(c, c + 4, ss);
  } else if (shellModel == 3) {
    // Repeating the innermost shell adds a boundary without a conductivity step, which has no
    // effect: radii 71, 79, 85 become 71, 71, 79, 85.
    const double r[4] = {R[0], R[0], R[1], R[2]}, c[4] = {s[0], s[0], s[1], s[2]};
    std::copy(r, r + 4, rr), std::copy(c, c + 4, ss);
  } else {
    std::copy(R, R + 4, rr), std::copy(s, s + 4, ss);
  }
  fourShells(r0, rr, ss, electrodes, output, n);
  return 1;
}
