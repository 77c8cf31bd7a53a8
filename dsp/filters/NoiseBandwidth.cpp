// The noise bandwidth of the Butterworth band filter a scan assumes for a dataset.
#include "dsp/filters/NoiseBandwidth.h"

#include "core/settings/FilterDcLtSetting.h"
#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"
#include "dsp/filters/SosCascade.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>

double filterNoiseBandwidthHz(const CFilterDcLtSettingqv* f, double rate) {
  if (rate == 0.0 || f == nullptr) return 1.0;
  const double half = rate * 0.5;
  filter_iirspec spec;
  std::memset(&spec, 0, sizeof spec);
  spec.enabled = 1;
  spec.sampleRate = rate;
  if (f->lowPassOn && f->highPassOn) {
    if (f->highPassHz > f->lowPassHz || f->lowPassHz > half) return 0.0;
    spec.kind = 2;
    spec.freqLow = f->highPassHz;
    spec.freqHigh = f->lowPassHz;
    spec.order = 4;
  } else if (f->highPassOn) {
    if (f->highPassHz > half) return 0.0;
    spec.kind = 1;
    spec.freqLow = f->highPassHz;
    spec.freqHigh = half;
    spec.order = 8;
  } else if (f->lowPassOn) {
    if (f->lowPassHz > half) return 0.0;
    spec.kind = 0;
    spec.freqHigh = f->lowPassHz;
    spec.order = 8;
  } else {
    // Nothing filters the noise: its bandwidth is the whole band up to half the rate.
    double sum = 0.0;
    for (int64_t i = 0; 0.1 * static_cast<double>(i) < half; ++i) sum += 0.1;
    return sum;
  }
  CDigitFiltCoefMak01Butterworth designer;
  if (!designer.mkiir(&spec)) return 0.0;
  // |H| from the second-order sections of the same design: the expanded polynomial of an
  // eighth-order filter with a corner near 0 loses digits in its response (about 3e-5 of the
  // bandwidth for a 4 Hz high-pass at 1 kHz).
  const sos::Cascade sections = sos::butterworth(spec.kind, spec.order, spec.freqLow, spec.freqHigh, rate);
  if (sections.empty()) return 0.0;
  double sum = 0.0;
  for (int64_t i = 0;; ++i) {
    const double hz = 0.1 * static_cast<double>(i);
    if (hz >= half) break;
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * hz / rate), z2 = z1 * z1;
    std::complex<double> h = 1.0;
    for (const sos::Section& q : sections) h *= (q.b0 + q.b1 * z1 + q.b2 * z2) / (1.0 + q.a1 * z1 + q.a2 * z2);
    sum += std::norm(h) * 0.1;
  }
  return sum;
}

double filterBandShare(const CFilterDcLtSettingqv* filter, double rate) {
  if (!(rate > 1e-12)) return 1.0;
  return 2.0 * filterNoiseBandwidthHz(filter, rate) / rate;
}
