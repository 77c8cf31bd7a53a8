// The pattern fit and the spatial filter of source-wave pair rows.
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSpctmPatternFit.h"

#include <algorithm>
#include <cmath>

namespace {

bool sameShape(const CSpctmCube* a, const CSpctmCube* b) {
  return a != nullptr && b != nullptr && !a->empty() && !b->empty() && a->T == b->T && a->F == b->F && a->S == b->S;
}

}  // namespace

int CSrcSpctmPatternFit::Gof(int64_t row, const CSpctmCube* patterns, const CSpctmCube* first,
                             const CSpctmCube* second, int64_t values, double* out) {
  if (out == nullptr || values < kValues || !sameShape(patterns, first) || !sameShape(patterns, second) || row < 0 ||
      row >= patterns->T)
    return 0;
  const int64_t n = patterns->F, Z = patterns->S;
  measuresA.assign(static_cast<size_t>(n * kResults), 0.0);
  measuresB.assign(static_cast<size_t>(n * kResults), 0.0);
  std::vector<double> p(static_cast<size_t>(Z)), a(static_cast<size_t>(Z)), b(static_cast<size_t>(Z));
  for (int64_t j = 0; j < n; ++j) {
    std::copy(patterns->row(row, j), patterns->row(row, j) + Z, p.begin());
    std::copy(first->row(row, j), first->row(row, j) + Z, a.begin());
    std::copy(second->row(row, j), second->row(row, j) + Z, b.begin());
    int64_t count = kResults;
    if (!patternMatch01AllSns(Z, p.data(), a.data(), count, measuresA.data() + j * kResults)) return 0;
    count = kResults;
    if (!patternMatch01AllSns(Z, p.data(), b.data(), count, measuresB.data() + j * kResults)) return 0;
  }
  std::fill(out, out + values, 0.0);
  for (int64_t j = 0; j < n; ++j) {
    const double* A = measuresA.data() + j * kResults;
    const double* B = measuresB.data() + j * kResults;
    for (int k = 0; k < 3; ++k) out[k] += (A[k] + B[k]) / 2.0 / static_cast<double>(n);
    const double best = std::max(A[0], B[0]);
    if (j == 0 || best > out[3]) {
      out[3] = best;
      out[6] = static_cast<double>(j);
    }
    out[4] = j == 0 ? std::max(A[1], B[1]) : std::max({out[4], A[1], B[1]});
    out[5] = j == 0 ? std::max(A[2], B[2]) : std::max({out[5], A[2], B[2]});
  }
  return 1;
}

int CSrcSpctmSpatioFilter::spctmSpatioFilter(int64_t row, const CSpctmCube* reference, const CSpctmCube* first,
                                             const CSpctmCube* second, int64_t values, double* out) {
  if (out == nullptr || values < kValues || !sameShape(reference, first) || !sameShape(reference, second) || row < 0 ||
      row >= first->T)
    return 0;
  const int64_t n = first->F, T = first->S;
  weightedA.assign(static_cast<size_t>(n * T), 0.0);
  weightedB.assign(static_cast<size_t>(n * T), 0.0);
  double S = 0.0;
  for (int64_t t = 0; t < T; ++t) S += reference->row(row, 0)[t] * reference->row(row, 0)[t];
  std::fill(out, out + values, 0.0);
  double best1 = -1.0;
  for (int64_t i = 0; i < n; ++i) {
    double* A = weightedA.data() + i * T;
    double* B = weightedB.data() + i * T;
    double fa = 0.0, fb = 0.0;
    for (int64_t t = 0; t < T; ++t) {
      const double u = first->row(row, i)[t], w = second->row(row, i)[t];
      A[t] = std::pow(std::fabs(u), power) * u;
      B[t] = std::pow(std::fabs(w), power) * w;
      fa += A[t] * A[t];
      fb += B[t] * B[t];
    }
    // Each row is divided by its own RMS.
    fa = std::sqrt(fa / static_cast<double>(T));
    fb = std::sqrt(fb / static_cast<double>(T));
    double sumRef = 0.0, sumA = 0.0, sumB = 0.0;
    for (int64_t t = 0; t < T; ++t) {
      if (fa > 0.0) A[t] /= fa;
      if (fb > 0.0) B[t] /= fb;
      sumRef += reference->row(row, i)[t];
      sumA += A[t];
      sumB += B[t];
    }
    const double F = sumRef * sumA / static_cast<double>(T * T), G = sumRef * sumB / static_cast<double>(T * T);
    const double v0 = std::sqrt(F * F + G * G);
    const double L = (S - F) * (S - F), H = (S - G) * (S - G), m = std::sqrt(H + L);
    const double v1 = m > 0.0 ? v0 / m : v0 * v0;
    const double v3 = L > 0.0 ? F * F / L : F * F * F * F;
    const double v4 = H > 0.0 ? G * G / H : G * G * G * G;
    const double v5 = std::fabs(v4) > std::fabs(v3) ? v4 : v3;
    out[0] += v0 / static_cast<double>(n);
    out[1] += v1 / static_cast<double>(n);
    if (v1 > best1) {
      best1 = v1;
      out[2] = v1;
      out[6] = static_cast<double>(i);
    }
    if (std::fabs(v3) > std::fabs(out[3])) out[3] = v3;
    if (std::fabs(v4) > std::fabs(out[4])) out[4] = v4;
    if (std::fabs(v5) > std::fabs(out[5])) out[5] = v5;
  }
  return 1;
}
