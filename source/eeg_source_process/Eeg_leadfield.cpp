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
  // The turns and the order factors in extended precision, the series in double with
  // compensated sums: plain double sums of up to 200 orders lose a few units in the last place.
  using real = long double;
  const real h = moveOffOrigin(position, m_minDipoleRadius);
  const real x0 = position[1], y0 = position[2], z0 = position[3];
  // The turning matrix C puts the dipole on the +z axis; its transpose turns rows back. A
  // dipole nearer the axis than the minimum dipole radius takes the axis frames.
  real c[3][3];
  const real j = std::hypot(x0, y0);
  if (j < m_minDipoleRadius) {
    const real sz = z0 > 0 ? 1 : -1;
    const real axis[3][3] = {{1, 0, 0}, {0, sz, 0}, {0, 0, sz}};
    std::copy(&axis[0][0], &axis[0][0] + 9, &c[0][0]);
  } else {
    const real rows[3][3] = {{x0 * z0 / (j * h), y0 * z0 / (j * h), -j / h},
                             {-y0 / j, x0 / j, 0},
                             {x0 / h, y0 / h, z0 / h}};
    std::copy(&rows[0][0], &rows[0][0] + 9, &c[0][0]);
  }

  // Per order, shared by the electrodes and made as far as the electrodes need it:
  // f_n = (2n+1)^4/A_n·(H/R4)^(n-1), f_n/n and the term bound (H/R4)^n.
  struct Order {
    double f, fOverN, bound;
    // The recurrence from order n to n+1, P_{n+1}^m = x·P_n^m + g·(x·P_n^m - P_{n-1}^m),
    // with g = n/(n+1) for m = 0 and (n+1)/n for m = 1.
    double g0, g1;
  };
  const int maxTerms = std::max(m_maxTerms, 0);
  std::vector<Order> orders;
  orders.reserve(maxTerms);
  eegshell::ShellFactors factors(radii, conductivities);
  const real t = h / radii[4];
  real power = 1;
  auto addOrder = [&] {
    const real order = real(orders.size() + 1), next = order + 1;
    const real f = factors.next() * power;
    power *= t;
    orders.push_back({double(f), double(f / order), double(power), double(order / next),
                      double(next / order)});
  };
  const real scale = 1 / (4 * std::numbers::pi_v<real> * conductivities[4] * radii[4] * radii[4]);
  const double tolerance = m_termTolerance;
  const int run = std::max(m_smallTermRun, 1);

  // Electrodes go through the series in blocks, whose independent lanes keep the processor
  // busy; a short last block repeats its last electrode.
  constexpr int kLanes = 4;
  for (int first = 1; first <= n; first += kLanes) {
    real cosPhi[kLanes], sinPhi[kLanes];
    double x[kLanes], p0Prev[kLanes], p0[kLanes], p1Prev[kLanes], p1[kLanes];
    // The radial and tangential sums with the rounding errors of their additions.
    double sumS[kLanes], errS[kLanes], sumT[kLanes], errT[kLanes];
    for (int l = 0; l < kLanes; ++l) {
      const double* e = electrodes[std::min(first + l, n)] + 1;
      real u[3];
      for (int a = 0; a < 3; ++a) u[a] = c[a][0] * e[0] + c[a][1] * e[1] + c[a][2] * e[2];
      const real rho = std::hypot(u[0], u[1]);
      const real len = std::hypot(rho, u[2]);
      x[l] = double(u[2] / len);  // cosine of the angle to the dipole axis
      cosPhi[l] = rho > 0 ? u[0] / rho : 1;
      sinPhi[l] = rho > 0 ? u[1] / rho : 0;
      // Both series by the upward Legendre recurrence, one order per term: P_n^0 for the
      // radial, P_n^1 (Condon-Shortley sign) over n for the tangential dipole. The sine is
      // not taken from x, which loses it near the axis.
      p0Prev[l] = 1;
      p0[l] = x[l];
      p1Prev[l] = 0;
      p1[l] = double(-rho / len);
      sumS[l] = errS[l] = sumT[l] = errT[l] = 0;
    }
    // The block's series stop together, after the small-term run of orders whose bound is
    // below the tolerance times |S| + |T| of every lane: the row's own scale, so that a
    // series that is zero (the tangential one on the dipole's axis) does not run on alone.
    int small = 0;
    for (int k = 0; k < maxTerms && small < run; ++k) {
      if (k == int(orders.size())) addOrder();
      const Order& o = orders[k];
      double least = HUGE_VAL;
      for (int l = 0; l < kLanes; ++l) {
        const double ts = o.f * p0[l], tt = o.fOverN * p1[l];
        const double s = sumS[l] + ts, bs = s - sumS[l];
        errS[l] += (sumS[l] - (s - bs)) + (ts - bs);
        sumS[l] = s;
        const double q = sumT[l] + tt, bt = q - sumT[l];
        errT[l] += (sumT[l] - (q - bt)) + (tt - bt);
        sumT[l] = q;
        least = std::min(least, std::fabs(s) + std::fabs(q));
        const double xp0 = x[l] * p0[l], xp1 = x[l] * p1[l];
        const double p0Next = xp0 + o.g0 * (xp0 - p0Prev[l]);
        const double p1Next = xp1 + o.g1 * (xp1 - p1Prev[l]);
        p0Prev[l] = p0[l];
        p0[l] = p0Next;
        p1Prev[l] = p1[l];
        p1[l] = p1Next;
      }
      small = o.bound < tolerance * least ? small + 1 : 0;
    }
    for (int l = 0; l < kLanes && first + l <= n; ++l) {
      const real radial = (real(sumS[l]) + errS[l]) * scale;
      const real tangential = (real(sumT[l]) + errT[l]) * scale;
      const real turned[3] = {-cosPhi[l] * tangential, -sinPhi[l] * tangential, radial};
      for (int b = 0; b < 3; ++b)
        output[first + l][b + 1] =
            double(c[0][b] * turned[0] + c[1][b] * turned[1] + c[2][b] * turned[2]);
    }
  }
  return 1;
}

const CEeg_leadfieldqv& processEegLeadfield() {
  static const CEeg_leadfieldqv leadfield;
  return leadfield;
}
