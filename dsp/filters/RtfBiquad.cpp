/*
 * Filters acquired samples with cascades of second-order sections, in three variants that differ
 * in section layout, coefficient formulas and state. buildCascade walks the settings and asks the
 * variant's callback for one section per switched-on filter, makeAllBiquadCoeffs computes the
 * coefficients, and filtDataAcq runs a block through the enabled sections. The template functions
 * over CPtrArray hold what the variants share, and SectionKind supplies each one's delete, copy,
 * design and run. Sections belong to their cascade and carry their own history, so consecutive
 * blocks continue where the last one ended.
 */
#include "dsp/filters/RtfBiquad.h"

#include "afx/MessageBox.h"
#include "core/settings/FilterDcLtSetAcq.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Cookbook section (b0, b1, b2, a0, a1, a2) for w0, A and the alpha of the type. false for a
// type the formulas do not cover.
bool cookbook(int type, double cs, double sn, double A, double alpha, bool constantSkirt, double c[6]) {
  // The coefficients are left unnormalised: callers divide by c[3], the a0 term, before use.
  const double sqA2 = 2.0 * std::sqrt(A) * alpha;
  switch (type) {
    case bq_type_lowpass:
      c[0] = (1 - cs) / 2, c[1] = 1 - cs, c[2] = (1 - cs) / 2, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      return true;
    case bq_type_highpass:
      c[0] = (1 + cs) / 2, c[1] = -(1 + cs), c[2] = (1 + cs) / 2, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      return true;
    case bq_type_bandpass:
    case bq_type_bandpass0:
      // With constantSkirt the centre gain equals Q, since sn / 2 is Q * alpha when alpha is sn /
      // (2 * Q); the other form has a centre gain of 1.
      if (type == bq_type_bandpass && constantSkirt) c[0] = sn / 2, c[2] = -sn / 2;
      else c[0] = alpha, c[2] = -alpha;
      c[1] = 0, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      return true;
    case bq_type_notch:
      c[0] = 1, c[1] = -2 * cs, c[2] = 1, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      return true;
    case bq_type_allpass:
      c[0] = 1 - alpha, c[1] = -2 * cs, c[2] = 1 + alpha, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      return true;
    case bq_type_peak:
      c[0] = 1 + alpha * A, c[1] = -2 * cs, c[2] = 1 - alpha * A;
      c[3] = 1 + alpha / A, c[4] = -2 * cs, c[5] = 1 - alpha / A;
      return true;
    case bq_type_lowshelf:
      c[0] = A * ((A + 1) - (A - 1) * cs + sqA2);
      c[1] = 2 * A * ((A - 1) - (A + 1) * cs);
      c[2] = A * ((A + 1) - (A - 1) * cs - sqA2);
      c[3] = (A + 1) + (A - 1) * cs + sqA2;
      c[4] = -2 * ((A - 1) + (A + 1) * cs);
      c[5] = (A + 1) + (A - 1) * cs - sqA2;
      return true;
    case bq_type_highshelf:
      c[0] = A * ((A + 1) + (A - 1) * cs + sqA2);
      c[1] = -2 * A * ((A - 1) + (A + 1) * cs);
      c[2] = A * ((A + 1) + (A - 1) * cs - sqA2);
      c[3] = (A + 1) - (A - 1) * cs + sqA2;
      c[4] = 2 * ((A - 1) - (A + 1) * cs);
      c[5] = (A + 1) - (A - 1) * cs - sqA2;
      return true;
    default:
      return false;
  }
}

template <class T>
T* zeroedSection() {
  T* s = new (std::nothrow) T;
  // Zeroing by memset requires T to stay a plain record; a member with a constructor of its own
  // would be overwritten.
  if (s) std::memset(s, 0, sizeof(T));
  return s;
}

// What the three cascades do alike over their sections, each kind of section with its own
// design, run and copy.

// Visits the sections in order, passing over empty slots and, with onlyEnabled, disabled
// sections; the number visited.
template <class Section, class Visit>
int eachSection(const CPtrArray& sections, bool onlyEnabled, Visit visit) {
  int n = 0;
  for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
    auto* s = static_cast<Section*>(sections[i]);
    if (!s || (onlyEnabled && !s->enabled)) continue;
    visit(s);
    ++n;
  }
  return n;
}

// Copies of the other cascade's sections, in order, as far as memory allows.
template <class Section, class Clone>
void copySections(const CPtrArray& from, CPtrArray& to, Clone clone) {
  for (INT_PTR i = 0; i < from.GetSize(); ++i) {
    const auto* s = static_cast<const Section*>(from[i]);
    if (!s) continue;
    Section* c = clone(s);
    // A failed allocation ends the copy here, so the target holds the leading sections and no
    // gaps. Empty slots of the source are dropped too, which can shift the later indexes.
    if (!c) break;
    to.Add(c);
  }
}

template <class Section, class Destroy>
int clearSections(CRtf0Basic& f, Destroy destroy) {
  // CPtrArray does not delete what its pointers refer to, so each section is destroyed first. The
  // slots dangle until RemoveAll, and nothing may walk the array in between.
  eachSection<Section>(f.sections, false, destroy);
  f.sections.RemoveAll();
  f.lastSectionIndex = -1;
  return 1;
}

template <class Section, class Design>
int designSections(CRtf0Basic& f, int onlyEnabled, Design design) {
  const int n = eachSection<Section>(f.sections, onlyEnabled != 0, design);
  // Derived from the number designed, not from a slot number: three sections give 2, none gives
  // -1. Skipped sections do not count.
  f.lastSectionIndex = n - 1;
  return n;
}

// Samples start ... end - 1, kept within 0 ... count, through every enabled section in turn;
// step(section, x) runs one sample through one section.
template <class Section, class Step>
int filterBlock(CRtf0Basic& f, double* values, INT64 count, INT64 start, INT64 end, int channel, Step step) {
  if (!values) return 0;
  // The end and the channel are recorded as passed, before clamping and even when no sample
  // remains. With count 100, start -5 and end 120, samples 0 to 99 are filtered and 120 is
  // recorded.
  f.lastFilteredPoint = end;
  f.filteredChannel = channel;
  const INT64 from = std::max<INT64>(start, 0), to = std::min(end, count);
  if (from >= to) return 1;
  // The whole block goes through one section before the next one starts. As each section keeps its
  // own history, the result equals passing every sample down the full chain in turn.
  eachSection<Section>(f.sections, true, [&](Section* s) {
    for (INT64 j = from; j < to; ++j) values[j] = step(s, values[j]);
  });
  return 1;
}

template <class Section>
int enabledSections(const CRtf0Basic& f) {
  return eachSection<Section>(f.sections, true, [](Section*) {});
}

}  // namespace

// Geometric centre of the band over its width: 40 and 90 give 60 / 50 = 1.2. The edges must
// differ, or the division is by zero.
double CRtf0Basic::freqBand2Q(double f1, double f2) { return std::sqrt(f1 * f2) / (f2 - f1); }

// Order of a Butterworth filter, with both edges warped by the tangent of the bilinear transform.
// Ripple 3, attenuation 40, edges 100 and 200 at rate 1000 give about 5.73, hence 6.
double CRtf0Basic::fltOrder(double ripple, double attenuation, double passEdge, double stopEdge, double rate) {
  // Power decibels (/10): amplitude decibels (/20) give orders too low to reach the attenuation.
  const double q = std::log((std::pow(10.0, attenuation / 10.0) - 1.0) / (std::pow(10.0, ripple / 10.0) - 1.0)) /
                   (2.0 * std::log(std::tan(M_PI * stopEdge / rate) / std::tan(M_PI * passEdge / rate)));
  // The cast to float drops rounding noise in the last digits of the double, so a quotient of
  // 4.0000000001 gives 4 and not 5.
  return std::ceil(static_cast<float>(q));
}

void CRtf0Basic::copyBase(const CRtf0Basic& other, bool withChannel) {
  CDigitFiltCoefMak::operator=(other);
  lastSectionIndex = other.lastSectionIndex;
  lastFilteredPoint = other.lastFilteredPoint;
  if (withChannel) filteredChannel = other.filteredChannel;
}

// Returns the number of sections made; 0 stands for rejected settings, for a failed section and
// for settings with nothing switched on. The order of the tests below is the order of the sections
// in the cascade. The old sections go first, so they are gone even when the settings are then
// rejected, and corrections made along the way are written back to the settings.
int CRtf0Basic::buildCascade(CFilterDcLtSetAcqqv& s, const std::function<bool(int, double, double)>& make) {
  cleanCoefs();
  const double fs = s.sampleRateHz;
  if (fs <= 0 || s.acquiredSamples <= 0) {
    AfxMessageBox(CString("Please setup the filter parameters first!"), MB_OK);
    return 0;
  }
  initFiltRange4SmplRate(fs);
  int made = 0;
  auto add = [&](int type, double f) {
    // A Q of 0.707 gives low-pass and high-pass the maximally flat Butterworth response; the other
    // types take the Q of the settings.
    const double q = (type == bq_type_lowpass || type == bq_type_highpass) ? M_SQRT1_2 : s.biquadQ;
    if (!make(type, f, q)) return false;
    ++made;
    return true;
  };
  if (s.lowPassOn && !add(bq_type_lowpass, correctFilterRange(s.lowPassHz))) return 0;
  if (s.highPassOn && !add(bq_type_highpass, correctFilterRange(s.highPassHz))) return 0;
  for (int b = 0; b < CFilterDcLtSetAcqqv::kNotchBands; ++b) {
    if (!s.notchOn[b]) continue;
    const double lo = correctFilterRange(s.notchLowHz[b]);
    const double hi = correctFilterWidth(s.notchHighHz[b]);
    // The geometric mean is the centre of the band on a logarithmic scale: edges 48 and 75 give
    // 60.
    if (!add(bq_type_notch, std::sqrt(lo * hi))) return 0;
  }
  if (s.powerNoiseOn) {
    double base = s.powerLineChoice == 0 ? 60.0 : s.powerLineChoice == 1 ? 50.0 : s.powerLineHz;
    // The test on base comes first because the harmonic limit divides by it.
    if (base > 0 && s.powerHarmonics >= fs / base / 2.0) {
      const int old = s.powerHarmonics;
      // The 0.01 keeps a harmonic that falls exactly on half the sample rate out. At 1000 Hz with
      // a 50 Hz line, 12 harmonics become floor(9.99) = 9, the last at 450 Hz.
      s.powerHarmonics = static_cast<int>(std::floor(fs / base * 0.5 - 0.01));
      CString text;
      text.Format(CString("Power-line noise harmonic is out of the filtering range (%d->%d)!?"), old,
                  s.powerHarmonics);
      AfxMessageBox(text, MB_OK);
    }
    correctFilterRange(s.powerLineHz);
    correctFilterRange(s.powerLineWidthHz);
    // A custom line frequency is read again because the correction above may have changed the
    // setting; the fixed 60 and 50 stay as they are.
    if (s.powerLineChoice != 0 && s.powerLineChoice != 1) base = s.powerLineHz;
    correctPNHarmonics(s.powerHarmonics);
    const double width = s.powerLineWidthHz;
    for (int k = 1; k <= s.powerHarmonics; ++k) {
      const double hi = k * base + width / 2.0;
      // Harmonics rise with k, so once an upper edge reaches half the sample rate the later ones
      // would too. At 250 Hz with a 60 Hz line, width 10 and 2 harmonics, the second edge is 125
      // and only the notch at 60 is made.
      if (hi >= fs / 2.0) break;
      // At the harmonic itself: the centre of its band would miss the line by the band's
      // asymmetry on a logarithmic scale.
      if (!add(bq_type_notch, std::min(freqMax, std::max(freqMin, k * base)))) return 0;
    }
  }
  if (s.bandPassFaOn) {
    const double lo = correctFilterRange(s.bandPassFaLowHz), hi = correctFilterRange(s.bandPassFaHighHz);
    if (!add(bq_type_bandpass, std::sqrt(lo * hi))) return 0;
  }
  if (s.bandPassBOn) {
    const double lo = correctFilterRange(s.bandPassBLowHz), hi = correctFilterRange(s.bandPassBHighHz);
    if (!add(bq_type_bandpass0, std::sqrt(lo * hi))) return 0;
  }
  if (s.allPassOn && !add(bq_type_allpass, correctFilterRange(s.peakAllPassHz))) return 0;
  if (s.peakOn && !add(bq_type_peak, correctFilterRange(s.peakAllPassHz))) return 0;
  if (s.lowShelfOn && !add(bq_type_lowshelf, correctFilterRange(s.lowShelfHz))) return 0;
  if (s.highShelfOn && !add(bq_type_highshelf, correctFilterRange(s.highShelfHz))) return 0;
  return made;
}

CRtf1Biquad::CRtf1Biquad() { std::memset(&block, 0, sizeof(block)); }

CRtf1Biquad& CRtf1Biquad::operator=(const CRtf1Biquad& other) {
  // copyCascade deletes the target's sections before it reads the source, so assigning an object
  // to itself would lose them.
  if (this == &other) return *this;
  copyCascade(other, true);
  block = other.block;
  return *this;
}

// biquad_create also computes the coefficients, so these sections can filter as soon as they are
// added. They start zeroed, which means disabled, and therefore have to be enabled here.
int CRtf1Biquad::setCheckCoefs(CFilterDcLtSetAcqqv& s) {
  return buildCascade(s, [&](int type, double f, double q) {
    BIQUAD_PARAM1* b = biquad_create(type, static_cast<int>(s.sampleRateHz), f, q, s.biquadGain);
    if (!b) return false;
    b->enabled = 1;
    sections.Add(b);
    return true;
  });
}

CStringA CRtf1Biquad::getFilterInfo(int) { return CStringA("CRtf1Biquad"); }

BIQUAD_PARAM1* CRtf1Biquad::biquad_create(int type, int sampleRate, double frequency, double Q, double peakGain) {
  BIQUAD_PARAM1* b = zeroedSection<BIQUAD_PARAM1>();
  if (!b) return nullptr;
  b->type = type;
  b->sampleRate = sampleRate;
  b->frequency = frequency;
  b->Q = Q;
  b->peakGain = peakGain;
  biquad_calculate(b);
  return b;
}

void CRtf1Biquad::biquad_destroy(BIQUAD_PARAM1* b) { delete b; }

// Copies the history along with the coefficients, so the clone carries on from the same point of
// the signal. The caller owns the result, which is null for a null source or when memory runs out.
BIQUAD_PARAM1* CRtf1Biquad::biquad_clone(const BIQUAD_PARAM1* b) {
  if (!b) return nullptr;
  BIQUAD_PARAM1* c = new (std::nothrow) BIQUAD_PARAM1;
  if (c) *c = *b;
  return c;
}

double CRtf1Biquad::biquad_process(BIQUAD_PARAM1* b, double x) {
  // x and y are rings of three: p takes the new sample, p1 is the previous one and p2 the one
  // before. At position 0 they are 0, 2 and 1; at position 1 they are 1, 0 and 2.
  const uint32_t p = b->position % 3, p1 = (p + 2) % 3, p2 = (p + 1) % 3;
  b->x[p] = x;
  const double y = b->b0 * x + b->b1 * b->x[p1] + b->b2 * b->x[p2] - b->a1 * b->y[p1] - b->a2 * b->y[p2];
  b->y[p] = y;
  b->position = (p + 1) % 3;
  return y;
}

namespace {

// One setting of the section changed and its coefficients computed again.
template <class T>
void changeSetting(BIQUAD_PARAM1* b, T BIQUAD_PARAM1::*setting, T value) {
  b->*setting = value;
  CRtf1Biquad::biquad_calculate(b);
}

}  // namespace

void CRtf1Biquad::biquad_setFs(BIQUAD_PARAM1* b, double fs) { changeSetting(b, &BIQUAD_PARAM1::sampleRate, fs); }
void CRtf1Biquad::biquad_setType(BIQUAD_PARAM1* b, int type) { changeSetting(b, &BIQUAD_PARAM1::type, type); }
void CRtf1Biquad::biquad_setFc(BIQUAD_PARAM1* b, double fc) { changeSetting(b, &BIQUAD_PARAM1::frequency, fc); }
void CRtf1Biquad::biquad_setQ(BIQUAD_PARAM1* b, double q) { changeSetting(b, &BIQUAD_PARAM1::Q, q); }
void CRtf1Biquad::biquad_setPeakGain(BIQUAD_PARAM1* b, double gain) {
  changeSetting(b, &BIQUAD_PARAM1::peakGain, gain);
}

// The position may stay where it is: with all slots zero, any starting slot gives the same output.
void CRtf1Biquad::biquad_clear(BIQUAD_PARAM1* b) {
  for (int i = 0; i < 3; ++i) b->x[i] = b->y[i] = 0;
}

void CRtf1Biquad::biquad_calculate(BIQUAD_PARAM1* b) {
  const double w0 = 2.0 * M_PI * b->frequency / b->sampleRate;
  // Divided by 40 because A enters peak and shelves twice: a gain of 20 gives A = 3.162, and the
  // response reaches A * A = 10, which is 20 dB.
  const double A = std::pow(10.0, b->peakGain / 40.0);
  const double cs = std::cos(w0), sn = std::sin(w0), alpha = sn / (2.0 * b->Q);
  double c[6];
  // The all-pass is not among this class's designs: it passes the signal through.
  if (b->type == bq_type_allpass || !cookbook(b->type, cs, sn, A, alpha, false, c)) {
    // Numerator and denominator both become 1, so the output equals the input.
    c[0] = c[3] = 1.0;
    c[1] = c[2] = c[4] = c[5] = 0.0;
  }
  b->a0 = 1.0;
  b->b0 = c[0] / c[3];
  b->b1 = c[1] / c[3];
  b->b2 = c[2] / c[3];
  b->a1 = c[4] / c[3];
  b->a2 = c[5] / c[3];
  b->position = 0;
}

// The strings are literals, so the caller must not free them. Type 5 falls under the default.
const char* CRtf1Biquad::biquad_getFilterName(int type) {
  switch (type) {
    case 0: return "low-pass";
    case 1: return "high-pass";
    case 2:
    case 3: return "band-pass";
    case 4: return "notch";
    case 6: return "peak";
    case 7: return "low-shelf";
    case 8: return "high-shelf";
    default: return "none";
  }
}

// These defaults are only settings: the coefficients of the block stay zero until calcBiquads
// computes them.
CRtf2Biquad::CRtf2Biquad() {
  std::memset(&block, 0, sizeof(block));
  block.gain = 0.709;
  block.frequency = 3.0;
  block.sampleRate = 125.0;
  block.Q = 6.0;
  block.slope = 2.0;
}

CRtf2Biquad& CRtf2Biquad::operator=(const CRtf2Biquad& other) {
  if (this == &other) return *this;
  copyCascade(other, true);
  block = other.block;
  return *this;
}

// Stores the settings alone. The coefficients are still zero, so makeAllBiquadCoeffs has to run
// before filtDataAcq or the block comes out as zeros.
int CRtf2Biquad::setCheckCoefs(CFilterDcLtSetAcqqv& s) {
  return buildCascade(s, [&](int type, double f, double q) {
    BIQUAD_PARAM2* b = zeroedSection<BIQUAD_PARAM2>();
    if (!b) return false;
    b->enabled = 1;
    b->type = type;
    b->gain = s.biquadGain;
    b->frequency = f;
    b->sampleRate = s.sampleRateHz;
    b->Q = q;
    b->slope = s.biquadSlope;
    sections.Add(b);
    return true;
  });
}

// Clears the history as well as computing the coefficients, so designing a section again in
// mid-signal restarts it from silence.
int CRtf2Biquad::calcBiquad(BIQUAD_PARAM2* b) {
  if (!b || b->type < 0 || b->type > 8) return 0;
  const double A = std::pow(10.0, b->gain / 40.0);
  const double w0 = 2.0 * M_PI * b->frequency / b->sampleRate;
  const double sn = std::sin(w0), cs = std::cos(w0);
  double alpha = sn / (2.0 * b->Q);
  // The peak uses the cookbook's bandwidth form with Q in the place of the bandwidth in octaves,
  // so here a larger Q makes the peak wider.
  if (b->type == bq_type_peak) alpha = sn * std::sinh(std::log(2.0) / 2.0 * b->Q * w0 / sn);
  if (b->type == bq_type_lowshelf || b->type == bq_type_highshelf) {
    // With slope 1 the first term under the root vanishes and alpha is 0.707 * sn, whatever the
    // gain.
    alpha = sn / 2.0 * std::sqrt((A + 1.0 / A) * (1.0 / b->slope - 1.0) + 2.0);
  }
  double c[6];
  cookbook(b->type, cs, sn, A, alpha, true, c);
  b->b0 = c[0] / c[3];
  b->b1 = c[1] / c[3];
  b->b2 = c[2] / c[3];
  b->a1 = c[4] / c[3];
  b->a2 = c[5] / c[3];
  b->x1 = b->x2 = b->y1 = b->y2 = 0;
  return 1;
}

// The result points to the object's own block: it must not be deleted, and the next call
// overwrites it. An invalid type leaves the block as it was.
BIQUAD_PARAM2* CRtf2Biquad::calcBiquads(int type, double gain, double frequency, double rate, double Q,
                                        double slope) {
  if (type < 0 || type > 8) return nullptr;
  block.type = type;
  block.gain = gain;
  block.frequency = frequency;
  block.sampleRate = rate;
  block.Q = Q;
  block.slope = slope;
  calcBiquad(&block);
  return &block;
}

double CRtf2Biquad::filterB(double x, BIQUAD_PARAM2* b) {
  const double y = b->b0 * x + b->b1 * b->x1 + b->b2 * b->x2 - b->a1 * b->y1 - b->a2 * b->y2;
  // The older values move first; storing x or y before that would lose the previous sample.
  b->x2 = b->x1;
  b->x1 = x;
  b->y2 = b->y1;
  b->y1 = y;
  return std::isnan(y) ? 0.0 : y;
}

void CRtf3Biquad::design(int type, double fraction, double Q, double gain, double& c0, double& c1, double& c2,
                         double& d1, double& d2) {
  const double K = std::tan(M_PI * fraction), K2 = K * K;
  // V comes from the size of the gain alone; its sign picks the branch below. A cut swaps the
  // numerator and denominator of the boost, so equal gains of opposite sign cancel each other.
  const double V = std::pow(10.0, std::fabs(gain) / 20.0);
  const double r2 = std::sqrt(2.0), r2V = std::sqrt(2.0 * V);
  double norm;
  switch (type) {
    case bq_type_lowpass:
      norm = 1 / (1 + K / Q + K2);
      c0 = K2 * norm, c1 = 2 * c0, c2 = c0;
      d1 = 2 * (K2 - 1) * norm, d2 = (1 - K / Q + K2) * norm;
      break;
    case bq_type_highpass:
      norm = 1 / (1 + K / Q + K2);
      c0 = norm, c1 = -2 * c0, c2 = c0;
      d1 = 2 * (K2 - 1) * norm, d2 = (1 - K / Q + K2) * norm;
      break;
    case bq_type_bandpass:
    case bq_type_bandpass0:
      norm = 1 / (1 + K / Q + K2);
      c0 = K / Q * norm, c1 = 0, c2 = -c0;
      d1 = 2 * (K2 - 1) * norm, d2 = (1 - K / Q + K2) * norm;
      break;
    case bq_type_notch:
      norm = 1 / (1 + K / Q + K2);
      c0 = (1 + K2) * norm, c1 = 2 * (K2 - 1) * norm, c2 = c0;
      d1 = c1, d2 = (1 - K / Q + K2) * norm;
      break;
    case bq_type_peak:
      if (gain >= 0) {
        norm = 1 / (1 + K / Q + K2);
        c0 = (1 + V / Q * K + K2) * norm, c1 = 2 * (K2 - 1) * norm, c2 = (1 - V / Q * K + K2) * norm;
        d1 = c1, d2 = (1 - K / Q + K2) * norm;
      } else {
        norm = 1 / (1 + V / Q * K + K2);
        c0 = (1 + K / Q + K2) * norm, c1 = 2 * (K2 - 1) * norm, c2 = (1 - K / Q + K2) * norm;
        d1 = c1, d2 = (1 - V / Q * K + K2) * norm;
      }
      break;
    case bq_type_lowshelf:
      if (gain >= 0) {
        // The shelves use a fixed square root of 2 where the other types use 1 / Q, so Q has no
        // effect on them.
        norm = 1 / (1 + r2 * K + K2);
        c0 = (1 + r2V * K + V * K2) * norm, c1 = 2 * (V * K2 - 1) * norm, c2 = (1 - r2V * K + V * K2) * norm;
        d1 = 2 * (K2 - 1) * norm, d2 = (1 - r2 * K + K2) * norm;
      } else {
        norm = 1 / (1 + r2V * K + V * K2);
        c0 = (1 + r2 * K + K2) * norm, c1 = 2 * (K2 - 1) * norm, c2 = (1 - r2 * K + K2) * norm;
        d1 = 2 * (V * K2 - 1) * norm, d2 = (1 - r2V * K + V * K2) * norm;
      }
      break;
    case bq_type_highshelf:
      if (gain >= 0) {
        norm = 1 / (1 + r2 * K + K2);
        c0 = (V + r2V * K + K2) * norm, c1 = 2 * (K2 - V) * norm, c2 = (V - r2V * K + K2) * norm;
        d1 = 2 * (K2 - 1) * norm, d2 = (1 - r2 * K + K2) * norm;
      } else {
        norm = 1 / (V + r2V * K + K2);
        c0 = (1 + r2 * K + K2) * norm, c1 = 2 * (K2 - 1) * norm, c2 = (1 - r2 * K + K2) * norm;
        d1 = 2 * (K2 - V) * norm, d2 = (V - r2V * K + K2) * norm;
      }
      break;
    default:
      break;  // all-pass and unknown types keep their coefficients
  }
}

namespace {

// With c0 at 1 and the rest at zero a section passes its input on. That is also what an all-pass
// section keeps doing, as design leaves its coefficients alone.
void freshSection(BIQUAD_PARAM3& b) {
  std::memset(&b, 0, sizeof(b));
  b.c0 = 1.0;
}

}  // namespace

// The frequency of this block is a fraction of the sample rate, while the sections of the cascade
// hold theirs in Hz. calcBiquad therefore uses it directly and makeCoefs divides by the rate
// first.
CRtf3Biquad::CRtf3Biquad() {
  freshSection(block);
  block.sampleRate = 1.0;
  block.frequency = 0.25;
  block.Q = 0.707;
  block.peakGain = 0.709;
}

CRtf3Biquad::CRtf3Biquad(int type, double frequency, double rate, double Q, double peakGain) : CRtf3Biquad() {
  setBiquad(type, frequency, rate, Q, peakGain);
}

CRtf3Biquad& CRtf3Biquad::operator=(const CRtf3Biquad& other) {
  if (this == &other) return *this;
  // The false keeps the target's own filteredChannel, unlike in the other two variants.
  copyCascade(other, false);
  block = other.block;
  return *this;
}

int CRtf3Biquad::setCheckCoefs(CFilterDcLtSetAcqqv& s) {
  return buildCascade(s, [&](int type, double f, double q) {
    BIQUAD_PARAM3* b = new (std::nothrow) BIQUAD_PARAM3;
    if (!b) return false;
    freshSection(*b);
    b->enabled = 1;
    b->type = type;
    b->sampleRate = s.sampleRateHz;
    b->frequency = f;
    b->Q = q;
    b->peakGain = s.biquadGain;
    sections.Add(b);
    return true;
  });
}

// Takes Hz and stores the fraction: 250 at a rate of 1000 becomes 0.25. setFc expects the fraction
// itself.
void CRtf3Biquad::setBiquad(int type, double frequency, double rate, double Q, double peakGain) {
  block.type = type;
  block.frequency = frequency / rate;
  block.Q = Q;
  block.peakGain = peakGain;
  calcBiquad();
}

void CRtf3Biquad::setType(int type) {
  block.type = type;
  calcBiquad();
}
void CRtf3Biquad::setQ(double Q) {
  block.Q = Q;
  calcBiquad();
}
void CRtf3Biquad::setFc(double fraction) {
  block.frequency = fraction;
  calcBiquad();
}
void CRtf3Biquad::setPeakGain(double gain) {
  block.peakGain = gain;
  calcBiquad();
}

// Runs on the object's own block, so it neither uses nor disturbs the sections of the cascade.
double CRtf3Biquad::process(double x) { return processx(x, &block); }

// Transposed form with two state values. z1 must be updated before z2, because it needs the z2 of
// the previous sample.
double CRtf3Biquad::processx(double x, BIQUAD_PARAM3* b) {
  const double y = b->c0 * x + b->z1;
  b->z1 = b->c1 * x + b->z2 - b->d1 * y;
  b->z2 = b->c2 * x - b->d2 * y;
  return std::isnan(y) ? 0.0 : y;
}

// Leaves z1 and z2 alone, so new coefficients take over in mid-signal without a restart.
void CRtf3Biquad::makeCoefs(BIQUAD_PARAM3* b) {
  design(b->type, b->frequency / b->sampleRate, b->Q, b->peakGain, b->c0, b->c1, b->c2, b->d1, b->d2);
}

void CRtf3Biquad::calcBiquad() {
  design(block.type, block.frequency, block.Q, block.peakGain, block.c0, block.c1, block.c2, block.d1, block.d2);
}

// One set of coefficients serves all channels, and each channel has its own pair of state values,
// zeroed by the trailing parentheses. If either array cannot be had, both are released and the
// count becomes 0, so process then returns 0 for every channel.
CRtf3BiquadMutiChnl::CRtf3BiquadMutiChnl(int count, int t, double fraction, double q, double gain)
    : channels(count > 0 ? count : 0), type(t), frequency(fraction), Q(q), peakGain(gain) {
  if (channels > 0) {
    z1 = new (std::nothrow) double[channels]();
    z2 = new (std::nothrow) double[channels]();
    if (!z1 || !z2) {
      delete[] z1;
      delete[] z2;
      z1 = z2 = nullptr;
      channels = 0;
    }
  }
  calcBiquad();
}

CRtf3BiquadMutiChnl::~CRtf3BiquadMutiChnl() {
  delete[] z1;
  delete[] z2;
}

double CRtf3BiquadMutiChnl::process(double x, int channel) {
  if (channel < 0 || channel >= channels || !z1 || !z2) return 0.0;
  const double y = c0 * x + z1[channel];
  z1[channel] = c1 * x + z2[channel] - d1 * y;
  z2[channel] = c2 * x - d2 * y;
  return std::isnan(y) ? 0.0 : y;
}

void CRtf3BiquadMutiChnl::setType(int t) {
  type = t;
  calcBiquad();
}
void CRtf3BiquadMutiChnl::setQ(double q) {
  Q = q;
  calcBiquad();
}
void CRtf3BiquadMutiChnl::setFc(double fraction) {
  frequency = fraction;
  calcBiquad();
}
void CRtf3BiquadMutiChnl::setPeakGain(double gain) {
  peakGain = gain;
  calcBiquad();
}
// The frequency is already a fraction here, unlike in CRtf3Biquad::setBiquad, and the channels
// keep their state.
void CRtf3BiquadMutiChnl::setBiquad(int t, double fraction, double q, double gain) {
  type = t;
  frequency = fraction;
  Q = q;
  peakGain = gain;
  calcBiquad();
}

void CRtf3BiquadMutiChnl::calcBiquad() { CRtf3Biquad::design(type, frequency, Q, peakGain, c0, c1, c2, d1, d2); }

namespace {

// How each kind of section is deleted, copied, designed and run.
template <class Section>
struct SectionKind;

// Sections that are plain records: deleted and copied as they are.
template <class Section>
struct PlainSection {
  static void destroy(Section* b) { delete b; }
  static Section* clone(const Section* b) { return new (std::nothrow) Section(*b); }
};

// The primary template has no definition, so a cascade over a section without a specialisation
// does not compile.
template <>
struct SectionKind<BIQUAD_PARAM1> {
  static void destroy(BIQUAD_PARAM1* b) { CRtf1Biquad::biquad_destroy(b); }
  static BIQUAD_PARAM1* clone(const BIQUAD_PARAM1* b) { return CRtf1Biquad::biquad_clone(b); }
  static void design(BIQUAD_PARAM1* b) { CRtf1Biquad::biquad_calculate(b); }
  static double run(BIQUAD_PARAM1* b, double x) { return CRtf1Biquad::biquad_process(b, x); }
};

template <>
struct SectionKind<BIQUAD_PARAM2> : PlainSection<BIQUAD_PARAM2> {
  static void design(BIQUAD_PARAM2* b) { CRtf2Biquad::calcBiquad(b); }
  // Puts the section first, as filterBlock calls it; filterB takes the sample first.
  static double run(BIQUAD_PARAM2* b, double x) { return CRtf2Biquad::filterB(x, b); }
};

template <>
struct SectionKind<BIQUAD_PARAM3> : PlainSection<BIQUAD_PARAM3> {
  static void design(BIQUAD_PARAM3* b) { CRtf3Biquad::makeCoefs(b); }
  static double run(BIQUAD_PARAM3* b, double x) { return CRtf3Biquad::processx(x, b); }
};

}  // namespace

template <class Section>
CRtfCascade<Section>::~CRtfCascade() {
  cleanCoefs();
}

template <class Section>
int CRtfCascade<Section>::cleanCoefs() {
  return clearSections<Section>(*this, SectionKind<Section>::destroy);
}

template <class Section>
int CRtfCascade<Section>::makeAllBiquadCoeffs(int onlyEnabled) {
  return designSections<Section>(*this, onlyEnabled, SectionKind<Section>::design);
}

// The two unnamed arguments have no effect on the filtering.
template <class Section>
int CRtfCascade<Section>::filtDataAcq(double* values, INT64 count, INT64 start, INT64 end, int, int, int channel) {
  return filterBlock<Section>(*this, values, count, start, end, channel, SectionKind<Section>::run);
}

template <class Section>
int CRtfCascade<Section>::getEnableFilters() {
  return enabledSections<Section>(*this);
}

template <class Section>
void CRtfCascade<Section>::copyCascade(const CRtfCascade& other, bool withChannel) {
  // Must precede copyBase: cleanCoefs sets lastSectionIndex to -1 and would wipe the copied value.
  cleanCoefs();
  copyBase(other, withChannel);
  copySections<Section>(other.sections, sections, SectionKind<Section>::clone);
}

// The member definitions live in this source file, so other sources can link only against the
// kinds instantiated here. A new kind needs a SectionKind and a line of its own.
template class CRtfCascade<BIQUAD_PARAM1>;
template class CRtfCascade<BIQUAD_PARAM2>;
template class CRtfCascade<BIQUAD_PARAM3>;
