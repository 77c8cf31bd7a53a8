// Correlation of channel data with the wavelet kernels.
#include "dsp/transforms/CwtData00KnlCmpIO.h"

#include "afx/MessageBox.h"
#include "dsp/transforms/CwtCorrelator.h"

#include <algorithm>

// Correlates a channel with the kernel rows by handing the walk to one CCwtCorrelator: begin fixes
// the first position, the number of positions and the stride, and next then yields blocks of m
// positions starting at index j, where band f's coefficient for position j + i lies at f * m + i.
// cwtRtCxCacm writes one weighted row per position, while cwtAccumul0 folds the positions onto
// timePts rows and averages them. Both take their range from m_border and need kernels computed
// beforehand for m_spctmFreqPts bands.
CCwtData00KnlCmpIO::CCwtData00KnlCmpIO() = default;
CCwtData00KnlCmpIO::~CCwtData00KnlCmpIO() = default;

// The correlator is not copied: m_correlator starts null and the copy makes its own on first use.
// Its kernels have to be computed again before kernelFits accepts it.
CCwtData00KnlCmpIO::CCwtData00KnlCmpIO(const CCwtData00KnlCmpIO& other) : CCwtData00Kernel(other) {}

// The target keeps the correlator it already has, as a unique_ptr cannot be copied.
CCwtData00KnlCmpIO& CCwtData00KnlCmpIO::operator=(const CCwtData00KnlCmpIO& other) {
  CCwtData00Kernel::operator=(other);
  return *this;
}

CCwtCorrelator& CCwtData00KnlCmpIO::correlator() {
  if (!m_correlator) m_correlator = std::make_unique<CCwtCorrelator>();
  return *m_correlator;
}

bool CCwtData00KnlCmpIO::kernelFits(INT64 freqPts) {
  if (freqPts != m_spctmFreqPts) {
    // Only this mismatch raises a message; missing kernels or a wrong row count fail silently
    // below.
    AfxMessageBox("CWT: the kernel frequency does not match with computing spectral frequency?! \n");
    return false;
  }
  // The columns are indexed by kernel row: a kernel made for other bands would run past them.
  return freqPts >= 1 && m_knlFreqPts == freqPts && m_knlHalfSz >= 1 && m_knlReal && m_knlImag;
}

// Needs 0 <= p < n. With taps = 5, p = 1 and n = 100 there are 4 samples on each side; 1 of the
// left and 4 of the right exist, so with the centre 6 of 9 are inside and the result is 0.667.
double CCwtData00KnlCmpIO::coverage(INT64 p, INT64 n, INT64 taps) {
  const INT64 side = std::max<INT64>(taps, 1) - 1;
  const INT64 inside = std::min(side, p) + std::min(side, n - 1 - p) + 1;
  return static_cast<double>(inside) / static_cast<double>(2 * side + 1);
}

const INT64* CCwtData00KnlCmpIO::bandTapsOrNull() const {
  return static_cast<INT64>(m_knlTaps.size()) == m_knlFreqPts && m_knlFreqPts > 0 ? m_knlTaps.data() : nullptr;
}

INT64 CCwtData00KnlCmpIO::tapsOf(INT64 f) const {
  return f >= 0 && static_cast<size_t>(f) < m_knlTaps.size() ? m_knlTaps[static_cast<size_t>(f)] : m_knlHalfSz;
}

INT64 CCwtData00KnlCmpIO::realtimeFirst() const { return std::max<INT64>(m_border, 1) - 1; }

// With n = 100, m_border = 10 and stride 4 the walk runs from 9 to at most 90: 81 / 4 + 1 = 21
// positions, the last at 89. A border of 0 counts as 1, which keeps both ends inside the data. The
// stride must be at least 1.
INT64 CCwtData00KnlCmpIO::realtimePositions(INT64 n, INT64 stride) const {
  const INT64 last = n - std::max<INT64>(m_border, 1);
  const INT64 first = realtimeFirst();
  return last < first ? 0 : (last - first) / stride + 1;
}

int CCwtData00KnlCmpIO::cwtRtCxCacm(double* data, INT64 dataSize, double** real, double** imag, INT64 timePts,
                                    INT64 freqPts, INT64&, INT64&, INT64& count) {
  if (!kernelFits(freqPts) || !real || !imag || (!data && dataSize > 0)) return 0;
  const INT64 visited = realtimePositions(dataSize, 1);
  // Rows are limited to timePts, but count still grows by all the visited positions.
  const INT64 written = std::min(visited, std::max<INT64>(timePts, 0));
  const INT64 first = realtimeFirst();
  CCwtCorrelator& cor = correlator();
  if (!cor.begin(data, dataSize, m_knlReal, m_knlImag, freqPts, m_knlHalfSz, first, written, 1, bandTapsOrNull())) {
    AfxMessageBox("Has enough memory?");
    return 0;
  }
  INT64 j = 0, m = 0;
  const double* re = nullptr;
  const double* im = nullptr;
  while (cor.next(j, m, re, im)) {
    for (INT64 i = 0; i < m; ++i) {
      const INT64 r = j + i, p = first + r;
      // The widest kernel reaches m_knlHalfSz - 1 samples to either side; where that fits, every
      // band's weight is 1 and coverage need not be called.
      const bool whole = p + 1 >= m_knlHalfSz && p + m_knlHalfSz <= dataSize;
      for (INT64 f = 0; f < freqPts; ++f) {
        const double w = whole ? 1.0 : coverage(p, dataSize, tapsOf(f));
        real[r][f] = w * re[f * m + i];
        imag[r][f] = w * im[f * m + i];
      }
    }
  }
  for (INT64 r = written; r < timePts; ++r) {
    std::fill(real[r], real[r] + freqPts, 0.0);
    std::fill(imag[r], imag[r] + freqPts, 0.0);
  }
  count += visited;
  return 1;
}

int CCwtData00KnlCmpIO::cwtAccumul0(double* data, INT64 dataSize, double** real, double** imag, double** count,
                                    INT64 timePts, INT64 freqPts, INT64&, INT64&) {
  if (!checkZeroSpctmBin(real, imag, nullptr, count, timePts, freqPts)) return 0;
  if (!kernelFits(freqPts) || (!data && dataSize > 0)) return 0;
  const INT64 first = std::max<INT64>(m_border, 0);
  // With a border of 0, dataSize - m_border would be one past the last sample.
  const INT64 last = std::min(dataSize - m_border, dataSize - 1);
  const INT64 positions = last < first ? 0 : last - first + 1;
  if (positions > 0) {
    CCwtCorrelator& cor = correlator();
    if (!cor.begin(data, dataSize, m_knlReal, m_knlImag, freqPts, m_knlHalfSz, first, positions, 1,
                   bandTapsOrNull())) {
      AfxMessageBox("Has enough memory?");
      return 0;
    }
    INT64 j = 0, m = 0;
    const double* re = nullptr;
    const double* im = nullptr;
    while (cor.next(j, m, re, im)) {
      for (INT64 i = 0; i < m; ++i) {
        // Position index 120 with timePts = 50 lands in row 20.
        const INT64 row = (j + i) % timePts;
        for (INT64 f = 0; f < freqPts; ++f) {
          real[row][f] += re[f * m + i];
          imag[row][f] += im[f * m + i];
          count[row][f] += 1;
        }
      }
    }
  }
  // A cell counted once is already its own mean, and one never reached stays 0 instead of becoming
  // 0 / 0.
  for (INT64 r = 0; r < timePts; ++r)
    for (INT64 f = 0; f < freqPts; ++f)
      if (count[r][f] > 1) {
        real[r][f] /= count[r][f];
        imag[r][f] /= count[r][f];
      }
  return 1;
}
