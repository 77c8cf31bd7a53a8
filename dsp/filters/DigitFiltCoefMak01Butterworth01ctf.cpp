// Zero-phase Butterworth filtering with buffers of its own.
#include "dsp/filters/DigitFiltCoefMak01Butterworth01ctf.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Runs the zero-phase slots with work memory that belongs to the object. cascadeBuffer alternates
// with the caller's data in ctfFilterStd, outputBuffer alternates with out in ctfFilterIOF, and
// passBuffer is the scratch space of a single stage. size() fits them to the record length, and
// both entry points send their stages through the same check, design and pass sequence. Calls on
// one object share these buffers and therefore must not overlap.
const char kDesignError[] = "Do filter getButterworthIirFilterCoef error!";
const char kPassError[] = "Do filter zeroPhaseShiftIIRDigitFilter error!";
const char kMemoryError[] = "Is there enough memory for filter!";

// Pointer and length are cleared together, because size() trusts the pair. A second release is
// harmless, as delete[] accepts a null pointer.
void release(double*& buffer, INT64& length) {
  delete[] buffer;
  buffer = nullptr;
  length = 0;
}

}  // namespace

CDigitFiltCoefMak01Butterworth01ctf::CDigitFiltCoefMak01Butterworth01ctf()
    : cascadeBuffer(nullptr),
      cascadeBufferLength(0),
      passBuffer(nullptr),
      passBufferLength(0),
      outputBuffer(nullptr),
      outputBufferLength(0) {
  resetFilterSettings();
}

// The buffers must not be copied member by member: two objects would then own the same memory and
// both would delete it.
CDigitFiltCoefMak01Butterworth01ctf::CDigitFiltCoefMak01Butterworth01ctf(
    const CDigitFiltCoefMak01Butterworth01ctf& other)
    : CDigitFiltCoefMak01Butterworth(other),
      cascadeBuffer(nullptr),
      cascadeBufferLength(0),
      passBuffer(nullptr),
      passBufferLength(0),
      outputBuffer(nullptr),
      outputBufferLength(0) {}

CDigitFiltCoefMak01Butterworth01ctf::~CDigitFiltCoefMak01Butterworth01ctf() {
  cleanTmpAry();
  cleanTmpTS();
  cleanTmpIO();
}

CDigitFiltCoefMak01Butterworth01ctf& CDigitFiltCoefMak01Butterworth01ctf::operator=(
    const CDigitFiltCoefMak01Butterworth01ctf& other) {
  // Without this test a self-assignment would throw away the object's own buffers.
  if (this == &other) return *this;
  copyRange(other);
  std::copy(std::begin(other.filterSlots), std::end(other.filterSlots), filterSlots);
  // Each buffer is released; where the source had one, an empty one takes its place.
  const std::pair<double**, INT64*> targets[] = {{&cascadeBuffer, &cascadeBufferLength},
                                                 {&passBuffer, &passBufferLength}};
  const bool sourceHas[] = {other.cascadeBuffer && other.cascadeBufferLength > 0,
                            other.passBuffer && other.passBufferLength > 0};
  for (int k = 0; k < 2; ++k) {
    // The length stays 0 even when an empty array is put in place, so the next size() call for a
    // positive n replaces it.
    release(*targets[k].first, *targets[k].second);
    if (!sourceHas[k]) continue;
    *targets[k].first = new (std::nothrow) double[0];
    // Stopping at the first buffer leaves the second one as it was, still matching its stored
    // length.
    if (!*targets[k].first) {
      AfxMessageBox(kMemoryError, MB_OK);
      break;
    }
  }
  return *this;
}

bool CDigitFiltCoefMak01Butterworth01ctf::size(double*& buffer, INT64& length, INT64 n) {
  // An exact match is reused, so a chain of stages over one record allocates once. Otherwise the
  // old samples are lost, since the buffer is released before the new one is requested.
  if (buffer && length == n) return true;
  release(buffer, length);
  if (n <= 0) return false;
  buffer = new (std::nothrow) double[static_cast<size_t>(n)];
  if (!buffer) return false;
  // Set only after the allocation succeeded; a failure leaves a null pointer with length 0.
  length = n;
  return true;
}

int CDigitFiltCoefMak01Butterworth01ctf::cleanTmpAry() {
  release(cascadeBuffer, cascadeBufferLength);
  return 1;
}

int CDigitFiltCoefMak01Butterworth01ctf::cleanTmpTS() {
  release(passBuffer, passBufferLength);
  return 1;
}

int CDigitFiltCoefMak01Butterworth01ctf::cleanTmpIO() {
  release(outputBuffer, outputBufferLength);
  return 1;
}

int CDigitFiltCoefMak01Butterworth01ctf::resetFilterSettings() {
  for (filter_iirspec& s : filterSlots) {
    s.enabled = 0;
    s.spareFlag = 1;
    // With kind -1 the design refuses the slot, and order 0 gives it an empty cascade.
    s.kind = -1;
    s.freqHigh = s.freqLow = s.spareValue = s.sampleRate = 0;
    s.order = 0;
    s.coefCount = 0;
    std::fill(s.numerator, s.numerator + 20, 1.0);
    std::fill(s.denominator, s.denominator + 20, 1.0);
  }
  return 1;
}

int CDigitFiltCoefMak01Butterworth01ctf::defaultCtfButterworthFilter() {
  // The sample rate is not set here, and the design rejects a rate that is not positive, so the
  // slots need one before they are filtered. Clearing coefCount makes the first run design them
  // from the new edges.
  auto set = [&](int i, int kind, double low, double high, int order) {
    filter_iirspec& s = filterSlots[i];
    s.kind = kind;
    s.enabled = 1;
    s.freqLow = low;
    s.freqHigh = high;
    s.order = order;
    s.coefCount = 0;
  };
  set(0, 0, 0, 60, 4);
  set(1, 1, 1, 0, 4);
  set(2, 2, 0.01, 63, 4);
  set(3, 3, 57, 63, 4);
  // Harmonic 1 goes to slot 4 with 57 to 63 Hz and harmonic 60 to slot 63 with 3597 to 3603 Hz. At
  // a rate of 1000 Hz harmonic 8 (477 to 483 Hz) still fits, while harmonic 9 is refused and
  // disabled by the design.
  for (int h = 1; h <= 60; ++h) set(3 + h, 3, 60.0 * h - 3, 60.0 * h + 3, 2);
  return 1;
}

int CDigitFiltCoefMak01Butterworth01ctf::setCtfButterworthIirFilterCoef(filter_iirspec* record) {
  if (!record || record->kind < 0 || record->kind > 3) return 0;
  // The kind doubles as the slot index. The whole record is taken, coefCount included, so a record
  // that is already designed is not designed again.
  filterSlots[record->kind] = *record;
  return 1;
}

int CDigitFiltCoefMak01Butterworth01ctf::ctfZeroPhaseShiftIIRDigitFilter(double* in, double* out, INT64 n,
                                                                         filter_iirspec* s) {
  if (n <= 0 || !s || !in || !out) return 0;
  if (!s->enabled || s->coefCount < 1 || n < s->coefCount) {
    if (in != out) std::copy(in, in + n, out);
    return 0;
  }
  if (!size(passBuffer, passBufferLength, n)) return 0;
  if (!iirpass::zeroPhase(in, out, passBuffer, n, s)) {
    if (in != out) std::copy(in, in + n, out);
    return 0;
  }
  return 1;
}

int CDigitFiltCoefMak01Butterworth01ctf::ctfCheckZeroshiftButterworthCoef(double* in, double* out, INT64 n,
                                                                          filter_iirspec* s) {
  if (s && s->coefCount == 0 && !ctfButterworthIirFilterCoef(s)) {
    AfxMessageBox(kDesignError, MB_OK);
    if (n > 0 && in && out && in != out) std::copy(in, in + n, out);
    return 0;
  }
  if (!ctfZeroPhaseShiftIIRDigitFilter(in, out, n, s)) {
    AfxMessageBox(kPassError, MB_OK);
    return 0;
  }
  return 1;
}

int CDigitFiltCoefMak01Butterworth01ctf::ctfFilterStd(double* data, INT64 n, unsigned count, filter_iirspec* slots) {
  if (!data || !slots || n <= 0) return 0;
  int enabled = 0;
  for (unsigned i = 0; i < count; ++i)
    if (slots[i].enabled) ++enabled;
  if (!enabled) return 0;
  // Allocated only once an enabled slot is known to exist; with none, data stays untouched.
  if (!size(cascadeBuffer, cascadeBufferLength, n)) return 0;
  double* in = data;
  double* out = cascadeBuffer;
  for (unsigned i = 0; i < count; ++i) {
    if (!slots[i].enabled) continue;
    ctfCheckZeroshiftButterworthCoef(in, out, n, &slots[i]);
    std::swap(in, out);
  }
  // After the last swap, in points to the newest result. Three stages go data, buffer, data,
  // buffer, so the samples must be copied back; two stages end in data already.
  if (in != data) std::copy(in, in + n, data);
  return 1;
}

int CDigitFiltCoefMak01Butterworth01ctf::ctfFilterIOF(double* in, double* out, INT64 n, filter_iirspec* slots,
                                                      unsigned count) {
  if (!in || !out || n <= 0) return 0;
  if (!size(outputBuffer, outputBufferLength, n)) return 0;
  if (count == 0 || !slots) {
    std::copy(in, in + n, out);
    return 0;
  }
  // Start in out for an odd count and in the output buffer for an even one, so that the last
  // stage writes into out.
  double* src = in;
  // With count 3 the targets are out, buffer, out; with count 2 they are buffer, out.
  double* dst = (count % 2) ? out : outputBuffer;
  for (unsigned i = 0; i < count; ++i) {
    // Disabled slots are not skipped: their stage copies the input on. The parity taken from count
    // therefore still holds, which it would not if slots were left out here.
    ctfCheckZeroshiftButterworthCoef(src, dst, n, &slots[i]);
    src = dst;
    dst = (dst == out) ? outputBuffer : out;
  }
  return 1;
}
