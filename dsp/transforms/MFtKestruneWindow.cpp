// The analysis windows of the FFT engine, with an optional flat centre.
#include "dsp/transforms/MFtKestrune.h"

#include "afx/MessageBox.h"
#include "dsp/transforms/Truncate.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// a0 - a1 cos t + a2 cos 2t - a3 cos 3t + a4 cos 4t.
double cosineSum(double t, double a0, double a1, double a2, double a3, double a4 = 0) {
  return a0 - a1 * std::cos(t) + a2 * std::cos(2 * t) - a3 * std::cos(3 * t) + a4 * std::cos(4 * t);
}

}  // namespace

// The exact I0: nine terms of its series are 3e-3 off at beta = 10.
double CMFtKestruneFft::Bessel(double x) { return std::cyl_bessel_i(0.0, std::fabs(x)); }

double CMFtKestruneFft::Sinc(double x) { return (x > -1e-5 && x < 1e-5) ? 1.0 : std::sin(x) / x; }

void CMFtKestruneFft::WindowData(double* data, INT64 n, TWindowType type, double alpha, double beta, bool unityGain) {
  if (type == wndNone || !data || n < 1) return;
  const bool noCentre = type == wndKaiser || type == wndFlatTop;
  double a = noCentre ? 0.0 : alpha;
  a = std::isnan(a) ? 0.0 : std::clamp(a, 0.0, 1.0);
  const double b = std::isnan(beta) ? 0.0 : std::clamp(beta, 0.0, 10.0);

  std::vector<double> w;
  try {
    w.assign(static_cast<size_t>(n) + 2, 0.0);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Failed to allocate memory in WindowData() ");
    return;
  }

  const INT64 t = transforms::truncToInt64(static_cast<double>(n) * a);
  const INT64 flat = std::min(n, t + (t % 2));
  const INT64 m = n - flat;     // tapered samples
  const double d = static_cast<double>(m + 1);
  const INT64 half = m / 2;
  auto theta = [&](INT64 i) { return 2 * kPi * static_cast<double>(i + 1) / d; };

  switch (type) {
    case wndKaiser: {
      const double i0b = Bessel(b);
      for (INT64 i = 0; i < m; ++i) {
        const double r = (2.0 * static_cast<double>(i + 1) - d) / d;
        w[i] = Bessel(b * std::sqrt(std::max(0.0, 1 - r * r))) / i0b;
      }
      break;
    }
    case wndSinc:
      for (INT64 i = 0; i < m; ++i) w[i] = std::pow(Sinc(static_cast<double>(1 - m + 2 * i) / d * kPi), b);
      break;
    case wndHann:
      for (INT64 i = 0; i < half; ++i) w[i] = 0.5 - 0.5 * std::cos(theta(i));
      break;
    case wndHamming:
      for (INT64 i = 0; i < half; ++i) w[i] = 0.54 - 0.46 * std::cos(theta(i));
      break;
    case wndBlackman:
      for (INT64 i = 0; i < half; ++i) w[i] = cosineSum(theta(i), 0.42, 0.5, 0.08, 0);
      break;
    case wndFlatTop:
      for (INT64 i = 0; i <= half; ++i)
        w[i] = cosineSum(theta(i), 1, 1.93293488969227, 1.28349769674027, 0.38130801681619, 0.02929730258511);
      break;
    case wndBlackmanHarris:
      for (INT64 i = 0; i < half; ++i) w[i] = cosineSum(theta(i), 0.35875, 0.48829, 0.14128, 0.01168);
      break;
    case wndBlackmanNuttall:
      // a0 = 0.3635819, the window's published value: 0.3535819 makes the ends negative and
      // stops the centre at 0.99.
      for (INT64 i = 0; i < half; ++i) w[i] = cosineSum(theta(i), 0.3635819, 0.4891775, 0.1365995, 0.0106411);
      break;
    case wndNuttall:
      for (INT64 i = 0; i < half; ++i) w[i] = cosineSum(theta(i), 0.355768, 0.487396, 0.144232, 0.012604);
      break;
    case wndCosine4:
      for (INT64 i = 0; i <= half; ++i) w[i] = cosineSum(theta(i), 0.402, 0.498, 0.098, -0.001);
      break;
    case wndTrapezoid: {
      const INT64 c = half + (m % 2);
      for (INT64 i = 0; i < c; ++i) w[i] = static_cast<double>(i + 1) / static_cast<double>(c);
      break;
    }
    case wndGauss: {
      const double dc = static_cast<double>(m + 1) / 2;
      for (INT64 i = 0; i < half; ++i) {
        const double x = (static_cast<double>(i + 1) - dc) / dc * 2.7183;
        w[i] = std::exp(-x * x);
      }
      break;
    }
    case wndSine:
      for (INT64 i = 0; i < half; ++i) w[i] = std::pow(std::sin(static_cast<double>(i + 1) * kPi / d), b);
      break;
    default:
      AfxMessageBox("Incorrect window type in WindowFFTData");
      return;
  }
  for (INT64 i = 0; i < half; ++i) w[n - 1 - i] = w[i];
  if (!noCentre)
    for (INT64 i = half; i < n - half; ++i) w[i] = 1;

  if (unityGain) {
    double mean = 0;
    for (INT64 i = 0; i < n; ++i) mean += w[i];
    mean /= static_cast<double>(n);
    if (mean != 0)
      for (INT64 i = 0; i < n; ++i) w[i] /= mean;
  }
  for (INT64 i = 0; i < n; ++i) data[i] *= w[i];
}
