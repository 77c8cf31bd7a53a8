/*
 * Designs Butterworth low-pass, high-pass, band-pass and band-stop records as cascades of sections
 * and runs them over sample data. The object owns its records, and each enabled one filters the
 * result of the one before it. filtData and filtDataAcq go through run, which works sample by
 * sample with states kept in the record, so blocks must arrive in order. filtDataZeroShift instead
 * rebuilds the record as second-order sections and leaves those states alone. Coefficients follow
 * a changed cutoff only after the record is designed again.
 */
#include "dsp/filters/MeFilterButterworth.h"

#include "afx/MessageBox.h"
#include "dsp/filters/PoleSections.h"
#include "dsp/filters/SosCascade.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <new>
#include <vector>

namespace {

const char* const kBandOrder = "Order for bandpass must be 4,8,12,16,...\n";
const char* const kBandStopOrder = "Order for bandpass/bandstop must be 4,8,12,16,...\n";

using cplx = std::complex<double>;

// The four roots of z^4 + c[0] z^3 + c[1] z^2 + c[2] z + c[3], by simultaneous Newton steps
// (Aberth) from points on a circle of the roots' mean radius, finished with plain Newton steps.
void quarticRoots(const double c[4], cplx roots[4]) {
  // Horner's scheme for the polynomial and its derivative in one pass; d is updated first because
  // it needs p from before the step.
  auto value = [&](cplx z, cplx& slope) {
    cplx p = 1.0, d = 0.0;
    for (int k = 0; k < 4; ++k) {
      d = d * z + p;
      p = p * z + c[k];
    }
    slope = d;
    return p;
  };
  // The product of the four roots has magnitude |c[3]|, so its fourth root is their geometric
  // mean. The floor keeps the starting points apart when c[3] is 0.
  const double radius = std::max(std::pow(std::fabs(c[3]), 0.25), 1e-3);
  // The turn of 0.4 rad keeps the starts off the real axis and from mirroring each other in it.
  // With real coefficients a mirrored set would stay mirrored, and a start on the axis could not
  // leave it.
  for (int k = 0; k < 4; ++k) roots[k] = std::polar(radius, 0.4 + k * M_PI / 2);
  for (int iteration = 0; iteration < 500; ++iteration) {
    double largest = 0;
    for (int k = 0; k < 4; ++k) {
      cplx slope;
      const cplx p = value(roots[k], slope);
      // An exact root stays put; at a multiple root the slope is 0 as well and the division would
      // give NaN.
      if (p == 0.0) continue;
      const cplx w = p / slope;
      // The other estimates push this one away, so that two of them do not settle on the same
      // root. Estimates already moved in this sweep are used at their new places.
      cplx repel = 0.0;
      for (int j = 0; j < 4; ++j)
        if (j != k) repel += 1.0 / (roots[k] - roots[j]);
      const cplx step = w / (1.0 - w * repel);
      roots[k] -= step;
      largest = std::max(largest, std::abs(step) / std::max(std::abs(roots[k]), 1e-300));
    }
    // The limit is below double rounding, so the search stops when the steps practically vanish,
    // or else at the cap of 500.
    if (largest < 1e-16) break;
  }
  for (int k = 0; k < 4; ++k) {
    for (int polish = 0; polish < 3; ++polish) {
      cplx slope;
      const cplx p = value(roots[k], slope);
      // At a double root the slope can be exactly 0, and the estimate is then kept as it is.
      if (slope == 0.0) break;
      roots[k] -= p / slope;
    }
  }
}

// The denominator 1 - d1 z^-1 - d2 z^-2 - d3 z^-3 - d4 z^-4 of a band section as two real
// quadratics 1 + a1 z^-1 + a2 z^-2: each conjugate pair of poles, or two real poles, together.
void splitBandDenominator(const MeFilterButterworthx& r, int k, double a[2][2]) {
  // Multiplying the denominator by z^4 gives z^4 - d1 z^3 - d2 z^2 - d3 z - d4, hence the signs.
  const double c[4] = {-r.d1[k], -r.d2[k], -r.d3[k], -r.d4[k]};
  cplx z[4];
  quarticRoots(c, z);
  std::vector<cplx> upper;
  std::vector<double> reals;
  for (const cplx& root : z) {
    // Rounding leaves real roots with a tiny imaginary part, so the test is relative to the root's
    // size. Of a conjugate pair only the upper root is kept, as it determines the quadratic.
    if (std::fabs(root.imag()) <= 1e-12 * std::max(std::abs(root), 1e-300))
      reals.push_back(root.real());
    else if (root.imag() > 0)
      upper.push_back(root);
  }
  std::sort(reals.begin(), reals.end());
  int q = 0;
  for (const cplx& root : upper) {
    if (q > 1) break;
    // A pole at 0.6 + 0.3i gives a1 = -1.2 and a2 = 0.36 + 0.09 = 0.45.
    a[q][0] = -2 * root.real();
    a[q][1] = std::norm(root);
    ++q;
  }
  for (size_t i = 0; i + 1 < reals.size() && q < 2; i += 2, ++q) {
    a[q][0] = -(reals[i] + reals[i + 1]);
    a[q][1] = reals[i] * reals[i + 1];
  }
}

// The record's sections as second-order sections: a low-pass or high-pass section is one
// already, a band section of fourth order splits into two with its numerator (1 - z^-2)^2 or
// (1 - (r / 2) z^-1 + z^-2)^2 shared out, the section's gain in the first.
sos::Cascade toSections(const MeFilterButterworthx& r) {
  sos::Cascade c;
  const int n = std::clamp(r.sections, 0, MeFilterButterworthx::kSections);
  for (int k = 0; k < n; ++k) {
    if (r.kind <= 1) {
      const double sign = r.kind == 0 ? 1.0 : -1.0;
      // The numerator is A (1 + z^-1)^2 for the low pass, with its zeros at half the sample rate,
      // and A (1 - z^-1)^2 for the high pass, with its zeros at 0 Hz. The record stores its
      // feedback terms with the opposite sign, so they are negated.
      c.push_back({r.A[k], sign * 2 * r.A[k], r.A[k], -r.d1[k], -r.d2[k]});
      continue;
    }
    double a[2][2] = {{0, 0}, {0, 0}};
    splitBandDenominator(r, k, a);
    const double b1 = r.kind == 2 ? 0.0 : -r.bandStopR / 2;
    const double b2 = r.kind == 2 ? -1.0 : 1.0;
    c.push_back({r.A[k], r.A[k] * b1, r.A[k] * b2, a[0][0], a[0][1]});
    c.push_back({1.0, b1, b2, a[1][0], a[1][1]});
  }
  return c;
}

}  // namespace

CMeFilterButterworth::~CMeFilterButterworth() { cleanCoefs(); }

// Changes the caller's variable as well as returning the value.
double CMeFilterButterworth::correctFilterRange(double& f) {
  if (f < freqMin) f = freqMin;
  if (f > freqMax) f = freqMax;
  return f;
}

double CMeFilterButterworth::correctFilterWidth(double& w) {
  if (w < widthMin) w = widthMin;
  if (w > widthMax) w = widthMax;
  return w;
}

// Deletes the records themselves, so pointers obtained from record(i) are dead afterwards.
INT64 CMeFilterButterworth::cleanCoefs() {
  for (INT_PTR i = 0; i < records.GetSize(); ++i) delete record(i);
  records.RemoveAll();
  lastIndex = -1;
  return 1;
}

// Corrects the order, writes it back and fills the section coefficients; for a valid kind the
// filter states stay as they are. An unknown kind resets the whole record to its defaults and
// returns 0.
int CMeFilterButterworth::design(MeFilterButterworthx* r, bool bandStopMessage) {
  if (!r) return 0;
  if (r->kind < 0 || r->kind > 3) {
    *r = MeFilterButterworthx();
    return 0;
  }
  const double fs = r->sampleRate;
  int order = r->order;
  int n;
  if (r->kind <= 1) {
    // An odd order goes down to the even one below, so 7 becomes 6 with three sections, and 1 ends
    // at the minimum of 2.
    order -= order % 2;
    order = std::clamp(order, 2, 20);
    n = order / 2;
  } else {
    if (order % 4 != 0) {
      AfxMessageBox(CString(bandStopMessage ? kBandStopOrder : kBandOrder), MB_OK);
      // A band section has four poles, so an order of 10 becomes 8 with two sections. The
      // corrected order is stored below, and designing the same record again does not bring the
      // message back.
      order -= order % 4;
    }
    // At least one section: an order of 2 would otherwise leave no section at all.
    order = std::clamp(order, 4, 20);
    n = order / 4;
  }
  r->order = order;
  r->sections = n;
  // Clears all slots, not just the first n, so that a lower order leaves nothing of an earlier
  // design behind.
  for (int k = 0; k < MeFilterButterworthx::kSections; ++k) {
    r->A[k] = r->d1[k] = r->d2[k] = r->d3[k] = r->d4[k] = 0;
  }
  if (r->kind <= 1) {
    const double f = r->kind == 0 ? r->lowPassCutoff : r->highPassCutoff;
    // The tangent prewarps the cutoff for the bilinear transform. For 250 Hz at 1000 Hz and order
    // 2, a = 1, rk = 0.7071 and s = 3.414, so a low pass gets A = 0.2929, d1 = 0 and d2 = -0.1716.
    // Its gain at 0 Hz is 4 A / (1 - d1 - d2) = 1.
    const double a = std::tan(M_PI * f / fs), a2 = a * a;
    for (int k = 0; k < n; ++k) {
      const double rk = std::sin(M_PI * (2.0 * k + 1.0) / (4.0 * n));
      const double s = a2 + 2.0 * a * rk + 1.0;
      r->A[k] = r->kind == 0 ? a2 / s : 1.0 / s;
      r->d1[k] = 2.0 * (1.0 - a2) / s;
      r->d2[k] = -(a2 - 2.0 * a * rk + 1.0) / s;
    }
  } else {
    const double u = r->bandUpper, l = r->bandLower;
    // a is the cosine of the centre frequency in radians per sample and b carries the width. Edges
    // of 50 and 150 Hz at 1000 Hz give a = 0.8507, a centre of 88.1 Hz, and b = 0.3249. The upper
    // edge has to exceed the lower: a negative b makes d4 larger than 1 in magnitude, which means
    // a pole outside the unit circle.
    const double a = std::cos(M_PI * (u + l) / fs) / std::cos(M_PI * (u - l) / fs);
    const double b = std::tan(M_PI * (u - l) / fs), b2 = b * b;
    for (int k = 0; k < n; ++k) {
      const double rk = std::sin(M_PI * (2.0 * k + 1.0) / (4.0 * n));
      const double s = b2 + 2.0 * b * rk + 1.0;
      r->A[k] = r->kind == 2 ? b2 / s : 1.0 / s;
      r->d1[k] = 4.0 * a * (1.0 + b * rk) / s;
      r->d2[k] = 2.0 * (b2 - 2.0 * a * a - 1.0) / s;
      r->d3[k] = 4.0 * a * (1.0 - b * rk) / s;
      r->d4[k] = -(b2 - 2.0 * b * rk + 1.0) / s;
    }
    if (r->kind == 3) {
      // The coefficients of (1 - 2a z^-1 + z^-2)^2, the band-stop numerator: R belongs to z^-1 and
      // z^-3 with a minus sign, S to z^-2.
      r->bandStopR = 4.0 * a;
      r->bandStopS = 4.0 * a * a + 2.0;
    }
  }
  return 1;
}

int CMeFilterButterworth::makeCoefs(MeFilterButterworthx* r) { return design(r, false); }

int CMeFilterButterworth::makeCoefLopsHips(int order, double rate, int wantLowPass, double lowPassCutoff,
                                           int wantHighPass, double highPassCutoff) {
  for (int kind = 0; kind <= 1; ++kind) {
    if (!(kind == 0 ? wantLowPass : wantHighPass)) continue;
    auto* r = newFilterRecord<MeFilterButterworthx>(kind, kind == 0 ? 1 : 0, order, rate, lowPassCutoff,
                                                    highPassCutoff, false);
    if (!r) return 0;
    // Designed before it is added, so the list receives a record with its coefficients in place.
    design(r, false);
    records.Add(r);
  }
  return 1;
}

int CMeFilterButterworth::makeCoefBndpasBndstp(int order, double rate, double upperEdge, double lowerEdge,
                                               int bandPass) {
  auto* r = newFilterRecord<MeFilterButterworthx>(bandPass ? 2 : 3, bandPass ? 0 : 1, order, rate, upperEdge,
                                                  lowerEdge, true);
  if (!r) return 0;
  design(r, !bandPass);
  records.Add(r);
  return 1;
}

int CMeFilterButterworth::makeAllButterworthCoeffs(int onlyEnabled) {
  int designed = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    MeFilterButterworthx* r = record(i);
    if (!r || (onlyEnabled && !r->enabled)) continue;
    designed += makeCoefs(r);
  }
  // Derived from the number of records designed, so it is -1 when there were none, as after
  // cleanCoefs.
  lastIndex = designed - 1;
  return designed;
}

// Brings cutoffs into the range the sample rate allows, without recomputing coefficients, so it
// belongs before makeAllButterworthCoeffs.
int CMeFilterButterworth::checkCorrectFilterSettings4SmpRate(MeFilterButterworthx* r) {
  if (!r) return 0;
  const double fs = r->sampleRate;
  // At 1000 Hz these are 0.1, 0.01, 500 and 0.5 Hz. The tolerance spares values just past a limit:
  // 0.095 Hz stays, while 0.08 Hz becomes 0.1 Hz.
  const double lo = fs * 1e-4, tol = fs * 1e-5, hi = fs / 2.0, wmin = fs * 5e-4;
  auto clampEdge = [&](double& f, double below) {
    if (f < lo - tol) f = below;
    if (f > hi + tol) f = hi;
  };
  switch (r->kind) {
    case 0:
      clampEdge(r->lowPassCutoff, lo);
      return 1;
    case 1:
      clampEdge(r->highPassCutoff, lo);
      return 1;
    case 2:
    case 3: {
      const double m = r->kind == 2 ? wmin : lo;
      clampEdge(r->bandUpper, m);
      clampEdge(r->notchHigh, m);
      // A notch narrower than the minimum, less the tolerance, switches the record off; at 1000 Hz
      // that means below 0.49 Hz.
      if (wmin - tol > r->notchHigh - r->notchLow) {
        r->enabled = 0;
        return 0;
      }
      return 1;
    }
    default:
      return 0;
  }
}

int CMeFilterButterworth::checkCorrectAllFilterSettings4SmplRate() {
  int passed = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    MeFilterButterworthx* r = record(i);
    if (r && r->enabled && checkCorrectFilterSettings4SmpRate(r) == 1) ++passed;
  }
  return passed;
}

int CMeFilterButterworth::run(MeFilterButterworthx* r, double* values, INT64 from, INT64 to, bool backward,
                              bool resetNaN) {
  if (r->kind < 0 || r->kind > 3) return 0;
  const int n = std::clamp(r->sections, 0, MeFilterButterworthx::kSections);
  // Indexed by kind, so the order must match the kind numbers 0 ... 3; the check above guards the
  // index.
  constexpr PoleSection kShapes[] = {PoleSection::lowPass, PoleSection::highPass, PoleSection::bandPass,
                                     PoleSection::bandStop};
  const PoleSection shape = kShapes[r->kind];
  for (INT64 step = 0; step < to - from; ++step) {
    const INT64 i = backward ? to - 1 - step : from + step;
    double x = runPoleSections(*r, n, shape, values[i]);
    if (resetNaN && r->kind == 1 && std::isnan(x)) {
      // A NaN in the states would feed back into every later output. Clearing them costs one zero
      // sample and a fresh start of the high pass.
      for (int k = 0; k < n; ++k) r->w0[k] = r->w1[k] = r->w2[k] = 0.0;
      x = 0.0;
    }
    values[i] = x;
  }
  return 1;
}

int CMeFilterButterworth::filtData(double* values, INT64 count) {
  if (!values) return 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    MeFilterButterworthx* r = record(i);
    // An unknown kind ends the run with 0, but the records before it have already changed the
    // samples.
    if (r && r->enabled && !run(r, values, 0, count, false, false)) return 0;
  }
  return 1;
}

int CMeFilterButterworth::filtDataZeroShift(double* values, INT64 count) {
  if (!values) return 0;
  std::vector<double> tmp;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    MeFilterButterworthx* r = record(i);
    if (!r || !r->enabled) continue;
    if (r->kind < 0 || r->kind > 3) return 0;
    if (count <= 0) continue;
    const sos::Cascade c = toSections(*r);
    if (c.empty()) continue;
    // Allocated once, for the first record that needs it, and shared by the rest.
    if (tmp.empty()) tmp.resize(static_cast<size_t>(count));
    sos::zeroPhase(c, values, values, tmp.data(), count);
  }
  return 1;
}

int CMeFilterButterworth::filtDataAcq(double* values, INT64 total, INT64 start, INT64 end, int, int, int tag) {
  if (!values) return 0;
  lastFilteredPoint = end;
  filteredChannel = tag;
  // Only the range inside the buffer is filtered, while the unclipped end is what is remembered:
  // start -5, end 120 and total 100 filter samples 0 ... 99 and note 120.
  const INT64 from = std::max<INT64>(start, 0), to = std::min(end, total);
  if (from >= to) return 1;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    MeFilterButterworthx* r = record(i);
    if (r && r->enabled) run(r, values, from, to, false, true);
  }
  return 1;
}

// Resets the acquisition bookkeeping only; the filter states in the records carry on.
int CMeFilterButterworth::reset() {
  lastFilteredPoint = 0;
  filteredChannel = -1;
  return 1;
}
