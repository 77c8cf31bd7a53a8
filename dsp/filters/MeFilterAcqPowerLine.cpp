// Power-line comb on the samples as they come, and on an interpolated grid.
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

void CMeFilterAcqPowerLine::setFilterParameters(const filter_iirspec& record) {
  CMeFilterAcq::setFilterParameters(record);
  // nearbyint rounds halves to the even neighbour.
  linePeriod = usablePeriod(std::nearbyint(spec.sampleRate / lineFrequency(spec)));
  lineWeight = (spec.freqHigh - spec.freqLow) * 0.5 / 10;
  lineMean = 0;
  ringPosition = 0;
  std::fill(outputHistory, outputHistory + linePeriod, 0.0);
}

void CMeFilterAcqPowerLine::filter(double* values, INT64 count) {
  const INT64 P = linePeriod;
  if (P < 1 || !values) return;
  const double w = lineWeight;
  INT64 c = ringPosition;
  for (INT64 i = 0; i < count; ++i) {
    const double x = values[i];
    double& t = outputHistory[c];
    t = w * x + (1 - w) * t;
    lineMean += (x - lineMean) / P;
    values[i] = x - (t - lineMean);
    c = (c + 1) % P;
  }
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

void CMeFilterAcqPowerLine02IntPol::setFilterParametersIntPol(const filter_iirspec& record) {
  CMeFilterAcq::setFilterParameters(record);
  const double line = lineFrequency(spec);
  lineWeight = 0.8;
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
  if (P < 1 || !values || count <= 0 || !(gridPeriod > 0) || !(inPeriod > 0)) return;

  // Grid points from the phase (which may lie up to a grid step before the previous block's
  // last sample) to the end of the block, with room to spare.
  const double span = count * inPeriod - std::min(gridPhase, 0.0);
  const INT64 needed = static_cast<INT64>(std::ceil(span / gridPeriod)) + 2;
  if (workCapacity < needed) {
    double* buffer = new (std::nothrow) double[static_cast<size_t>(needed)];
    if (!buffer) return;
    delete[] workBuffer;
    workBuffer = buffer;
    workCapacity = needed;
  }

  // Up-sampling: lastIn at time 0, sample j at (j + 1) inPeriod.
  INT64 K = 0;
  double t = gridPhase;
  double previous = lastIn;
  for (INT64 j = 0; j < count; ++j) {
    const double start = j * inPeriod, end = (j + 1) * inPeriod;
    while (t < end && K < workCapacity) {
      workBuffer[K++] = previous + (values[j] - previous) * (t - start) / inPeriod;
      t += gridPeriod;
    }
    previous = values[j];
  }
  lastIn = values[count - 1];

  // Comb on the grid.
  INT64 c = ringPosition;
  for (INT64 i = 0; i < K; ++i) {
    double& tpl = outputHistory[c];
    const double old = tpl;
    tpl = lineWeight * workBuffer[i] + (1 - lineWeight) * old;
    lineMean += (old - lineMean) / P;
    workBuffer[i] -= tpl - lineMean;
    c = (c + 1) % P;
  }
  ringPosition = c;

  // Down-sampling: output j at j inPeriod; grid value i lies at o + gridPeriod, the value
  // before it (r) at o. The walk stops at the last output; the phase kept for the next block
  // is taken from the grid step that gave it.
  INT64 j = 0;
  double s = 0;
  double o = gridPhase;
  double r = lastOut;
  for (INT64 i = 0; i < K && j < count; ++i) {
    o = gridPhase + i * gridPeriod;
    while (j < count && o <= s && s < o + gridPeriod) {
      values[j] = r + (workBuffer[i] - r) * (s - o) / gridPeriod;
      ++j;
      s = j * inPeriod;
    }
    r = workBuffer[i];
  }
  lastOut = r;
  gridPhase = o - s;
}

CMeFilterAcqPowerLineqv& CMeFilterAcqPowerLineqv::operator=(const CMeFilterAcqPowerLineqv& other) {
  if (this != &other) copyInterpolationState(other);
  return *this;
}
