// Padding, running-mean filters, DC removal, tapers and edge-bin clearing.
#include "dsp/transforms/SignalProcessBasic.h"

#include "afx/MessageBox.h"
#include "dsp/transforms/Truncate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// out[i] = in[i] - keep * (mean of the 2 half samples in[i - half .. i + half - 1]), the record
// taken as periodic; keep = 1 gives the high pass, and the low pass is the mean itself.
void runningMean(const double* in, double* out, int n, INT64 half, bool highPass) {
  const std::vector<double> x(in, in + n);  // in and out may be the same array
  auto at = [&](INT64 k) { return x[static_cast<size_t>(((k % n) + n) % n)]; };
  const double w = 1.0 / static_cast<double>(2 * half);
  double sum = 0;
  for (INT64 k = -half; k < half; ++k) sum += at(k);
  for (int i = 0; i < n; ++i) {
    const double mean = sum * w;
    out[i] = highPass ? x[i] - mean : mean;
    sum += at(i + half) - at(i - half);
  }
}

// The taper length and gain of CosineShape; m < 2 means no taper.
void taperShape(INT64 n, double percent, INT64& m, double& g) {
  m = transforms::truncToInt64(static_cast<double>(n) * percent / 100);
  const double rest = static_cast<double>(n) - 1.25 * static_cast<double>(m);
  // From 80 % on the gain is the root of a non-positive number, and above 100 % the ends index
  // before the record: no taper then.
  if (rest <= 0) m = 0;
  g = m > 1 ? std::sqrt(static_cast<double>(n) / rest) : 1.0;
}

}  // namespace

float* CSignalProcessBasic::padSelectData2newSizeF(float* data, int from, int to, int newSize, int mode) {
  if (!data || from < 0 || to - from < 1 || newSize < 1 || (mode != 0 && mode != 1)) return nullptr;
  float* out = static_cast<float*>(std::malloc(static_cast<size_t>(newSize) * sizeof(float)));
  if (!out) return nullptr;
  float pad = 0;
  if (mode == 1) {
    double mean = 0;
    for (int k = from; k < to; ++k) mean += data[k] / static_cast<double>(to - from);
    pad = static_cast<float>(mean);
  }
  for (int i = 0; i < newSize; ++i) out[i] = from + i < to ? data[from + i] : pad;
  return out;
}

float* CSignalProcessBasic::padData2newSizeF(float* data, int count, float* out, int newSize, int mode) {
  if ((mode != 0 && mode != 1) || newSize < 1) return nullptr;
  if (!data || count < 0) count = 0;
  if (!out) {
    out = static_cast<float*>(std::malloc(static_cast<size_t>(newSize) * sizeof(float)));
    if (!out) {
      AfxMessageBox("Has enough memory?");
      return nullptr;
    }
  }
  float pad = 0;
  if (mode == 1 && count > 0) {
    double mean = 0;
    for (int k = 0; k < count; ++k) mean += data[k] / static_cast<float>(count);
    pad = static_cast<float>(mean);
  }
  for (int i = 0; i < newSize; ++i) out[i] = i < count ? data[i] : pad;
  return out;
}

int CSignalProcessBasic::lowPassFilter(double* in, double* out, int n, double sampleRate, double cutoff) {
  if (n < 2) return 0;
  // A cutoff of 0 gives an infinite ratio, saturated and then lowered to n / 2.
  const INT64 h = std::min<INT64>(n / 2, std::max<INT64>(1, transforms::truncToInt64(sampleRate / (2 * cutoff))));
  runningMean(in, out, n, h, false);
  return 1;
}

int CSignalProcessBasic::highPassFilter(double* in, double* out, int n, double sampleRate, double cutoff) {
  if (n < 2) return 0;
  INT64 m = std::max<INT64>(2, transforms::truncToInt64(sampleRate / cutoff));
  m = std::min<INT64>(m, n);
  runningMean(in, out, n, m, true);
  return 1;
}

double CSignalProcessBasicqv::sub_dc(double* x, INT64 n) {
  const double mean = GetOffset(x, n);
  for (INT64 i = 0; i < n; ++i) x[i] -= mean;
  return mean;
}

double CSignalProcessBasicqv::GetOffset(double* x, INT64 n) {
  double sum = 0;
  for (INT64 i = 0; i < n; ++i) sum += x[i];
  return sum / static_cast<double>(n);
}

double CSignalProcessBasicqv::normalize(INT64 n, double s) {
  return std::sqrt(static_cast<double>(n) / (2 * s));
}

int CSignalProcessBasicqv::adjustFourierMagnitue(double* x, INT64 n) {
  const double f = static_cast<double>(n) * 0.5;
  for (INT64 i = 0; i < n; ++i) x[i] *= f;
  return 1;
}

int CSignalProcessBasicqv::logSignal(double* x, INT64 n) {
  for (INT64 i = 0; i < n; ++i) x[i] = std::log1p(x[i] * x[i]);
  return 1;
}

void CSignalProcessBasicqv::CosineShape(double* x, INT64 n, double percent) { ccshape(x, n, percent, 1); }

void CSignalProcessBasicqv::ccshape(double* x, INT64 n, double percent, INT64 mode) {
  INT64 m;
  double g;
  taperShape(n, percent, m, g);
  if (m <= 1) return;
  const bool apply = mode == 1;
  if (apply) x[0] = 0;
  for (INT64 i = 1; i < m; ++i) {
    const double w = (1 - std::cos(static_cast<double>(i) * kPi / static_cast<double>(m))) * g * 0.5;
    if (apply) {
      x[i] *= w;
      x[n - i] *= w;
    } else {
      x[i] /= w;
      x[n - i] /= w;
    }
  }
  for (INT64 i = m; i <= n - m; ++i) {
    if (apply)
      x[i] *= g;
    else
      x[i] /= g;
  }
}

int CSignalProcessBasicqv::removeSpctmOutlier(double** a, double** b, double** c, INT64 rows, INT64 cols) {
  if (!a && !b) return 0;
  double** chosen[3] = {a, b, a && b ? c : nullptr};
  if (rows < 1 || cols < 1) return 1;
  for (double** m : chosen) {
    if (!m) continue;
    for (INT64 r = 0; r < rows; ++r) {
      m[r][0] = 0;
      m[r][cols - 1] = 0;
    }
  }
  return 1;
}
