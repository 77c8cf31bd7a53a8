// Zero-phase Butterworth filter that owns its work buffers: the caller passes only the data.
#pragma once

#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"

class CDigitFiltCoefMak01Butterworth01ctf : public CDigitFiltCoefMak01Butterworth {
 public:
  CDigitFiltCoefMak01Butterworth01ctf();
  ~CDigitFiltCoefMak01Butterworth01ctf();
  // A copy takes the range and the slots; its buffers start empty.
  CDigitFiltCoefMak01Butterworth01ctf(const CDigitFiltCoefMak01Butterworth01ctf& other);
  // Copies the base range and the slots; the cascade and pass buffers are released (each
  // replaced by an empty one where the source had one; "Is there enough memory for filter!"
  // when that cannot be had) and sized again at the next filtering call; the output buffer stays.
  CDigitFiltCoefMak01Butterworth01ctf& operator=(const CDigitFiltCoefMak01Butterworth01ctf& other);

  // Every slot back to not set and not designed.
  int resetFilterSettings();
  // Low pass 60 Hz, high pass 1 Hz, band pass 0.01 ... 63 Hz, notch 57 ... 63 Hz and the
  // 60 harmonics of 60 Hz, all enabled.
  int defaultCtfButterworthFilter();
  // Copies the record into slot 0 ... 3 by its kind.
  int setCtfButterworthIirFilterCoef(filter_iirspec* record);
  // In place over the enabled slots among the first count.
  int ctfFilterStd(double* data, INT64 n, unsigned count, filter_iirspec* slots);
  // From in to out through all of the first count slots.
  int ctfFilterIOF(double* in, double* out, INT64 n, filter_iirspec* slots, unsigned count);

  int cleanTmpAry();
  int cleanTmpTS();
  int cleanTmpIO();

  double* cascadeBuffer;
  INT64 cascadeBufferLength;
  double* passBuffer;
  INT64 passBufferLength;
  double* outputBuffer;
  INT64 outputBufferLength;

 protected:
  int ctfZeroPhaseShiftIIRDigitFilter(double* in, double* out, INT64 n, filter_iirspec* slot);
  int ctfCheckZeroshiftButterworthCoef(double* in, double* out, INT64 n, filter_iirspec* slot);

 private:
  // (Re)allocates buffer to n samples when its length differs; false when memory runs out.
  static bool size(double*& buffer, INT64& length, INT64 n);
};
