// The EEG sphere lead field: closed form for one sphere, Legendre series for four shells.
#include "source/eeg_source_process/Eeg_leadfield.h"

#include "source/eeg_source_process/EegShellSeries.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

double norm3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The origin rule: a dipole nearer the centre than `minRadius` moves onto the +z axis, where
// the series and the closed form are defined. Returns |r0| after the move.
double moveOffOrigin(double* position, double minRadius) {
  double h = norm3(position + 1);
  if (h < minRadius) {
    position[1] = 0.0;
    position[2] = 0.0;
    position[3] = minRadius;
    h = minRadius;
  }
  return h;
}

}  // namespace

int CEeg_leadfield::computeLeadField(double* position, const double* radii,
                                     const double* conductivities, double* const* electrodes,
                                     double* const* output, int shellModel, int n) const {
  if (shellModel == 1)
    return singleSphereLeadField(position, radii[1], conductivities[1], electrodes, output, n);
  if (shellModel < 2 || shellModel > 4) return 0;
  // Fewer shells become four whose inner ones repeat the innermost radius and conductivity.
  const int repeat = 4 - shellModel;
  double r[5], s[5];
  for (int k = 1; k <= 4; ++k) {
    const int from = k <= repeat ? 1 : k - repeat;
    r[k] = radii[from];
    s[k] = conductivities[from];
  }
  return fourShellLeadField(position, r, s, electrodes, output, n);
}

int CEeg_leadfield::singleSphereLeadField(double* position, double /*radius*/,
                                          double conductivity, double* const* electrodes,
                                          double* const* output, int n) const {
  moveOffOrigin(position, m_minDipoleRadius);
  const double* r0 = position + 1;
  const double scale = 1.0 / (4.0 * std::numbers::pi * conductivity);
  for (int i = 1; i <= n; ++i) {
    const double* r = electrodes[i] + 1;
    const double d[3] = {r[0] - r0[0], r[1] - r0[1], r[2] - r0[2]};
    const double rn = norm3(r), dn = norm3(d);
    const double rd = r[0] * d[0] + r[1] * d[1] + r[2] * d[2];
    // Q·[2d/|d|³ + (|d|·r + |r|·d)/(|r|·|d|·(|r|·|d| + r·d))]/(4πσ): the form without the
    // division by |r × r0|², which vanishes for an electrode on the dipole's line.
    const double a = 2.0 / (dn * dn * dn);
    const double b = 1.0 / (rn * dn * (rn * dn + rd));
    for (int k = 0; k < 3; ++k) output[i][k + 1] = (a * d[k] + b * (dn * r[k] + rn * d[k])) * scale;
  }
  return 1;
}

int CEeg_leadfield::fourShellLeadField(double* position, const double* radii,
                                       const double* conductivities, double* const* electrodes,
                                       double* const* output, int n) const {
  // Extended precision throughout: the sums of up to 200 orders, the Legendre recurrence and
  // the turns would otherwise lose a few units in the last place of a double.
  using real = long double;
  const real h = moveOffOrigin(position, m_minDipoleRadius);
  const real x0 = position[1], y0 = position[2], z0 = position[3];
  // The turning matrix C puts the dipole on the +z axis; its transpose turns rows back. Only
  // a dipole exactly on the axis takes the axis frames: the general rows hold for any J > 0.
  real c[3][3];
  const real j = std::hypot(x0, y0);
  if (j == 0) {
    const real sz = z0 > 0 ? 1 : -1;
    const real axis[3][3] = {{1, 0, 0}, {0, sz, 0}, {0, 0, sz}};
    std::copy(&axis[0][0], &axis[0][0] + 9, &c[0][0]);
  } else {
    const real rows[3][3] = {{x0 * z0 / (j * h), y0 * z0 / (j * h), -j / h},
                             {-y0 / j, x0 / j, 0},
                             {x0 / h, y0 / h, z0 / h}};
    std::copy(&rows[0][0], &rows[0][0] + 9, &c[0][0]);
  }

  // f_n = (2n+1)^4/A_n·(H/R4)^(n-1), and the term bounds (H/R4)^n.
  const int maxTerms = std::max(m_maxTerms, 0);
  std::vector<real> f(maxTerms), bound(maxTerms);
  eegshell::shellFactors(radii, conductivities, maxTerms, f.data());
  const real t = h / radii[4];
  real power = 1;
  for (int k = 0; k < maxTerms; ++k) {
    f[k] *= power;
    power *= t;
    bound[k] = power;
  }
  const real scale = 1 / (4 * std::numbers::pi_v<real> * conductivities[4] * radii[4] * radii[4]);
  const real tolerance = m_termTolerance;
  const int run = std::max(m_smallTermRun, 1);

  for (int i = 1; i <= n; ++i) {
    const double* e = electrodes[i] + 1;
    real u[3];
    for (int a = 0; a < 3; ++a) u[a] = c[a][0] * e[0] + c[a][1] * e[1] + c[a][2] * e[2];
    const real rho = std::hypot(u[0], u[1]);
    const real len = std::hypot(rho, u[2]);
    const real x = u[2] / len;       // cosine of the angle to the dipole axis
    const real sinTheta = rho / len;  // not from x, which loses it near the axis
    const real cosPhi = rho > 0 ? u[0] / rho : 1;
    const real sinPhi = rho > 0 ? u[1] / rho : 0;

    // Both series by the upward Legendre recurrence, one order per term: P_n^0 for the
    // radial, P_n^1 (Condon-Shortley sign) over n for the tangential dipole.
    real p0Prev = 1, p0 = x;           // P_0^0, P_1^0
    real p1Prev = 0, p1 = -sinTheta;   // P_0^1 (zero), P_1^1
    real sumS = 0, sumT = 0;
    int smallS = 0, smallT = 0;
    bool doneS = false, doneT = false;
    for (int k = 0; k < maxTerms && !(doneS && doneT); ++k) {
      const int order = k + 1;
      if (!doneS) {
        sumS += f[k] * p0;
        smallS = bound[k] < tolerance * std::fabs(sumS) ? smallS + 1 : 0;
        doneS = smallS >= run;
      }
      if (!doneT) {
        sumT += f[k] / order * p1;
        smallT = bound[k] < tolerance * std::fabs(sumT) ? smallT + 1 : 0;
        doneT = smallT >= run;
      }
      const real next = order + 1;
      const real p0Next = (x * (2 * next - 1) * p0 - (next - 1) * p0Prev) / next;
      const real p1Next = (x * (2 * next - 1) * p1 - next * p1Prev) / (next - 1);
      p0Prev = p0;
      p0 = p0Next;
      p1Prev = p1;
      p1 = p1Next;
    }
    const real turned[3] = {-cosPhi * sumT * scale, -sinPhi * sumT * scale, sumS * scale};
    for (int b = 0; b < 3; ++b)
      output[i][b + 1] = double(c[0][b] * turned[0] + c[1][b] * turned[1] + c[2][b] * turned[2]);
  }
  return 1;
}

const CEeg_leadfieldqv& processEegLeadfield() {
  static const CEeg_leadfieldqv leadfield;
  return leadfield;
}
