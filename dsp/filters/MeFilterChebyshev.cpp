/*
 * Designs Chebyshev filters as cascades of sections and runs them over samples in place. The two
 * makeCoef methods obtain a record, have design fill in its coefficients, section count and output
 * scale, and only then add it to the list. filtData takes the enabled records in list order, so
 * the output of one is the input of the next. The object is itself the pointer array and owns the
 * records, which its destructor deletes.
 */
#include "dsp/filters/MeFilterChebyshev.h"

#include "afx/MessageBox.h"
#include "dsp/filters/PoleSections.h"

#include <algorithm>
#include <cmath>
#include <new>

CMeFilterChebyshev::~CMeFilterChebyshev() {
  for (INT_PTR i = 0; i < GetSize(); ++i) delete record(i);
  RemoveAll();
}

void CMeFilterChebyshev::design(MeFilterChebyshevx* r, double eps, bool bandStopMessage) {
  const double fs = r->sampleRate;
  // This is asinh(1 / eps), which sets how flat the ellipse of prototype poles is; eps must be
  // above 0. For eps = 1, u is about 0.881.
  const double u = std::log((1.0 + std::sqrt(1.0 + eps * eps)) / eps);
  int order = r->order;
  if (r->kind == 1 || r->kind == 2) {
    // Each section takes a conjugate pole pair, so the order has to be even: 5 becomes 4, and 1
    // becomes 2 through the clamp.
    order -= order % 2;
    order = std::clamp(order, 2, 36);
    const int N = order, n = N / 2;
    const double su = std::sinh(u / N), cu = std::cosh(u / N);
    const double f = r->kind == 2 ? r->lowPassCutoff : r->highPassCutoff;
    // Prewarps the cutoff so that the bilinear transform puts it exactly at f; at a quarter of the
    // sample rate a is 1.
    const double a = std::tan(M_PI * f / fs), a2 = a * a;
    for (int k = 0; k < n; ++k) {
      const double bk = std::sin(M_PI * (2.0 * k + 1.0) / (2.0 * N)) * su;
      const double c = std::cos(M_PI * (2.0 * k + 1.0) / (2.0 * N)) * cu;
      // bk is the pole's distance from the imaginary axis and ck its squared magnitude, so the
      // prototype section is s^2 + 2 bk s + ck. The high pass swaps the roles of 1 and ck.
      const double ck = c * c + bk * bk;
      if (r->kind == 2) {
        const double s = a2 * ck + 2.0 * a * bk + 1.0;
        r->A[k] = a2 / (4.0 * s);
        // d1 and d2 are the denominator coefficients with their signs already reversed, ready to
        // be added as feedback.
        r->d1[k] = 2.0 * (1.0 - a2 * ck) / s;
        r->d2[k] = -(a2 * ck - 2.0 * a * bk + 1.0) / s;
      } else {
        const double s = a2 + 2.0 * a * bk + ck;
        r->A[k] = 1.0 / (4.0 * s);
        r->d1[k] = 2.0 * (ck - a2) / s;
        r->d2[k] = -(a2 - 2.0 * a * bk + ck) / s;
      }
    }
    r->sections = n;
  } else {
    if (order % 4 != 0) {
      AfxMessageBox(CString(bandStopMessage ? "Order for bandpass/bandstop must be 4,8,12,16,...\n"
                                            : "Order for bandpass must be 4,8,12,16,...\n"),
                    MB_OK);
      order -= order % 4;
    }
    order = std::clamp(order, 4, 36);
    // The band transform doubles the prototype's order M / 2, so each of the M / 4 sections is of
    // fourth order.
    const int M = order, n = M / 4;
    const double su = std::sinh(2.0 * u / M), cu = std::cosh(2.0 * u / M);
    const double up = r->bandUpper, lo = r->bandLower;
    // a places the band centre and b is the prewarped half width. Edges of 100 and 50 Hz at 300 Hz
    // give a = 0 and b = 0.577, so d1 and d3 vanish.
    const double a = std::cos(M_PI * (up + lo) / fs) / std::cos(M_PI * (up - lo) / fs);
    const double b = std::tan(M_PI * (up - lo) / fs), b2 = b * b;
    for (int k = 0; k < n; ++k) {
      const double rk = std::sin(M_PI * (2.0 * k + 1.0) / M) * su;
      const double c = std::cos(M_PI * (2.0 * k + 1.0) / M) * cu;
      const double ck = c * c + rk * rk;
      if (r->kind == 3) {
        const double s = b2 * ck + 2.0 * b * rk + 1.0;
        r->A[k] = b2 / (4.0 * s);
        r->d1[k] = 4.0 * a * (1.0 + b * rk) / s;
        r->d2[k] = 2.0 * (b2 * ck - 2.0 * a * a - 1.0) / s;
        r->d3[k] = 4.0 * a * (1.0 - b * rk) / s;
        r->d4[k] = -(b2 * ck - 2.0 * b * rk + 1.0) / s;
      } else {
        const double s = b2 + 2.0 * b * rk + ck;
        r->A[k] = 1.0 / (4.0 * s);
        r->d1[k] = 4.0 * a * (ck + b * rk) / s;
        r->d2[k] = 2.0 * (b2 - 2.0 * a * a * ck - ck) / s;
        r->d3[k] = 4.0 * a * (ck - b * rk) / s;
        r->d4[k] = -(b2 - 2.0 * b * rk + ck) / s;
      }
    }
    // The middle coefficients of (1 - 2a z^-1 + z^-2)^2, the first without its minus sign.
    r->bandStopR = 4.0 * a;
    r->bandStopS = 4.0 * a * a + 2.0;
    r->sections = n;
  }
  r->order = order;
  r->outputScale = 2.0 / eps;
}

int CMeFilterChebyshev::makeCoefLopsHips(int order, double rate, int wantLowPass, double lowPassCutoff,
                                         int wantHighPass, double highPassCutoff, double eps) {
  for (int kind : {2, 1}) {
    if (!(kind == 2 ? wantLowPass : wantHighPass)) continue;
    auto* r = newFilterRecord<MeFilterChebyshevx>(kind, kind == 2 ? 1 : 0, order, rate, lowPassCutoff, highPassCutoff,
                                                  false);
    // A low pass added in the first round stays in the list if the high pass then fails.
    if (!r) return 0;
    design(r, eps, false);
    Add(r);
  }
  return 1;
}

int CMeFilterChebyshev::makeCoefBndpasBndstp(int order, double rate, double upperEdge, double lowerEdge,
                                             int bandPass, double eps) {
  auto* r = newFilterRecord<MeFilterChebyshevx>(bandPass ? 3 : 4, bandPass ? 0 : 1, order, rate, upperEdge, lowerEdge,
                                                true);
  if (!r) return 0;
  design(r, eps, !bandPass);
  Add(r);
  return 1;
}

int CMeFilterChebyshev::filtData(double* values, INT64 count) {
  if (!values) return 1;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    MeFilterChebyshevx* r = record(i);
    // The kind test also keeps the index into the four shapes valid.
    if (!r || !r->enabled || r->kind < 1 || r->kind > 4) continue;
    const int n = std::clamp(r->sections, 0, MeFilterChebyshevx::kSections);
    // Kinds 1 to 4: high pass, low pass, band pass, band stop.
    constexpr PoleSection kShapes[] = {PoleSection::highPass, PoleSection::lowPass, PoleSection::bandPass,
                                       PoleSection::bandStop};
    const PoleSection shape = kShapes[r->kind - 1];
    // Samples must run in ascending order because the sections are recursive; the scale is applied
    // once, after the whole cascade.
    for (INT64 j = 0; j < count; ++j) values[j] = runPoleSections(*r, n, shape, values[j]) * r->outputScale;
  }
  return 1;
}
