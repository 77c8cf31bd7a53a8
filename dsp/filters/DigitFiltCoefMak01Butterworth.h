// Butterworth IIR designer with its table of 90 filter slots, and zero-phase (forward and
// backward) filtering through the slots.
#pragma once

#include "dsp/filters/DigitFiltCoefMak.h"
#include "dsp/filters/SosCascade.h"

// One IIR filter slot, copied whole between objects. Coefficients run from z^0 down:
// y[i] = sum b[k] x[i-k] - sum_{k>=1} a[k] y[i-k]. The polynomials serve frequency responses;
// the zero-phase filters run the slot as second-order sections designed from its kind, order,
// edges and rate, because the rounded coefficients of one high-order polynomial can put poles
// outside the unit circle. Band-pass and band-stop slots of order n have 2n poles.
struct filter_iirspec {
  int enabled;
  int spareFlag;
  int kind;  // 0 low pass, 1 high pass, 2 band pass, 3 band stop; -1 after a reset
  double freqHigh;
  double freqLow;
  double spareValue;
  double sampleRate;
  int order;      // prototype order
  int coefCount;  // N + 1 after design, 0 when not designed
  double numerator[20];
  double denominator[40];
};

class CDigitFiltCoefMak01Butterworth : public CDigitFiltCoefMak {
 public:
  static constexpr int kSlots = 90;

  CDigitFiltCoefMak01Butterworth();
  ~CDigitFiltCoefMak01Butterworth() {}
  CDigitFiltCoefMak01Butterworth(const CDigitFiltCoefMak01Butterworth&) = default;
  CDigitFiltCoefMak01Butterworth& operator=(const CDigitFiltCoefMak01Butterworth&) = default;

  filter_iirspec* getFilterCoeffPt() { return filterSlots; }
  // Slots 0 low pass, 1 high pass, 2 band pass, 3 notch, 4 ... 63 the power-line harmonics
  // of 60 Hz, all for fs and not designed. Always 1.
  int initCtfButterworthFilter4SmplRate(double fs);
  // Clamps the slot's edges into the range of its own sample rate; a band left too narrow
  // disables the slot and gives 0.
  int checkCorrectFilterSettings4SmplRate(filter_iirspec* slot);
  int checkCorrectAllFilterSettings4SmplRate();
  // Designs the slot by the bilinear transform of the analogue prototype; unusable edges
  // disable the slot and give 0.
  int ctfButterworthIirFilterCoef(filter_iirspec* slot);
  // The same design with stricter edge tests.
  int mkiir(filter_iirspec* slot);
  // Designs all slots or only the enabled ones; returns how many designs succeeded.
  int makeAllButterworthCoeffs(bool onlyEnabled);

  filter_iirspec filterSlots[kSlots];
  int enabledCount;
  int appliedCount;
};

// Zero-phase filtering: every enabled slot forward and then backward, one slot after another.
class CDigitFiltCoefMak01Butterworth02ctfqv : public CDigitFiltCoefMak01Butterworth {
 public:
  CDigitFiltCoefMak01Butterworth02ctfqv() = default;
  CDigitFiltCoefMak01Butterworth02ctfqv(const CDigitFiltCoefMak01Butterworth02ctfqv&) = default;
  // Copies the base range and the slots.
  CDigitFiltCoefMak01Butterworth02ctfqv& operator=(const CDigitFiltCoefMak01Butterworth02ctfqv& other);

  // Every enabled slot of the table, in table order, over n samples; data, work and tmp hold
  // n doubles each and on return data points to the result. 0 when no slot is enabled.
  INT64 ctfFilterQv(double*& data, double*& work, double* tmp, INT64 n);

 protected:
  INT64 ctfFilterStdQv(double*& data, double*& work, double* tmp, INT64 n, unsigned count, filter_iirspec* slots);
  int ctfCheckZeroshiftButterworthCoefqv(double* in, double* out, double* tmp, INT64 n, filter_iirspec* slot);
  int ctfZeroPhaseShiftIIRDigitFilterqv(double* in, double* out, double* tmp, INT64 n, filter_iirspec* slot);
};

namespace iirpass {

// The slot's second-order sections; empty when its settings cannot be designed.
sos::Cascade sections(const filter_iirspec& slot);

// Zero-phase run of one designed, enabled slot from in to out (tmp as scratch, n doubles):
// forward and backward through its sections from steady-state initial conditions over odd
// reflections of the record's ends, so that the level of the record is kept. Sets a[0] to 0.
// False, with nothing written, when the slot's sections cannot be designed.
bool zeroPhase(const double* in, double* out, double* tmp, INT64 n, filter_iirspec* slot);

}  // namespace iirpass
