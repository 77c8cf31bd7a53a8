// The k engine: grid, exchange, coefficients, listing and slot design in the published
// program's 1-based form.
#include "dsp/filters/Remezk.h"

#include "dsp/filters/FilterDiagnostics.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <new>

namespace {

// Designs linear-phase filters by the exchange method on 1-based arrays of fixed size. remezPM
// checks the inputs, copies them into shared buffers, has setupGrdWt lay the grid and setApprox
// reduce the symmetry cases to one cosine approximation, then passes the start extremals of
// initExt to remezEx. That routine moves extremals until they settle and derives cosine
// coefficients, which impulsRespons folds into half a response for remezPM to mirror. dofft
// separately lists the spectrum of such a half response.
constexpr double kPi2 = 2 * M_PI;
constexpr int kMaxGrid = 32800;
constexpr int kMaxFunctions = 2048;
// The highest index used is nfcns + 2, 2050 at the largest size, which holds the sentinel behind
// the last extremal.
constexpr int kExchangeSize = kMaxFunctions + 4;
constexpr int kMaxBands = (kMaxGrid - 2) / 2;  // every band lays at least two grid points

// The exchange arrays, shared by every k engine of the process: designs must not run on two
// threads at once.
double g_x[kExchangeSize], g_y[kExchangeSize], g_ad[kExchangeSize];
double g_a[kExchangeSize], g_p[kExchangeSize], g_q[kExchangeSize];
// The 1-based copies of a design's band edges, desired values and weights.
double g_edge[2 * kMaxBands + 1], g_fx[kMaxBands + 1], g_wtx[kMaxBands + 1];

}  // namespace

// For jtype 2 the band value is a slope: 2 at frequency 0.1 asks for 0.2.
double CRemezk::eff(double freq, double* fx, int lband, int jtype) {
  return jtype == 2 ? fx[lband] * freq : fx[lband];
}

// Dividing by freq makes a differentiator's error relative to its rising response. Bands with a
// slope below 0.0001 keep their plain weight, as there is no rise to relate to.
double CRemezk::wate(double freq, double* fx, double* wtx, int lband, int jtype) {
  if (jtype != 2 || fx[lband] < 0.0001) return wtx[lband];
  return wtx[lband] / freq;
}

// Barycentric weight of node k. The factors are taken in m interleaved strides, mixing near and
// far nodes, so that the running product stays in range.
double CRemezk::dKNM(int k, int n, int m, double* x) {
  double q = 1;
  for (int l = 1; l <= m; ++l)
    for (int j = l; j <= n; j += m)
      if (j != k) q *= 2.0 * (x[k] - x[j]);
  return 1.0 / q;
}

double CRemezk::gee(int k, int n, double* grid, double* x, double* y, double* ad) {
  const double c = std::cos(kPi2 * grid[k]);
  double p = 0, d = 0;
  for (int j = 1; j <= n; ++j) {
    const double diff = c - x[j];
    // Nodes were computed by the same cosine expression, so an extremal's own grid point matches
    // exactly and the division by zero is avoided.
    if (diff == 0) return y[j];  // two grid points on one frequency: the node's own value
    const double t = ad[j] / diff;
    d += t;
    p += t * y[j];
  }
  return p / d;
}

// Fills grid, des and wt from index 1 and returns the number of points. With delf 0.03 a band from
// 0 to 0.1 gets 0, 0.03, 0.06 and 0.1: 0.12 overshoots, so 0.09 moves to the edge.
int CRemezk02::setupGrdWt(int lgrid, int nfcns, int nbands, double* edge, double* fx, double* wtx, double* grid,
                          double* des, double* wt, int neg, int nodd, int jtype) {
  const double delf = 0.5 / (static_cast<double>(lgrid) * nfcns);
  grid[1] = edge[1];
  // The sine factors of antisymmetric designs vanish at frequency 0, and setApprox divides by
  // them.
  if (neg && edge[1] < delf) grid[1] = delf;
  int j = 1;
  for (int band = 1; band <= nbands; ++band) {
    const double fup = edge[2 * band];
    // Overwrites the overshooting point left by the previous band.
    if (band > 1) grid[j] = edge[2 * band - 1];
    // Points every delf from the band's start while they stay at or below its upper edge;
    // the last one then moves onto the edge.
    while (true) {
      const double f = grid[j];
      des[j] = eff(f, fx, band, jtype);
      wt[j] = wate(f, fx, wtx, band, jtype);
      ++j;
      grid[j] = f + delf;
      if (grid[j] > fup || j > kMaxGrid) break;
    }
    grid[j - 1] = fup;
    des[j - 1] = eff(fup, fx, band, jtype);
    wt[j - 1] = wate(fup, fx, wtx, band, jtype);
  }
  int ngrid = j - 1;
  // neg == nodd means symmetric even or antisymmetric odd length, the two cases whose factor is
  // zero at 0.5; a point there is dropped before setApprox divides by it.
  if (neg == nodd && grid[ngrid] > 0.5 - delf) --ngrid;
  return ngrid;
}

int CRemezk02::setApprox(int neg, int nodd, int ngrid, double* grid, double* des, double* wt) {
  if (neg == 0 && nodd == 1) return 1;
  for (int j = 1; j <= ngrid; ++j) {
    double c;
    if (neg == 0)
      c = std::cos(M_PI * grid[j]);
    else if (nodd == 0)
      c = std::sin(M_PI * grid[j]);
    else
      c = std::sin(kPi2 * grid[j]);
    // Dividing the target and multiplying the weight by the same factor leaves the weighted error
    // of the complete response unchanged, so the exchange can fit a plain cosine polynomial.
    des[j] /= c;
    wt[j] *= c;
  }
  return 1;
}

// With ngrid 101 and nfcns 10 the extremals start at 1, 11, 21 ... 91, 101. They are distinct only
// if ngrid is at least nfcns + 1, which remezPM checks.
int CRemezk02::initExt(int ngrid, int nfcns, int* iext) {
  for (int j = 1; j <= nfcns; ++j) iext[j] = static_cast<int>(static_cast<long long>(j - 1) * (ngrid - 1) / nfcns) + 1;
  iext[nfcns + 1] = ngrid;
  return 1;
}

int CRemezk02::impulsRespons(int neg, int nodd, int nfcns, double* alpha, double* h) {
  const int nm1 = nfcns - 1, nz = nfcns + 1;
  if (neg == 0 && nodd == 1) {
    for (int j = 1; j <= nm1; ++j) h[j] = 0.5 * alpha[nz - j];
    h[nfcns] = alpha[1];
  } else if (neg == 0) {
    h[1] = 0.25 * alpha[nfcns];
    for (int j = 2; j <= nm1; ++j) h[j] = 0.25 * (alpha[nz - j] + alpha[nfcns + 2 - j]);
    h[nfcns] = 0.5 * alpha[1] + 0.25 * alpha[2];
  } else if (nodd == 1) {
    h[1] = 0.25 * alpha[nfcns];
    h[2] = 0.25 * alpha[nm1];
    for (int j = 3; j <= nm1; ++j) h[j] = 0.25 * (alpha[nz - j] - alpha[nfcns + 3 - j]);
    // For very short filters this entry coincides with one set above, and the later assignment has
    // to win.
    h[nfcns] = 0.5 * alpha[1] - 0.25 * alpha[3];
    h[nz] = 0;
  } else {
    h[1] = 0.25 * alpha[nfcns];
    for (int j = 2; j <= nm1; ++j) h[j] = 0.25 * (alpha[nz - j] - alpha[nfcns + 2 - j]);
    h[nfcns] = 0.5 * alpha[1] - 0.25 * alpha[2];
  }
  return 1;
}

// Returns 1 only when a pass moves no extremal. When it stops early after the passes run out or
// the deviation drops, alpha and devOut are still filled, from the nodes last levelled.
int CRemezk03::remezEx(double* devOut, double* des, double* grid, double* edge, double* wt, int ngrid, int nbands,
                       int* iext, double* alpha, int nfcns) {
  const int itrmax = 25, nz = nfcns + 1, nzz = nfcns + 2;
  // More functions than the exchange arrays hold would write past them.
  if (nfcns < 1 || nfcns > kMaxFunctions) return 0;
  double *x = g_x, *y = g_y, *ad = g_ad, *a = g_a, *p = g_p, *q = g_q;
  double devl = -1, dev = 0, comp = 0, y1 = 0, ynz = 0, err = 0;
  int niter = 0, nu = 1, nut = 1, nut1 = 1, j = 1, l = 0, k1 = 0, knz = 0, klow = 0, kup = 0, jchnge = 0, luck = 0;
  bool settled = false;
  auto error = [&](int at) { return (gee(at, nz, grid, x, y, ad) - des[at]) * wt[at]; };

  // The labels follow the published procedure: 200-260 climb from each extremal to the
  // neighbouring largest error of the right sign, 300-350 look beyond the first and the last
  // extremal for a larger one, 370 ends when nothing moved.
L100:
  // The sentinel lets the last extremal climb as far as ngrid, like any other with a right
  // neighbour.
  iext[nzz] = ngrid + 1;
  if (++niter > itrmax) goto L400;
  for (int i = 1; i <= nz; ++i) x[i] = std::cos(kPi2 * grid[iext[i]]);
  {
    // One stride per 15 functions: nfcns 31 gives 3.
    const int jet = (nfcns - 1) / 15 + 1;
    for (int i = 1; i <= nz; ++i) ad[i] = dKNM(i, nz, jet, x);
    double dnum = 0, dden = 0;
    int k = 1;
    for (int i = 1; i <= nz; ++i) {
      const int at = iext[i];
      dnum += ad[i] * des[at];
      dden += k * ad[i] / wt[at];
      k = -k;
    }
    dev = dnum / dden;
    // nu becomes the sign of the error at the first extremal and dev its magnitude, so later
    // comparisons can use nut * err against a non-negative value.
    nu = dev > 0 ? -1 : 1;
    dev = -nu * dev;
    k = nu;
    for (int i = 1; i <= nz; ++i) {
      const int at = iext[i];
      y[i] = des[at] + k * dev / wt[at];
      k = -k;
    }
  }
  // Written as a negation so that a NaN also ends the exchange; devl starts at -1 to let the first
  // pass through.
  if (!(dev >= devl)) goto L400;  // the deviation fell: rounding has taken over
  devl = dev;
  jchnge = 0;
  k1 = iext[1];
  knz = iext[nz];
  klow = 0;
  nut = -nu;
  j = 1;

L200:
  // ynz keeps the error reached at the last extremal and y1 that at the first: these are what a
  // point beyond the opposite end must beat.
  if (j == nzz) ynz = comp;
  if (j >= nzz) goto L300;
  kup = iext[j + 1];
  l = iext[j] + 1;
  // The wanted error sign flips from one extremal to the next.
  nut = -nut;
  if (j == 2) y1 = comp;
  comp = dev;
  if (l >= kup) goto L220;
  err = error(l);
  if (nut * err - comp <= 0) goto L220;
  comp = nut * err;
L210:
  if (++l >= kup) goto L215;
  err = error(l);
  if (nut * err - comp <= 0) goto L215;
  comp = nut * err;
  goto L210;
L215:
  iext[j] = l - 1;
  ++j;
  klow = l - 1;
  ++jchnge;
  goto L200;
L220:
  // The point to the right is no larger, so l returns to the extremal and the scan turns left.
  --l;
L225:
  if (--l <= klow) goto L250;
  err = error(l);
  if (nut * err - comp > 0) goto L230;
  // Until something has moved in this pass, the scan passes over smaller errors in search of a
  // larger one farther off; afterwards the nearest neighbour decides.
  if (jchnge <= 0) goto L225;
  goto L260;
L230:
  comp = nut * err;
L235:
  if (--l <= klow) goto L240;
  err = error(l);
  if (nut * err - comp <= 0) goto L240;
  comp = nut * err;
  goto L235;
L240:
  // The old position becomes the lower limit for the next extremal, although this one moved left
  // of it.
  klow = iext[j];
  iext[j] = l + 1;
  ++j;
  ++jchnge;
  goto L200;
L250:
  l = iext[j] + 1;
  if (jchnge > 0) goto L215;
L255:
  if (++l >= kup) goto L260;
  err = error(l);
  if (nut * err - comp <= 0) goto L255;
  comp = nut * err;
  goto L210;
L260:
  klow = iext[j];
  ++j;
  goto L200;

L300:
  if (j > nzz) goto L320;
  // The outer searches must stay outside both the old and the new end positions.
  if (k1 > iext[1]) k1 = iext[1];
  if (knz < iext[nz]) knz = iext[nz];
  nut1 = nut;
  // A point before the first extremal must have the opposite sign to keep the alternation.
  nut = -nu;
  l = 0;
  kup = k1;
  // A point added in front pushes out the last extremal, so it has to exceed that one's error; the
  // small factor ignores ties.
  comp = ynz * 1.00001;
  luck = 1;
L310:
  if (++l >= kup) goto L315;
  err = error(l);
  if (nut * err - comp <= 0) goto L310;
  comp = nut * err;
  j = nzz;
  goto L210;
L315:
  // luck records the outcome: 1 for a search or find at the low end, 6 for nothing there, plus 10
  // for a find at the high end.
  luck = 6;
  goto L325;
L320:
  if (luck > 9) goto L350;
  // With a low candidate in hand, the high end must also beat that candidate to be preferred.
  if (comp > y1) y1 = comp;
  k1 = iext[nzz];
L325:
  l = ngrid + 1;
  klow = knz;
  nut = -nut1;
  comp = y1 * 1.00001;
L330:
  if (--l <= klow) goto L340;
  err = error(l);
  if (nut * err - comp <= 0) goto L330;
  j = nzz;
  comp = nut * err;
  luck += 10;
  goto L235;
L340:
  if (luck == 6) goto L370;
  // Only the low end gave a point: the others shift up, the last one drops out and k1 becomes the
  // first.
  for (int i = 1; i <= nfcns; ++i) iext[nzz - i] = iext[nz - i];
  iext[1] = k1;
  goto L100;
L350: {
  const int kn = iext[nzz];
  // The high end won: the first extremal drops out and the new one goes last.
  for (int i = 1; i <= nfcns; ++i) iext[i] = iext[i + 1];
  iext[nz] = kn;
  goto L100;
}
L370:
  if (jchnge > 0) goto L100;
  settled = true;

L400: {
  // Coefficients: the interpolant sampled at nfcns equally spaced points (of the interval
  // mapped onto the bands when they do not cover 0 ... 0.5), its inverse transform, and the
  // change of variable back.
  const int nm1 = nfcns - 1;
  const double cn = 2.0 * nfcns - 1, step = 1.0 / cn, fsh = 1.0e-6;
  // The recurrence below reads alpha[nfcns - 2], so up to three functions skip the change of
  // variable.
  const bool plain = (edge[1] == 0.0 && edge[2 * nbands] == 0.5) || nfcns <= 3;
  double aa = 1, bb = 0;
  if (!plain) {
    const double lo = std::cos(kPi2 * grid[1]), hi = std::cos(kPi2 * grid[ngrid]);
    // Maps the cosines between hi and lo onto -1 ... 1. For lo 0.8 and hi -0.6, aa is 1.43 and bb
    // -0.14, and the sample at 1 falls back on 0.8.
    aa = 2.0 / (lo - hi);
    bb = -(lo + hi) / (lo - hi);
  }
  for (int i = 1; i <= nfcns; ++i) {
    double xt = std::cos(kPi2 * (i - 1) * step);
    if (!plain) xt = (xt - bb) / aa;
    int node = 0;
    for (int m = 1; m <= nz && !node; ++m)
      if (std::fabs(xt - x[m]) < fsh) node = m;
    if (node) {
      a[i] = y[node];
    } else {
      double num = 0, den = 0;
      for (int m = 1; m <= nz; ++m) {
        const double t = ad[m] / (xt - x[m]);
        den += t;
        num += t * y[m];
      }
      a[i] = num / den;
    }
  }
  const double dden = kPi2 / cn;
  for (int i = 1; i <= nfcns; ++i) {
    double dtemp = 0;
    const double dnum = (i - 1) * dden;
    for (int k = 1; k <= nm1; ++k) dtemp += a[k + 1] * std::cos(dnum * k);
    alpha[i] = 2.0 * dtemp + a[1];
  }
  for (int i = 2; i <= nfcns; ++i) alpha[i] = 2.0 * alpha[i] / cn;
  alpha[1] /= cn;
  if (!plain) {
    // p and q hold cosine coefficients of a recurrence that starts at the highest alpha and
    // multiplies by 2 (aa x + bb) at each step.
    p[1] = 2.0 * alpha[nfcns] * bb + alpha[nm1];
    p[2] = 2.0 * aa * alpha[nfcns];
    q[1] = alpha[nfcns - 2] - alpha[nfcns];
    for (int i = 2; i <= nm1; ++i) {
      // The final step multiplies by aa x + bb without the 2, hence the halving.
      if (i == nm1) {
        aa *= 0.5;
        bb *= 0.5;
      }
      p[i + 1] = 0;
      for (int k = 1; k <= i; ++k) {
        a[k] = p[k];
        p[k] = 2.0 * bb * a[k];
      }
      // The constant term times cosine gives a single term, while every other cosine splits into
      // two neighbours, so its share is doubled here.
      p[2] += a[1] * 2.0 * aa;
      for (int k = 1; k <= i - 1; ++k) p[k] += q[k] + aa * a[k + 1];
      for (int k = 3; k <= i + 1; ++k) p[k] += aa * a[k - 1];
      // After the last step no coefficient remains to be taken in.
      if (i == nm1) continue;
      for (int k = 1; k <= i; ++k) q[k] = -a[k];
      q[1] += alpha[nfcns - 1 - i];
    }
    for (int i = 1; i <= nfcns; ++i) alpha[i] = p[i];
  }
  // impulsRespons reads alpha[2] and alpha[3] even when fewer functions exist; zeros make those
  // terms vanish.
  if (nfcns <= 3) {
    alpha[nfcns + 1] = 0;
    alpha[nfcns + 2] = 0;
  }
}
  *devOut = dev;
  return settled ? 1 : 0;
}

// In-place radix-2 transform of x[1 ... 2^m] with positive exponent and no scaling.
int CRemezk03::fft(int m, complex_ri* x, int) {
  const int n = 1 << m;
  // Bit-reversal order, without which the butterflies would combine the wrong entries; for 8
  // points, entries 2 and 5 change places.
  for (int i = 1, j = 1; i < n; ++i) {
    if (i < j) std::swap(x[i], x[j]);
    int k = n / 2;
    while (k < j) {
      j -= k;
      k /= 2;
    }
    j += k;
  }
  for (int s = 1; s <= m; ++s) {
    const int L = 1 << (s - 1);
    const double cr = std::cos(M_PI / L), ci = std::sin(M_PI / L);
    double wr = 1, wi = 0;
    for (int k = 0; k < L; ++k) {
      for (int q = k + 1 + L; q <= n; q += 2 * L) {
        const complex_ri t{x[q].re * wr - x[q].im * wi, x[q].re * wi + x[q].im * wr};
        x[q] = {x[q - L].re - t.re, x[q - L].im - t.im};
        x[q - L] = {x[q - L].re + t.re, x[q - L].im + t.im};
      }
      const double nr = wr * cr - wi * ci;
      wi = wr * ci + wi * cr;
      wr = nr;
    }
  }
  return 1;
}

// Lists magnitude and phase from 0 to half the rate. h holds half the taps, 1-based, and buffer
// needs F + 1 entries, where F is a power of two from 128 to 4096.
double CRemezk03::dofft(double* h, int nfcns, int nfilt, int neg, int nodd, double rate, complex_ri* buffer, int) {
  int m = 7;
  while ((1 << m) < nfilt && m < 12) ++m;
  const int F = 1 << m;
  for (int i = 1; i <= F; ++i) buffer[i] = {0, 0};
  for (int k = 1; k <= nfcns; ++k) {
    buffer[k].re = h[k];
    if (nfilt + 1 - k <= F) buffer[nfilt + 1 - k].re = neg ? -h[k] : h[k];
  }
  if (neg && nodd) buffer[nfcns + 1].re = 0;
  fft(m, buffer, 0);
  double smallest = 0;
  bool first = true;
  for (int i = 1; i <= F / 2 + 1; ++i) {
    const double f = static_cast<double>(i - 1) / F;
    const double mag = std::hypot(buffer[i].re, buffer[i].im);
    double db = -999, phase = 0;
    if (mag != 0) {
      db = 20 * std::log10(mag);
      // Removes the delay of (nfilt - 1) / 2 samples, which shows as rising phase under the
      // transform's positive exponent.
      phase = std::atan2(buffer[i].im, buffer[i].re) * 180 / M_PI - (nfilt - 1) * 180.0 * f;
      while (phase <= -180) phase += 360;
    }
    if (first || db < smallest) smallest = db;
    first = false;
    filterDiagnostic("%12.4lf%s   %12.8lf %8.3lf dB %8.3lf deg\n", f * rate, rate != 1 ? "Hz" : "", mag, db, phase);
  }
  filterDiagnostic("\n************************************************************\n");
  // The next multiple of ten below the smallest level: -47.3 becomes -47, -40, then -50.
  return static_cast<int>(smallest) / 10 * 10 - 10;
}

int CRemezkqv::makeAllCoef() { return designAllSlots(workGridDensity, std::bind_front(&CRemezkqv::remezPM, this)); }

int CRemezkqv::computeCoef(Filter_Remez* slot) {
  return designSlot(slot, workGridDensity, std::bind_front(&CRemezkqv::remezPM, this));
}

// Writes nfilt taps to h from 0-based inputs. A refused input returns 0 with h untouched, whereas
// an exchange that does not settle also returns 0 but leaves its taps in h.
int CRemezkqv::remezPM(double* h, int nfilt, int nbands, double* edge0, double* fx0, double* wtx0, int jtype) {
  const int lgrid = workGridDensity;
  if (!h || nfilt < 3 || nbands < 1 || lgrid < 1 || !edge0 || !fx0 || !wtx0) return 0;
  const int neg = jtype != 1 ? 1 : 0, nodd = nfilt % 2;
  // 31 taps need 16 functions when symmetric and 15 when antisymmetric; 32 taps need 16 either
  // way.
  const int nfcns = nfilt / 2 + (nodd == 1 && neg == 0 ? 1 : 0);
  if (nfcns > kMaxFunctions) return 0;
  // More bands than the grid can lay (two points each) are refused before they are copied.
  if (nbands > kMaxBands) return 0;
  double *edge = g_edge, *fx = g_fx, *wtx = g_wtx;
  double span = 0;
  for (int i = 1; i <= 2 * nbands; ++i) {
    edge[i] = edge0[i - 1];
    // The negated comparison also refuses NaN.
    if (!(edge[i] >= 0 && edge[i] <= 0.5) || (i > 1 && edge[i] < edge[i - 1])) return 0;
  }
  for (int b = 1; b <= nbands; ++b) {
    fx[b] = fx0[b - 1];
    wtx[b] = wtx0[b - 1];
    if (!(wtx[b] > 0)) return 0;
    span += edge[2 * b] - edge[2 * b - 1];
  }
  const double delf = 0.5 / (static_cast<double>(lgrid) * nfcns);
  // Estimates the point count with a margin per band before anything is laid, so the fixed arrays
  // are large enough.
  if (span / delf + 2.0 * nbands + 2 > kMaxGrid) return 0;
  // The grid, its desired values and weights live on this call's stack: a design allocates
  // nothing on the heap.
  double grid[kMaxGrid + 3] = {}, des[kMaxGrid + 3] = {}, wt[kMaxGrid + 3] = {};
  // With the three arrays above, 3 x 32803 x 8 = 787272 bytes, these need a calling thread with a
  // roomy stack.
  double alpha[kExchangeSize] = {}, half[kExchangeSize] = {};
  int iext[kExchangeSize] = {};
  const int ngrid = setupGrdWt(lgrid, nfcns, nbands, edge, fx, wtx, grid, des, wt, neg, nodd, jtype);
  // The exchange needs nfcns + 1 different extremals.
  if (ngrid < nfcns + 1) return 0;
  for (int i = 1; i <= ngrid; ++i)
    if (!(wt[i] > 0) || !std::isfinite(des[i])) return 0;
  setApprox(neg, nodd, ngrid, grid, des, wt);
  initExt(ngrid, nfcns, iext);
  double dev = 0;
  const int settled = remezEx(&dev, des, grid, edge, wt, ngrid, nbands, iext, alpha, nfcns);
  impulsRespons(neg, nodd, nfcns, alpha, half);
  // Taken as the steps give it, the antisymmetric Hilbert design outputs -H{x}, the negative of
  // the transform its name promises (analytic phases would run backwards): its taps are turned;
  // a differentiator keeps them, since they already carry the derivative's sign.
  const double antisymmetricSign = jtype == 2 ? -1.0 : 1.0;
  // For an odd symmetric length the last k writes the centre tap twice with the same value.
  for (int k = 1; k <= nfcns; ++k) {
    h[k - 1] = neg ? -antisymmetricSign * half[k] : half[k];
    h[nfilt - k] = neg ? antisymmetricSign * half[k] : half[k];
  }
  if (neg && nodd) h[nfcns] = 0;
  return settled;
}
