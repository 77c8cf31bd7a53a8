// Gabor computing strategies by direct correlation with the kernels.
#include "dsp/transforms/GaborTransform06Cmp.h"

#include "afx/MessageBox.h"
#include "dsp/transforms/CoefficientValue.h"

#include <algorithm>
#include <cmath>

namespace {

// Correlates a record with complex kernels at a series of centres and stores real parts, imaginary
// parts and one derived value per band. The real-time routine gives each position its own row. The
// accumulating one deals positions cyclically onto the rows and the sequence one packs consecutive
// positions into a row; both then divide by the number of positions a row received. All of them
// rely on kernelReady before coefficient reads the kernels. The kinds below are template arguments
// that select the derived value, and checkInitGbCmpMode binds the matching routines, so it must
// run again after m_outputKind changes.
enum Kind { kPower = 0, kPhase = 1, kPsPhase = 2, kPsReal = 3, kPsImag = 4 };

void zeroRows(double** m, INT64 from, INT64 to, INT64 cols) {
  // The start is clamped because realtime can pass a negative position count when m_timeDataSize
  // is shorter than the kernel needs.
  for (INT64 r = std::max<INT64>(from, 0); r < to; ++r) std::fill(m[r], m[r] + cols, 0.0);
}

void divideRows(double** m, INT64 from, INT64 to, INT64 cols, double by) {
  for (INT64 r = from; r < to; ++r)
    for (INT64 j = 0; j < cols; ++j) m[r][j] /= by;
}

// The phase of the averaged coefficient, which averaging the angles themselves would not give
// (angles near +pi and -pi average towards 0).
void phaseOfMeans(double** a, double** b, double** c, INT64 rows, INT64 cols) {
  // Dividing both parts by the same positive count leaves the angle unchanged, so sums and means
  // give the same phase here.
  for (INT64 r = 0; r < rows; ++r)
    for (INT64 j = 0; j < cols; ++j) c[r][j] = std::atan2(b[r][j], a[r][j]);
}

}  // namespace

// Binding the power routine at construction keeps the member pointer callable before
// checkInitGbCmpMode has run.
CGaborTransform06Cmp00RealTime::CGaborTransform06Cmp00RealTime()
    : m_fnRealtime(&CGaborTransform06Cmp00RealTime::gbRealtimeRIP_power) {}

int CGaborTransform06Cmp00RealTime::gbRealtimeRIP(double* data, INT64 dataSize, double** slotA, double** slotB,
                                                  double** slotC, INT64 timePts, INT64 freqPts, INT64& rowsDone,
                                                  INT64& colsDone) {
  // The call goes through the bound pointer, so the output kind is chosen once at binding and not
  // tested for each coefficient.
  return (this->*m_fnRealtime)(data, dataSize, slotA, slotB, slotC, timePts, freqPts, rowsDone, colsDone);
}

// Only half of each kernel is stored: index 0 is the centre and k the distance from it. The real
// part is even and the imaginary part odd, which is why the left side adds R[k] but subtracts
// I[k]. With h = m_border the samples c - h + 1 to c + h - 1 are read without a bounds check, so
// callers must keep the centre that far from both ends. For h = 3 and c = 3 these are samples 1 to
// 5.
void CGaborTransform06Cmp00RealTime::coefficient(const double* x, INT64 c, INT64 j, double& re, double& im) const {
  const double* R = m_knlReal[j];
  const double* I = m_knlImag[j];
  const INT64 h = m_border;
  re = x[c] * R[0];
  im = x[c] * I[0];
  for (INT64 k = 1; k < h; ++k) {
    re += x[c + k] * R[k];
    im += x[c + k] * I[k];
  }
  for (INT64 k = 1; k < h; ++k) {
    re += x[c - k] * R[k];
    im -= x[c - k] * I[k];
  }
}

// Only a band mismatch shows a message; kernels that are absent or sized for another band count or
// border give a plain false. The buffer dimensions are compared because coefficient indexes
// m_knlReal and m_knlImag by the current bands and border.
bool CGaborTransform06Cmp00RealTime::kernelReady(INT64 freqPts) const {
  if (freqPts != m_freqBands) {
    AfxMessageBox("Gabor function : the kernel frequency does not match with computing spectral frequency?! \n");
    return false;
  }
  return m_border >= 1 && m_knlReal && m_knlImag && m_knlBufRows == m_freqBands && m_knlBufCols == m_border;
}

double CGaborTransform06Cmp00RealTime::kindValue(int kind, double re, double im) {
  // hypot forms the magnitude without overflowing in the intermediate squares.
  return coefficient_value::of(kind, re, im, std::hypot(re, im));
}

template <int Kind>
int CGaborTransform06Cmp00RealTime::realtime(double* data, INT64 dataSize, double** a, double** b, double** c,
                                             INT64 timePts, INT64 freqPts, INT64& rowsDone, INT64& colsDone) {
  if (!kernelReady(freqPts) || !data || !a || !b || !c) return 0;
  const INT64 h = m_border;
  // This length keeps h samples on each side of the first centre, one more per side than
  // coefficient reads.
  if (dataSize < 2 * h + 1) return 0;
  // Positions are counted from the stored data size, but never beyond the samples given.
  const INT64 n = std::min(m_timeDataSize, dataSize);
  // The count is 0 for a step below 1, which also avoids a division by zero. It may be negative
  // when m_timeDataSize is below 2h + 1, hence the clamps on the stored rows and on rowsDone.
  const INT64 p = m_tau < 1 ? 0 : (n - 2 * h - 1) / m_tau + 1;
  m_spctmTimePtsMax = p;
  // Positions beyond timePts are counted but not computed, so rowsDone can be larger than the
  // number of rows written.
  const INT64 stored = std::max<INT64>(0, std::min(p, timePts));
  // Direct correlation, one position after the other: no work memory, no transform.
  for (INT64 t = 0; t < stored; ++t)
    for (INT64 f = 0; f < freqPts; ++f) {
      double re = 0, im = 0;
      coefficient(data, h + t, f, re, im);
      a[t][f] = re;
      b[t][f] = im;
      c[t][f] = kindValue(Kind, re, im);
    }
  if (p < timePts)
    for (double** m : {a, b, c}) zeroRows(m, p, timePts, freqPts);
  rowsDone = p > 0 ? p : 0;
  colsDone = freqPts;
  // This runs after the unused rows have been cleared, so it is handed complete slots with nothing
  // left from an earlier run.
  if (m_removeOutlier) removeSpctmOutlier(a, b, c, timePts, freqPts);
  return 1;
}

// One named routine per strategy and output kind, each the strategy's template for that kind.
#define SORAVEX_GABOR_ROUTINE(Layer, name, impl)                                                            \
  int Layer::name(double* d, INT64 n, double** a, double** b, double** c, INT64 t, INT64 f, INT64& r, INT64& k) { \
    return impl;                                                                                                   \
  }

// Naming each instantiation gives checkInitGbCmpMode ordinary member functions to point at, while
// the templates themselves stay private to their class.
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp00RealTime, gbRealtimeRIP_power, realtime<kPower>(d, n, a, b, c, t, f, r, k))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp00RealTime, gbRealtimeRIP_phase, realtime<kPhase>(d, n, a, b, c, t, f, r, k))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp00RealTime, gbRealtimeRIP_psPhase, realtime<kPsPhase>(d, n, a, b, c, t, f, r, k))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp00RealTime, gbRealtimeRIP_psReal, realtime<kPsReal>(d, n, a, b, c, t, f, r, k))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp00RealTime, gbRealtimeRIP_psImag, realtime<kPsImag>(d, n, a, b, c, t, f, r, k))

CGaborTransform06Cmp01Acum::CGaborTransform06Cmp01Acum() : m_fnAccum(&CGaborTransform06Cmp01Acum::gbAcumRIP_power) {}

int CGaborTransform06Cmp01Acum::gbAcumRIP(double* data, INT64 dataSize, double** slotA, double** slotB,
                                          double** slotC, INT64 timePts, INT64 freqPts, INT64& rowsDone,
                                          INT64& colsDone) {
  return (this->*m_fnAccum)(data, dataSize, slotA, slotB, slotC, timePts, freqPts, rowsDone, colsDone);
}

// The length test asks for 2h - 1 samples, the span coefficient reads, whereas the position loops
// need centre + h inside the record, that is 2h + 1 samples. A record of 2h - 1 or 2h samples
// therefore passes but yields no position; the callers then clear their rows and still return 1.
bool CGaborTransform06Cmp01Acum::beginAveraging(const double* data, INT64 dataSize, double** a, double** b,
                                                double** c, INT64 timePts, INT64 freqPts) {
  if (!kernelReady(freqPts) || !data || !a || !b || !c) return false;
  m_knlSpan = 2 * m_border - 1;
  if (dataSize < m_knlSpan || m_tau < 1 || timePts < 1) return false;
  // This count is provisional: accumulate and sequence replace it with the number of positions
  // their loops really took.
  m_spctmTimePtsMax = positions(dataSize);
  return true;
}

template <int Kind>
void CGaborTransform06Cmp01Acum::takePosition(const double* data, INT64 centre, INT64 freqPts, double* a, double* b,
                                              double* c, bool first) const {
  for (INT64 j = 0; j < freqPts; ++j) {
    double re, im;
    coefficient(data, centre, j, re, im);
    // An angle cannot be summed meaningfully, so the phase kind stores 0 here and phaseOfMeans
    // fills the slot once the row is complete.
    const double v = Kind == kPhase ? 0.0 : kindValue(Kind, re, im);
    // Assigning on a row's first position replaces whatever an earlier run left there, so the
    // slots need no clearing beforehand.
    if (first) {
      a[j] = re;
      b[j] = im;
      c[j] = v;
    } else {
      a[j] += re;
      b[j] += im;
      c[j] += v;
    }
  }
}

// Position s goes to row s % timePts, and w counts how often the rows have wrapped. With dataSize
// = 20, h = 3, m_tau = 2 and timePts = 3 the centres are 3, 5, up to 15, which makes 7 positions
// on rows 0, 1, 2, 0, 1, 2, 0. So w ends at 2 and after is (7 - 1) % 3 + 1 = 1: row 0 holds three
// positions and is divided by 3, rows 1 and 2 hold two and are divided by 2.
template <int Kind>
int CGaborTransform06Cmp01Acum::accumulate(double* data, INT64 dataSize, double** a, double** b, double** c,
                                           INT64 timePts, INT64 freqPts) {
  if (!beginAveraging(data, dataSize, a, b, c, timePts, freqPts)) return 0;
  const INT64 h = m_border;
  INT64 s = 0, w = 0;
  for (;; ++s) {
    const INT64 centre = h + m_tau * s;
    // Stopping at centre + h keeps the highest sample read, centre + h - 1, inside the record.
    if (m_tau * s >= dataSize || centre + h >= dataSize) break;
    const INT64 r = s % timePts;
    if (s > 0 && r == 0) ++w;
    takePosition<Kind>(data, centre, freqPts, a[r], b[r], c[r], w == 0);
  }
  const INT64 count = s;
  m_spctmTimePtsMax = count;
  // The stored value is the number of wraps, so it is 0 when the positions fit into a single pass
  // over the rows.
  m_acumCount = w;
  const INT64 after = w == 0 ? count : (count - 1) % timePts + 1;  // the row after the last position
  for (double** m : {a, b, c}) {
    if (w >= 2) {
      divideRows(m, 0, after, freqPts, static_cast<double>(w + 1));
      // Rows from after onwards missed the last pass and hold one position fewer than those before
      // it. With w == 1 that is a single position, which is already its own mean, so the next
      // branch leaves them alone.
      divideRows(m, after, timePts, freqPts, static_cast<double>(w));
    } else if (w == 1) {
      divideRows(m, 0, after, freqPts, 2.0);
    } else {
      // Without a wrap these rows received no position, and clearing them removes values of an
      // earlier run. With no position at all after is 0 and the whole slot is cleared.
      zeroRows(m, after, timePts, freqPts);
    }
  }
  // The row limit follows the rows that hold data: only those before after in a single pass, all
  // of them once the positions have wrapped.
  if (Kind == kPhase) phaseOfMeans(a, b, c, w == 0 ? after : timePts, freqPts);
  if (m_removeOutlier) removeSpctmOutlier(a, b, c, timePts, freqPts);
  return 1;
}

// The outer parentheses keep the preprocessor from splitting the comma expression into further
// macro arguments. Discarding r and k means that rowsDone and colsDone keep the values the caller
// gave them.
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp01Acum, gbAcumRIP_power, ((void)r, (void)k, accumulate<kPower>(d, n, a, b, c, t, f)))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp01Acum, gbAcumRIP_phase, ((void)r, (void)k, accumulate<kPhase>(d, n, a, b, c, t, f)))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp01Acum, gbAcumRIP_psPhase, ((void)r, (void)k, accumulate<kPsPhase>(d, n, a, b, c, t, f)))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp01Acum, gbAcumRIP_psReal, ((void)r, (void)k, accumulate<kPsReal>(d, n, a, b, c, t, f)))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp01Acum, gbAcumRIP_psImag, ((void)r, (void)k, accumulate<kPsImag>(d, n, a, b, c, t, f)))

CGaborTransform06Cmp02Sequence::CGaborTransform06Cmp02Sequence()
    : m_fnSequence(&CGaborTransform06Cmp02Sequence::gbSequenRIP_power) {}

int CGaborTransform06Cmp02Sequence::gbSequenRIP(double* data, INT64 dataSize, double** slotA, double** slotB,
                                                double** slotC, INT64 timePts, INT64 freqPts, INT64& rowsDone,
                                                INT64& colsDone) {
  return (this->*m_fnSequence)(data, dataSize, slotA, slotB, slotC, timePts, freqPts, rowsDone, colsDone);
}

// Rows are filled one after the other, so all rows before last hold exactly bin positions and only
// last can hold fewer. With dataSize = 20, timePts = 4, h = 3 and m_tau = 2, bin is 5 and there
// are 7 positions: row 0 is divided by 5, row 1 by inLast = 2, and rows 2 and 3 are cleared.
template <int Kind>
int CGaborTransform06Cmp02Sequence::sequence(double* data, INT64 dataSize, double** a, double** b, double** c,
                                             INT64 timePts, INT64 freqPts) {
  if (!beginAveraging(data, dataSize, a, b, c, timePts, freqPts)) return 0;
  const INT64 h = m_border;
  // The bin is sized from samples, not positions. Since m_tau is at least 1 there are never more
  // positions than samples, so the rows suffice, and a larger step leaves more of them empty.
  const INT64 bin = std::max<INT64>(1, (dataSize + timePts - 1) / timePts);
  m_seqBinSize = bin;
  INT64 s = 0, last = 0, inLast = 0;
  for (;; ++s) {
    const INT64 centre = h + m_tau * s;
    const INT64 row = s / bin;
    if (m_tau * s >= dataSize || centre + h >= dataSize || row >= timePts) break;
    const bool first = s % bin == 0;
    takePosition<Kind>(data, centre, freqPts, a[row], b[row], c[row], first);
    last = row;
    inLast = s % bin + 1;
  }
  m_spctmTimePtsMax = s;
  for (double** m : {a, b, c}) {
    // With s == 0 the initial last = 0 would wrongly mark row 0 as filled and keep its old
    // contents.
    if (s == 0) {  // no position: nothing of an earlier run may stay
      zeroRows(m, 0, timePts, freqPts);
      continue;
    }
    if (bin >= 2) divideRows(m, 0, last, freqPts, static_cast<double>(bin));
    if (inLast >= 2) divideRows(m, last, last + 1, freqPts, static_cast<double>(inLast));
    zeroRows(m, last + 1, timePts, freqPts);
  }
  if (Kind == kPhase && s > 0) phaseOfMeans(a, b, c, last + 1, freqPts);
  if (m_removeOutlier) removeSpctmOutlier(a, b, c, timePts, freqPts);
  return 1;
}

SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp02Sequence, gbSequenRIP_power, ((void)r, (void)k, sequence<kPower>(d, n, a, b, c, t, f)))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp02Sequence, gbSequenRIP_phase, ((void)r, (void)k, sequence<kPhase>(d, n, a, b, c, t, f)))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp02Sequence, gbSequenRIP_psPhase, ((void)r, (void)k, sequence<kPsPhase>(d, n, a, b, c, t, f)))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp02Sequence, gbSequenRIP_psReal, ((void)r, (void)k, sequence<kPsReal>(d, n, a, b, c, t, f)))
SORAVEX_GABOR_ROUTINE(CGaborTransform06Cmp02Sequence, gbSequenRIP_psImag, ((void)r, (void)k, sequence<kPsImag>(d, n, a, b, c, t, f)))

#undef SORAVEX_GABOR_ROUTINE

INT64 CGaborTransform06Cmp03CxC01Acum::gbRtCxcAcm(double* data, INT64 dataSize, double** slotA, double** slotB,
                                                  INT64 timePts, INT64 freqPts, INT64& /*ref1*/, INT64& /*ref2*/,
                                                  INT64& posCount) {
  if (!kernelReady(freqPts) || !data || !slotA || !slotB) return 0;
  const INT64 h = m_border;
  if (dataSize < 2 * h + 1) return 0;
  const INT64 p = m_tau < 1 ? 0 : (dataSize - 2 * h - 1) / m_tau + 1;
  m_spctmTimePtsMax = p;
  if (p < 1) return 0;
  const INT64 stored = std::min(p, timePts);
  for (INT64 t = 0; t < stored; ++t) {
    for (INT64 j = 0; j < freqPts; ++j) coefficient(data, h + t, j, slotA[t][j], slotB[t][j]);
  }
  if (p < timePts)
    for (double** m : {slotA, slotB}) zeroRows(m, p, timePts, freqPts);
  if (m_removeOutlier) removeSpctmOutlier(slotA, slotB, nullptr, timePts, freqPts);
  posCount += p;
  return p;
}

// Both entry points store the same row per position; any folding or binning of the result is left
// to the caller.
INT64 CGaborTransform06Cmp03CxC01Acum::gbRtCxcSqn(double* data, INT64 dataSize, double** slotA, double** slotB,
                                                  INT64 timePts, INT64 freqPts, INT64& ref1, INT64& ref2,
                                                  INT64& posCount) {
  return gbRtCxcAcm(data, dataSize, slotA, slotB, timePts, freqPts, ref1, ref2, posCount);
}

// Averages like accumulate, but takes the position count from the formula and the distance between
// centres from stride. A stride of at most m_tau keeps the last centre at or before dataSize - h -
// 1, so coefficient stays inside the record. A step below 1 gives no position, and the rows are
// then cleared.
int CGaborTransform06Cmp03CxC01Acum::foldPositions(double* data, INT64 dataSize, double** a, double** b,
                                                    INT64 timePts, INT64 freqPts, INT64 stride, bool clearEdges) {
  if (!kernelReady(freqPts) || !data || !a || !b) return 0;
  const INT64 h = m_border;
  if (dataSize < 2 * h + 1 || timePts < 1) return 0;
  const INT64 p = m_tau < 1 ? 0 : (dataSize - 2 * h - 1) / m_tau + 1;
  INT64 w = 0;
  for (INT64 s = 0; s < p; ++s) {
    const INT64 r = s % timePts;
    if (s > 0 && r == 0) ++w;
    for (INT64 j = 0; j < freqPts; ++j) {
      double re, im;
      coefficient(data, h + stride * s, j, re, im);
      if (w == 0) {
        a[r][j] = re;
        b[r][j] = im;
      } else {
        a[r][j] += re;
        b[r][j] += im;
      }
    }
  }
  // For p = 7 and timePts = 3 this is 1, so only row 0 has the extra position of the last pass.
  const INT64 after = w == 0 ? p : (p - 1) % timePts + 1;  // the row after the last position
  for (double** m : {a, b}) {
    if (w >= 2) {
      divideRows(m, 0, after, freqPts, static_cast<double>(w + 1));
      divideRows(m, after, timePts, freqPts, static_cast<double>(w));
    } else if (w == 1) {
      divideRows(m, 0, after, freqPts, 2.0);
    } else {
      zeroRows(m, after, timePts, freqPts);
    }
  }
  if (clearEdges && m_removeOutlier) removeSpctmOutlier(a, b, nullptr, timePts, freqPts);
  return 1;
}

int CGaborTransform06Cmp03CxC01Acum::gaborT(double* data, INT64 dataSize, double** slotA, double** slotB,
                                            INT64 timePts, INT64 freqPts, INT64&, INT64&) {
  return foldPositions(data, dataSize, slotA, slotB, timePts, freqPts, 1, false);
}

int CGaborTransform06Cmp03CxC01Acum::gbAccumul(double* data, INT64 dataSize, double** slotA, double** slotB,
                                               INT64 timePts, INT64 freqPts, INT64&, INT64&) {
  return foldPositions(data, dataSize, slotA, slotB, timePts, freqPts, m_tau, true);
}

// The three pointers are set together so that a change of strategy keeps the same output kind. The
// routines are protected members of base classes, and C++ allows a pointer to such a member to be
// formed here only through the derived class name.
int CGaborTransformqv::checkInitGbCmpMode() {
  switch (m_outputKind) {
    case kPhase:
      m_fnRealtime = &CGaborTransformqv::gbRealtimeRIP_phase;
      m_fnAccum = &CGaborTransformqv::gbAcumRIP_phase;
      m_fnSequence = &CGaborTransformqv::gbSequenRIP_phase;
      break;
    case kPsPhase:
      m_fnRealtime = &CGaborTransformqv::gbRealtimeRIP_psPhase;
      m_fnAccum = &CGaborTransformqv::gbAcumRIP_psPhase;
      m_fnSequence = &CGaborTransformqv::gbSequenRIP_psPhase;
      break;
    case kPsReal:
      m_fnRealtime = &CGaborTransformqv::gbRealtimeRIP_psReal;
      m_fnAccum = &CGaborTransformqv::gbAcumRIP_psReal;
      m_fnSequence = &CGaborTransformqv::gbSequenRIP_psReal;
      break;
    case kPsImag:
      m_fnRealtime = &CGaborTransformqv::gbRealtimeRIP_psImag;
      m_fnAccum = &CGaborTransformqv::gbAcumRIP_psImag;
      m_fnSequence = &CGaborTransformqv::gbSequenRIP_psImag;
      break;
    default:
      m_fnRealtime = &CGaborTransformqv::gbRealtimeRIP_power;
      m_fnAccum = &CGaborTransformqv::gbAcumRIP_power;
      m_fnSequence = &CGaborTransformqv::gbSequenRIP_power;
      break;
  }
  return 1;
}
