// Power-line comb on the samples as they come, and at the exact line phase of every sample.
#include "dsp/filters/MeFilterAcqPowerLine.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A phase count the template buffers can hold, else 0 (inactive).
INT64 usablePeriod(double p) { return p >= 1 && p <= CMeFilterAcqPowerLine::kMaxPeriod ? static_cast<INT64>(p) : 0; }

}  // namespace

double CMeFilterAcqPowerLine::lineFrequency(const filter_iirspec& record) {
  return (record.freqHigh + record.freqLow) * 0.5 < 55 ? 50.0 : 60.0;
}

double CMeFilterAcqPowerLine::lineWeightFor(const filter_iirspec& record) {
  const double w = (record.freqHigh - record.freqLow) * 0.01;
  return std::isfinite(w) ? std::clamp(w, 0.001, 0.5) : 0.001;
}

void CMeFilterAcqPowerLine::setFilterParameters(const filter_iirspec& record) {
  CMeFilterAcq::setFilterParameters(record);
  // nearbyint rounds halves to the even neighbour.
  linePeriod = usablePeriod(std::nearbyint(spec.sampleRate / lineFrequency(spec)));
  lineWeight = lineWeightFor(spec);
  lineMean = 0;
  ringPosition = 0;
  std::fill(outputHistory, outputHistory + linePeriod, 0.0);
}

void CMeFilterAcqPowerLine::filter(double* values, INT64 count) {
  const INT64 P = linePeriod;
  if (P < 1 || !values) return;
  const double w = lineWeight;
  INT64 c = ringPosition;
  double mean = lineMean;
  for (INT64 i = 0; i < count; ++i) {
    const double x = values[i];
    double& t = outputHistory[c];
    const double step = w * (x - t);
    t += step;
    mean += step / static_cast<double>(P);
    values[i] = x - (t - mean);
    if (++c == P) {
      // Once a period the mean is taken afresh, so that rounding does not gather in it.
      c = 0;
      double sum = 0;
      for (INT64 k = 0; k < P; ++k) sum += outputHistory[k];
      mean = sum / static_cast<double>(P);
    }
  }
  lineMean = mean;
  ringPosition = c;
}

CMeFilterAcqPowerLine02IntPol::CMeFilterAcqPowerLine02IntPol(const CMeFilterAcqPowerLine02IntPol& other)
    : CMeFilterAcqPowerLine(other) {
  copyInterpolationState(other);
}

CMeFilterAcqPowerLine02IntPol::~CMeFilterAcqPowerLine02IntPol() { delete[] workBuffer; }

void CMeFilterAcqPowerLine02IntPol::copyInterpolationState(const CMeFilterAcqPowerLine02IntPol& other) {
  inPeriod = other.inPeriod;
  gridPeriod = other.gridPeriod;
  gridPhase = other.gridPhase;
  lastIn = other.lastIn;
  lastOut = other.lastOut;
}

INT64 CMeFilterAcqPowerLine02IntPol::lineHarmonics() const {
  if (linePeriod < 1 || !(gridPeriod > 0) || !(inPeriod > 0)) return 0;
  // Harmonic h lies at h / (linePeriod gridPeriod) Hz; half the sample rate at 0.5 / inPeriod.
  const double perHalfRate = 0.5 * linePeriod * gridPeriod / inPeriod;
  INT64 h = static_cast<INT64>(std::ceil(perHalfRate)) - 1;
  return std::clamp<INT64>(h, 0, (linePeriod - 1) / 2);
}

void CMeFilterAcqPowerLine02IntPol::setFilterParametersIntPol(const filter_iirspec& record) {
  CMeFilterAcq::setFilterParameters(record);
  const double line = lineFrequency(spec);
  lineWeight = lineWeightFor(spec);
  ringPosition = 0;
  inPeriod = 1 / spec.sampleRate;
  linePeriod = usablePeriod(std::ceil(spec.sampleRate / line));
  gridPeriod = linePeriod ? 1 / (linePeriod * line) : 0;
  lineMean = 0;
  std::fill(inputHistory, inputHistory + 400, 0.0);
  std::fill(outputHistory, outputHistory + 400, 0.0);
  gridPhase = lastIn = lastOut = 0;
}

void CMeFilterAcqPowerLine02IntPol::filterIntPol(double* values, INT64 count) {
  const INT64 P = linePeriod;
  const INT64 H = lineHarmonics();
  if (P < 1 || !values || count <= 0 || !(gridPeriod > 0) || !(inPeriod > 0)) return;
  if (workCapacity < 2 * H) {
    double* buffer = new (std::nothrow) double[static_cast<size_t>(2 * H)];
    if (!buffer) return;
    delete[] workBuffer;
    workBuffer = buffer;
    workCapacity = 2 * H;
  }
  double* cosines = workBuffer;
  double* sines = workBuffer + H;
  double* a = outputHistory;  // a[h], b[h] for h = 1 ... H
  double* b = inputHistory;
  const double advance = inPeriod / gridPeriod;  // grid steps per sample
  // A step of w on the template at the sample's phase: the least-squares step on its mean
  // and harmonics, normalised by their number so that the template at that phase moves by w.
  const double w = lineWeight;
  const double norm = 1.0 / static_cast<double>(2 * H + 1);
  double phase = gridPhase;
  for (INT64 i = 0; i < count; ++i) {
    const double x = values[i];
    const double theta = 2 * M_PI * phase / static_cast<double>(P);
    const double c1 = std::cos(theta), s1 = std::sin(theta);
    double c = 1, s = 0, line = 0;
    for (INT64 h = 0; h < H; ++h) {
      const double cn = c * c1 - s * s1;
      s = s * c1 + c * s1;
      c = cn;
      cosines[h] = c;
      sines[h] = s;
      line += a[h + 1] * c + b[h + 1] * s;
    }
    const double step = w * (x - (lineMean + line)) * norm;
    lineMean += step;
    for (INT64 h = 0; h < H; ++h) {
      a[h + 1] += 2 * step * cosines[h];
      b[h + 1] += 2 * step * sines[h];
    }
    // The template less its mean, after the step: line moves by 2 step per harmonic.
    const double y = x - (line + 2 * step * static_cast<double>(H));
    values[i] = y;
    lastIn = x;
    lastOut = y;
    phase += advance;
    if (phase >= static_cast<double>(P)) phase -= static_cast<double>(P);
  }
  gridPhase = phase;
  ringPosition = std::min<INT64>(static_cast<INT64>(phase), P - 1);
}

CMeFilterAcqPowerLineqv& CMeFilterAcqPowerLineqv::operator=(const CMeFilterAcqPowerLineqv& other) {
  if (this != &other) copyInterpolationState(other);
  return *this;
}
