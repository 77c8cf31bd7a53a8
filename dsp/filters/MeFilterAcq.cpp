/*
 * Filters sample blocks in place and carries the state in the object, so a stream cut into blocks
 * gives the same output as one long block. The general filter keeps its last inputs and outputs in
 * a ring of 20 slots. The one-pole variants need just a smoothing factor in spec.numerator[0] and
 * a running value in outputHistory[0], both set by setFilterParameters, which therefore has to
 * come before filter. freqResponse needs no filter object and works on the caller's record.
 */
#include "dsp/filters/MeFilterAcq.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

namespace {

double* copyTable(const double* values, int count) {
  if (!values || count <= 0) return nullptr;
  double* t = new double[count];
  std::copy(values, values + count, t);
  return t;
}

// 2 pi f / fs, the smoothing factor of the one-pole filters; 0 for no rate.
double smoothing(double f, double fs) { return fs != 0 ? 2.0 * M_PI * f / fs : 0.0; }

// A one-pole filter with its corner at f: the state cleared and the smoothing factor set.
void startOnePole(filter_iirspec& spec, double& state, double f) {
  // Runs after the base class has copied the record, since that copy would overwrite the factor. A
  // corner of 10 Hz at 1000 Hz gives k = 0.0628. With a rate of 0, k is 0 and s stays 0: the high
  // pass then changes nothing and the low pass gives zeros.
  state = 0.0;
  spec.numerator[0] = smoothing(f, spec.sampleRate);
}

// The one-pole smoother s = k x + (1 - k) s over a block, carrying s: the low pass keeps s,
// the high pass what is left of each sample, x - s.
template <bool HighPass>
void onePole(double* values, INT64 count, double k, double& state) {
  if (!values) return;
  double s = state;
  for (INT64 i = 0; i < count; ++i) {
    s = k * values[i] + (1.0 - k) * s;
    // s already includes the current sample, so the first sample x after a cleared state leaves
    // the high pass as (1 - k) x.
    if constexpr (HighPass) values[i] -= s;
    else values[i] = s;
  }
  state = s;
}

}  // namespace

// The histories have no initialisers, so every constructor here calls this. It leaves the corner
// frequency and the table alone because initialiser lists have set them by then.
void CMeFilterAcq::clearState() {
  std::memset(&spec, 0, sizeof(spec));
  spec.enabled = 0;
  std::fill(inputHistory, inputHistory + 400, 0.0);
  std::fill(outputHistory, outputHistory + 400, 0.0);
  ringPosition = 0;
}

CMeFilterAcq::CMeFilterAcq() { clearState(); }

CMeFilterAcq::CMeFilterAcq(const filter_iirspec& record) {
  clearState();
  spec = record;
}

CMeFilterAcq::CMeFilterAcq(double frequency, int count, double* values)
    : cornerFrequency(frequency), tableCount(count > 0 ? count : 0), table(copyTable(values, count)) {
  clearState();
  // Keeps count and pointer in step: a count of 5 with null values ends as no table and a count of
  // 0.
  if (!table) tableCount = 0;
}

CMeFilterAcq::CMeFilterAcq(const CMeFilterAcq& other)
    : cornerFrequency(other.cornerFrequency), tableCount(other.tableCount),
      table(copyTable(other.table, other.tableCount)) {
  clearState();
}

CMeFilterAcq& CMeFilterAcq::operator=(const CMeFilterAcq& other) {
  if (this == &other) return *this;
  // Copied before the old table is released, so an allocation that throws leaves the target as it
  // was.
  double* t = copyTable(other.table, other.tableCount);
  delete[] table;
  table = t;
  tableCount = t ? other.tableCount : 0;
  spec = other.spec;
  ringPosition = other.ringPosition;
  std::copy(other.inputHistory, other.inputHistory + 400, inputHistory);
  std::copy(other.outputHistory, other.outputHistory + 400, outputHistory);
  passActive = other.passActive;
  passArg = other.passArg;
  passKind = other.passKind;
  cornerFrequency = other.cornerFrequency;
  notchWidth = other.notchWidth;
  return *this;
}

CMeFilterAcq::~CMeFilterAcq() { delete[] table; }

void CMeFilterAcq::setFilterParameters(const filter_iirspec& record) {
  spec = record;
  if (spec.enabled && spec.kind >= 0 && spec.kind <= 3) spec.order = 2;
}

void CMeFilterAcq::filter(double* values, INT64 count) {
  if (!spec.enabled || count == 0 || !values) return;
  // The ring holds 20 samples and the record 20 numerator values.
  const int n = std::clamp(spec.coefCount, 0, kRing);
  // The position is a public member, so it is brought into 0 ... 19 first; -3 becomes 17.
  INT64 p = ringPosition % kRing;
  if (p < 0) p += kRing;
  for (INT64 i = 0; i < count; ++i) {
    inputHistory[p] = values[i];
    // The slot still holds the output of 20 samples ago. Clearing it also makes the j = 0 term of
    // the feedback zero, so denominator[0] has no effect whatever its value.
    outputHistory[p] = 0.0;
    for (int j = 0; j < n; ++j) {
      // With p = 2 and j = 5, q is -3 and wraps to 17, the slot written five samples earlier.
      INT64 q = p - j;
      if (q < 0) q += kRing;
      outputHistory[p] += spec.numerator[j] * inputHistory[q] - spec.denominator[j] * outputHistory[q];
    }
    values[i] = outputHistory[p];
    p = (p + 1) % kRing;
  }
  ringPosition = p;
}

int CMeFilterAcq::PassFilter(double frequency, int flag, int value) {
  // Only notes the request; the record and its coefficients, which filter works from, do not
  // change.
  cornerFrequency = frequency;
  passActive = 1;
  passArg = value;
  passKind = flag ? 1 : 0;
  return 0;
}

void CMeFilterAcqHPFilter::setFilterParameters(const filter_iirspec& record) {
  CMeFilterAcq::setFilterParameters(record);
  startOnePole(spec, outputHistory[0], spec.freqLow);
}

void CMeFilterAcqHPFilter::filter(double* values, INT64 count) {
  onePole<true>(values, count, spec.numerator[0], outputHistory[0]);
}

double CMeFilterAcqHPFilter::getSettlingTime() { return cornerFrequency != 0 ? 0.275 / cornerFrequency : 0.0; }

void CMeFilterAcqLPFilter::setFilterParameters(const filter_iirspec& record) {
  CMeFilterAcq::setFilterParameters(record);
  startOnePole(spec, outputHistory[0], spec.freqHigh);
}

void CMeFilterAcqLPFilter::filter(double* values, INT64 count) {
  onePole<false>(values, count, spec.numerator[0], outputHistory[0]);
}

double CMeFilterAcqLPFilter::getSettlingTime() {
  return cornerFrequency != 0 ? 1.0 / (2.0 * M_PI * cornerFrequency) : 0.0;
}

CMeFilterAcqNotchFilter::CMeFilterAcqNotchFilter(double frequency, double width) {
  // The record is still disabled here, so filter leaves blocks unchanged until setFilterParameters
  // supplies an enabled one.
  cornerFrequency = frequency;
  notchWidth = width;
  passKind = 3;
  passActive = 1;
}

double CMeFilterAcqNotchFilter::getSettlingTime() {
  if (cornerFrequency == 0 || notchWidth == 0) return 0.0;
  // 50 Hz with a width of 2 Hz gives 0.01 + 0.159 = 0.169 s.
  return 1.0 / (2.0 * cornerFrequency) + 1.0 / (3.14 * notchWidth);
}

double CMFilterFaceqv::freqResponse(filter_iirspec* spec, double sampleRate, double frequency) {
  if (!spec || spec->enabled != 1) return 1.0;
  spec->denominator[0] = 0.0;
  const double w = 2.0 * M_PI * frequency / sampleRate;
  const int n = std::clamp(spec->coefCount, 0, 20);
  std::complex<double> N = 0.0, D = 1.0;
  for (int k = 0; k < n; ++k) {
    const std::complex<double> z = std::polar(1.0, -k * w);
    N += spec->numerator[k] * z;
    D += spec->denominator[k] * z;
  }
  // A pole on the unit circle at this frequency; tested first because N may be 0 too, and 0 / 0
  // would give NaN.
  if (D == std::complex<double>(0.0, 0.0)) return std::numeric_limits<double>::infinity();
  return std::abs(N / D);
}
