// The layer of the Morlet wavelet transform that correlates channel data with the kernels, and
// its transform of one window for cross-channel accumulation.
#pragma once

#include "dsp/transforms/CwtData00Kernel.h"

#include <memory>

class CCwtCorrelator;

class CCwtData00KnlCmpIO : public CCwtData00Kernel {
 public:
  CCwtData00KnlCmpIO();
  ~CCwtData00KnlCmpIO() override;
  CCwtData00KnlCmpIO(const CCwtData00KnlCmpIO& other);
  CCwtData00KnlCmpIO& operator=(const CCwtData00KnlCmpIO& other);

  // The coefficients at every position from m_border - 1 to dataSize - m_border, one sample
  // apart and weighted by each band's kernel coverage, into rows 0 .. timePts - 1 of real and imag
  // (rows past the positions are zeroed); adds the number of positions to count. 0 when freqPts
  // is not m_spctmFreqPts (with a message) or the kernels are not made for it.
  int cwtRtCxCacm(double* data, INT64 dataSize, double** real, double** imag, INT64 timePts, INT64 freqPts, INT64&,
                  INT64&, INT64& count);

 protected:
  // freqPts is m_spctmFreqPts (else the message) and the kernels have that many rows.
  bool kernelFits(INT64 freqPts);
  // The fraction of the 2 taps - 1 samples of a band's full kernel that lie inside n samples
  // around p.
  static double coverage(INT64 p, INT64 n, INT64 taps);
  // Band f's own taps (the whole width for kernels made by hand), and all of them for the
  // correlator (null when they are not made for the kernel arrays).
  INT64 tapsOf(INT64 f) const;
  const INT64* bandTapsOrNull() const;
  // Positions of the real-time walk: from m_border - 1 to n - m_border with the given stride.
  INT64 realtimeFirst() const;
  INT64 realtimePositions(INT64 n, INT64 stride) const;
  CCwtCorrelator& correlator();

 private:
  friend class CCwtData00KnlCmpIOTestAccess;
  // A folding average that no operation calls: real, imag and count are cleared, then the
  // coefficients (unweighted) of the positions m_border .. dataSize - m_border (never past the
  // last sample), one sample apart, are added to rows 0, 1, ..., timePts - 1, 0, 1, ... and
  // counted; cells counted more than once become means. 0 when the arrays cannot be cleared
  // or freqPts does not fit the kernels (with the message).
  int cwtAccumul0(double* data, INT64 dataSize, double** real, double** imag, double** count, INT64 timePts,
                  INT64 freqPts, INT64&, INT64&);

  std::unique_ptr<CCwtCorrelator> m_correlator;
};
