// Acquisition Butterworth filters: zero-phase runs, run-time block cascades, settings.
#include "dsp/filters/DigitFiltCoefMak01ButterworthAcq.h"

#include "afx/MessageBox.h"
#include "core/settings/FilterDcLtSetAcq.h"

#include <algorithm>
#include <cmath>

// Filters acquired data through the slot table, either as whole records or block by block while
// data arrives. Whole records go through bdiir, forward and backward, and keep nothing between
// calls. Blocks run forward only, and the section states in stageStates carry over from one call
// to the next until reset4RunTimeFilter asks for a restart. These filters do not design slots, so
// the coefficients must be made after the settings and before the first run. setCheckCoefs moves
// user settings into the table, and getFilterInfo prints the result.
CDigitFiltCoefMak01ButterworthAcq::CDigitFiltCoefMak01ButterworthAcq()
    : runOffset(0), restartPending(0), runData(nullptr), runValue(0), blockStart(0), blockEnd(0), runTag(0) {}

int CDigitFiltCoefMak01ButterworthAcq::initIIRFilters4Acq() {
  // Slot 0 is the high pass and slot 1 the low pass here, the reverse of
  // initCtfButterworthFilter4SmplRate. Rate and coefCount are left alone and must be set up before
  // filtering.
  filter_iirspec& hp = filterSlots[0];
  hp.kind = 1;
  hp.freqLow = 1;
  hp.freqHigh = 30;
  hp.order = 4;
  hp.enabled = 1;
  filter_iirspec& lp = filterSlots[1];
  lp.kind = 0;
  lp.freqHigh = 30;
  lp.order = 4;
  lp.enabled = 1;
  filter_iirspec& bs = filterSlots[2];
  bs.kind = 3;
  bs.freqLow = 57;
  bs.freqHigh = 63;
  bs.order = 4;
  bs.enabled = 1;
  enabledCount = 4;
  appliedCount = 0;
  return 4;
}

int CDigitFiltCoefMak01ButterworthAcq::getEnableFilters() {
  int n = 0;
  for (const filter_iirspec& s : filterSlots)
    if (s.enabled) ++n;
  return n;
}

int CDigitFiltCoefMak01ButterworthAcq::reset4RunTimeFilter() {
  // Only a request: the stage states are dropped when the next block begins.
  restartPending = 1;
  runOffset = 0;
  return 1;
}

double CDigitFiltCoefMak01ButterworthAcq::getSettlingTime(double a, double b, int kind) {
  if (a == 0) return 0;
  switch (kind) {
    case 0: return 1.0 / (2 * M_PI * a);
    // The band kinds need both edges. For 57 and 63 Hz the sum is 1 / 114 + 1 / 197.82, about
    // 0.0138 s.
    case 1: return 0.275 / a;
    case 2:
    case 3: return b == 0 ? 0 : 1.0 / (2 * a) + 1.0 / (3.14 * b);
    default: return 0;
  }
}

int CDigitFiltCoefMak01ButterworthAcq::bdiir(double* in, double* out, double* tmp, INT64 n, filter_iirspec* s) {
  if (n <= 0 || !s) return 0;
  if (!s->enabled) {
    if (in != out) std::copy(in, in + n, out);
    return 0;
  }
  // The filters of this branch never design a slot: one that is not designed yields zeros.
  if (s->coefCount < 1) {
    std::fill(out, out + n, 0.0);
    // Zeros count as a completed stage, whereas a copied input is reported as 0.
    return 1;
  }
  if (!iirpass::zeroPhase(in, out, tmp, n, s)) {
    if (in != out) std::copy(in, in + n, out);
    return 0;
  }
  return 1;
}

int CDigitFiltCoefMak01ButterworthAcq::fastFilterIn(double* data, double* work, double* tmp, INT64 n) {
  if (!getEnableFilters()) return 0;
  double* in = data;
  double* out = work;
  for (filter_iirspec& s : filterSlots) {
    if (!s.enabled) continue;
    // The result is ignored because bdiir fills out on its failure paths too when n is positive,
    // so the swap holds.
    bdiir(in, out, tmp, n, &s);
    std::swap(in, out);
  }
  // The pointers came in by value and cannot be exchanged for the caller, so an odd number of
  // stages needs this copy.
  if (in != data && n > 0) std::copy(in, in + n, data);
  return 1;
}

int CDigitFiltCoefMak01ButterworthAcq::fastFilterInOut(double* in, double* out, double* work, double* tmp, INT64 n) {
  // The count stays valid through the loop because bdiir does not change enabled. Three stages
  // write out, work, out; two write work, out.
  const int E = getEnableFilters();
  if (!E) {
    if (n > 0) std::copy(in, in + n, out);
    return 0;
  }
  // Start in out for an odd number of stages and in work for an even one, so that the last
  // stage writes into out.
  double* src = in;
  double* dst = (E % 2) ? out : work;
  for (filter_iirspec& s : filterSlots) {
    if (!s.enabled) continue;
    bdiir(src, dst, tmp, n, &s);
    src = dst;
    dst = (dst == out) ? work : out;
  }
  return 1;
}

// ---- run-time block filtering

namespace {

// The direct-form recursion over samples first .. last - 1 of in less offset: out[i] is the sum
// of b[k] (in[i - k] - offset) less that of a[k] out[i - k] for k > 0, with taps reaching back
// no further than sample 0.
void directForm(const double* in, double* out, INT64 first, INT64 last, const filter_iirspec& s, double offset) {
  const double* b = s.numerator;
  const double* a = s.denominator;
  for (INT64 i = first; i < last; ++i) {
    double acc = 0;
    // The bound k <= i treats everything before sample 0 as zero. Indices are absolute, so out
    // must still hold the earlier results when a block starts after 0, and it must not be the same
    // array as in, whose older samples are read again.
    for (INT64 k = 0; k < s.coefCount && k <= i; ++k) {
      acc += b[k] * (in[i - k] - offset);
      // Skipping k = 0 means a[0] plays no part, whether it is 1 after a design or 0 after a run.
      if (k) acc -= a[k] * out[i - k];
    }
    out[i] = acc;
  }
}

}  // namespace

int CDigitFiltCoefMak01ButterworthAcq02Prcs::diirInC(double* in, double* out, INT64 start, INT64 end,
                                                     filter_iirspec* s) {
  if (!s || !in || !out || end <= start || start < 0) return 0;
  if (restartPending) {
    s->denominator[0] = 0;
    // The first sample of the record becomes the zero level, so the recursion does not start with
    // a step of that height.
    runOffset = in[0];
    restartPending = 0;
  }
  directForm(in, out, start, end, *s, runOffset);
  return 1;
}

int CDigitFiltCoefMak01ButterworthAcq02Prcs::diirInOutC(const double* in, double* out, INT64 start, INT64 end,
                                                        filter_iirspec* s) {
  if (!s || !in || !out || end <= start || start < 0) return 0;
  if (restartPending) {
    s->denominator[0] = 0;
    runOffset = in[0];
  }
  // Here end is included: 0 to 99 filters 100 samples, while diirInC would filter 99.
  directForm(in, out, start, end + 1, *s, runOffset);
  return 1;
}

void CDigitFiltCoefMak01ButterworthAcq02Prcs::restartStages() {
  stageStates.assign(kSlots, StageState{});
}

void CDigitFiltCoefMak01ButterworthAcq02Prcs::runStage(const double* x, double* y, INT64 count,
                                                        const filter_iirspec& s, StageState& st, double offset) {
  // The filters of this branch never design a slot: one that is not designed yields zeros.
  if (s.coefCount < 1) {
    std::fill(y, y + count, 0.0);
    return;
  }
  // Unchanged settings keep the states, so the output continues smoothly across blocks. A change
  // in any of them rebuilds the sections and starts from zero states, since old memory does not
  // fit new coefficients.
  if (st.kind != s.kind || st.order != s.order || st.low != s.freqLow || st.high != s.freqHigh ||
      st.rate != s.sampleRate) {
    st.sections = iirpass::sections(s);
    // Two state values for each second-order section.
    st.states.assign(2 * st.sections.size(), 0.0);
    st.kind = s.kind;
    st.order = s.order;
    st.low = s.freqLow;
    st.high = s.freqHigh;
    st.rate = s.sampleRate;
  }
  // Settings that give no sections let the block through unchanged. They have been recorded above,
  // so the design is not tried again with the next block.
  if (st.sections.empty()) {
    if (y != x) std::copy(x, x + count, y);
    return;
  }
  // Written to y first and then filtered in place, which also works when x and y are the same
  // array.
  for (INT64 i = 0; i < count; ++i) y[i] = x[i] - offset;
  sos::run(st.sections, y, count, st.states.data());
}

void CDigitFiltCoefMak01ButterworthAcq02Prcs::beginBlock(INT64 value, INT64 start, INT64 end, int tag) {
  // A run in progress leaves here with its states intact. The size test catches the first block of
  // an object whose states have not been created yet, even without a restart request.
  if (!restartPending && stageStates.size() == static_cast<size_t>(kSlots)) return;
  if (restartPending) {
    runValue = value;
    blockStart = start;
    blockEnd = end;
    runTag = tag;
    restartPending = 0;
  }
  restartStages();
}

int CDigitFiltCoefMak01ButterworthAcq02Prcs::fastFilterInC(double* data, double* work, INT64 value, INT64 start,
                                                           INT64 end, int tag) {
  // Must come before beginBlock, which clears restartPending.
  if (restartPending) runData = data;
  beginBlock(value, start, end, tag);
  enabledCount = getEnableFilters();
  if (!enabledCount) return 0;
  if (!data || !work || start < 0 || end <= start) return 0;
  appliedCount = 0;
  const INT64 count = end - start;
  double* src = data;
  double* dst = work;
  for (int i = 0; i < kSlots; ++i) {
    if (!filterSlots[i].enabled) continue;
    // States are indexed by table slot and not by position among the enabled ones, so switching
    // one slot on or off does not hand its memory to another.
    runStage(src + start, dst + start, count, filterSlots[i], stageStates[i], runOffset);
    ++appliedCount;
    std::swap(src, dst);
  }
  // The stages filter start ... end - 1; only those samples are returned.
  if (src != data) std::copy(src + start, src + end, data + start);
  // The block bounds follow each filtered block here, whereas beginBlock sets them only on a
  // restart.
  blockStart = start;
  blockEnd = end;
  return 1;
}

int CDigitFiltCoefMak01ButterworthAcq02Prcs::fastFilterInOutC(const double* in, double* out, double* work,
                                                              INT64 value, INT64 start, INT64 end, int tag) {
  beginBlock(value, start, end, tag);
  enabledCount = getEnableFilters();
  if (!in || !out || start < 0 || end < start) return 0;
  if (!enabledCount) {
    // The range includes end, as in the filtered case, so out gets end - start + 1 samples.
    std::copy(in + start, in + end + 1, out + start);
    return 0;
  }
  if (!work) return 0;
  appliedCount = 0;
  // From 100 to 199 this is 100 samples; fastFilterInC leaves end out and would take 99. Blocks
  // that follow on must therefore start at end + 1, or the states would see a sample twice.
  const INT64 count = end - start + 1;
  const double* src = in;
  double* dst = out;
  for (int i = 0; i < kSlots; ++i) {
    if (!filterSlots[i].enabled) continue;
    runStage(src + start, dst + start, count, filterSlots[i], stageStates[i], runOffset);
    ++appliedCount;
    // After the first stage the samples move between out and work only, so the input stays
    // untouched.
    src = dst;
    dst = (dst == out) ? work : out;
  }
  // The first stage writes to out, so an even number of stages ends in work and is copied over.
  if (src != out) std::copy(src + start, src + end + 1, out + start);
  return 1;
}

// ---- settings and description

CDigitFiltCoefMak01ButterworthAcqqv& CDigitFiltCoefMak01ButterworthAcqqv::operator=(
    const CDigitFiltCoefMak01ButterworthAcqqv& other) {
  if (this == &other) return *this;
  CDigitFiltCoefMak::operator=(other);
  std::copy(std::begin(other.filterSlots), std::end(other.filterSlots), filterSlots);
  enabledCount = other.enabledCount;
  appliedCount = other.appliedCount;
  // The restart request, block bounds and run data pointer are not assigned and keep their values
  // in the target.
  runOffset = other.runOffset;
  return *this;
}

CStringA CDigitFiltCoefMak01ButterworthAcqqv::getFilterInfo(int) {
  CStringA text, line;
  line.Format("%I64d \n", dataPoints);
  text += line;
  for (double v : {sampleRate, freqMin, freqMax, widthMin, widthMax}) {
    line.Format("%f \n", v);
    text += line;
  }
  line.Format("%d \n", harmonicCount);
  text += line;
  for (const filter_iirspec& s : filterSlots) {
    if (!s.enabled) continue;
    for (int v : {s.kind, s.order, s.coefCount}) {
      line.Format("%d \n", v);
      text += line;
    }
    for (double v : {s.freqHigh, s.freqLow, s.spareValue, s.sampleRate}) {
      line.Format("%f \n", v);
      text += line;
    }
    text += "\n";
    // Limited to the 20 places of the numerator. For a slot that has been run, the first
    // denominator prints as 0, because zeroPhase clears it.
    for (int i = 0; i < std::min(s.coefCount, 20); ++i) {
      line.Format("%f  %f \n", s.numerator[i], s.denominator[i]);
      text += line;
    }
    text += "\n";
  }
  line.Format("%d \n", appliedCount);
  text += line;
  line.Format("%d \n", enabledCount);
  text += line;
  line.Format("%f \n", runOffset);
  text += line;
  return text;
}

int CDigitFiltCoefMak01ButterworthAcqqv::setCheckCoefs(CFilterDcLtSetAcqqv& st) {
  if (st.sampleRateHz <= 0 || st.acquiredSamples <= 0) {
    AfxMessageBox("Please setup the filter parameters first!", MB_OK);
    return 0;
  }
  const double fs = st.sampleRateHz;
  // Comes first because it sets up the range for this rate and marks the slots it fills as not
  // designed. A design has to follow before filtering, or those slots would yield zeros.
  initCtfButterworthFilter4SmplRate(fs);
  auto setSlot = [&](int i, int kind, int order, int on, double low, double high) {
    filter_iirspec& s = filterSlots[i];
    s.kind = kind;
    s.order = order;
    s.sampleRate = fs;
    s.enabled = on ? 1 : 0;
    s.freqLow = low;
    s.freqHigh = high;
  };
  int switchedOn = 0;

  if (st.lowPassOn) {
    correctFilterRange(st.lowPassHz);
    ++switchedOn;
  }
  // A filter that is switched off still gets defined edges, those of the full range.
  setSlot(0, 0, 4, st.lowPassOn, freqMin, st.lowPassOn ? st.lowPassHz : freqMax);
  if (st.highPassOn) {
    correctFilterRange(st.highPassHz);
    ++switchedOn;
  }
  setSlot(1, 1, 4, st.highPassOn, st.highPassOn ? st.highPassHz : freqMin, freqMax);
  for (int band = 0; band < 4; ++band) {
    const int on = st.notchOn[band];
    if (on) {
      correctFilterRange(st.notchLowHz[band]);
      correctFilterWidth(st.notchHighHz[band]);
      ++switchedOn;
    }
    // The four notch bands take slots 2 to 5, so harmonic h goes to slot 5 + h, which is 6 to 65.
    // This differs from the default table, where harmonics start at slot 4.
    setSlot(2 + band, 3, 4, on, on ? st.notchLowHz[band] : freqMin, on ? st.notchHighHz[band] : freqMax);
  }

  if (!st.powerNoiseOn) {
    for (int h = 1; h <= 60; ++h) setSlot(5 + h, 3, 2, 0, freqMin, freqMax);
  } else {
    // Choice 0 means 60 Hz and 1 means 50 Hz; other values use the frequency from the settings.
    const double F = st.powerLineChoice == 0 ? 60.0 : st.powerLineChoice == 1 ? 50.0 : st.powerLineHz;
    const double perLine = (fs / F) / 2;
    if (st.powerHarmonics >= perLine) {
      const int before = st.powerHarmonics;
      // Taking off 0.01 also drops a harmonic that sits exactly on half the rate. With fs = 1200
      // and F = 60, perLine is 10 and 10 harmonics become 9; with fs = 1000 it is 8.33 and they
      // become 8.
      st.powerHarmonics = static_cast<int>(std::floor(perLine - 0.01));
      CString msg;
      msg.Format("Power-line noise harmonic is out of the filtering range (%d->%d)!?", before, st.powerHarmonics);
      AfxMessageBox(msg, MB_OK);
    }
    correctFilterRange(st.powerLineHz);
    correctFilterRange(st.powerLineWidthHz);
    correctPNHarmonics(st.powerHarmonics);
    const double W = st.powerLineWidthHz;
    for (int h = 1; h <= 60; ++h) {
      // The stop band is W wide around h * F, with both edges held inside the range: F = 50 and W
      // = 6 give 97 to 103 Hz for h = 2.
      if (h <= st.powerHarmonics)
        setSlot(5 + h, 3, 2, 1, std::min(freqMax, std::max(freqMin, h * F - W / 2)),
                std::min(freqMax, std::max(freqMin, h * F + W / 2)));
      else
        setSlot(5 + h, 3, 2, 0, freqMin, freqMax);
    }
    switchedOn += st.powerHarmonics;
  }
  // The check clamps edges and can disable narrow bands. The value returned is the number of
  // filters asked for, not the number left, and is 0 only if none was asked for or none passed.
  return checkCorrectAllFilterSettings4SmplRate() > 0 ? switchedOn : 0;
}
