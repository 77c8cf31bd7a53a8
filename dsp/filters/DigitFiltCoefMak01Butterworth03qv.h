// Butterworth filters as cascades of second-order sections: a table-driven low-pass cascade
// with its group delay, and pole-based low-pass, high-pass and band-pass section sets.
#pragma once

#include "dsp/filters/DigitFiltCoefMak.h"

#include <vector>

class CDigitFiltCoefMak01Butterworth03qv : public CDigitFiltCoefMak {
 public:
  CDigitFiltCoefMak01Butterworth03qv() = default;
  // Copies are independent: the pole and section arrays are values.
  CDigitFiltCoefMak01Butterworth03qv(const CDigitFiltCoefMak01Butterworth03qv&) = default;
  CDigitFiltCoefMak01Butterworth03qv& operator=(const CDigitFiltCoefMak01Butterworth03qv&) = default;

  INT64 sectionCount = 0;
  // Digital poles in the upper half plane, indexed 1 ... sectionCount (entry 0 not used).
  std::vector<double> poleReal, poleImag;
  // Coefficients 0, 1 and 2 of every section (index 0 ... sections - 1). Denominator
  // coefficient 0 is 1 by convention and not stored.
  std::vector<double> lowPassNum[3], lowPassDen[3];
  std::vector<double> highPassNum[3], highPassDen[3];
  std::vector<double> bandPassNum[3], bandPassDen[3];

 protected:
  // Low-pass sections of cut-off fc (Hz) for sample interval dt (s) into the caller's
  // tables[1] ... tables[5], indexed by section 1 ... sections; section i computes
  // y = t5 (x + t3 x[-1] + t4 x[-2]) + t1 y[-1] + t2 y[-2]. delay is the group delay at 0 Hz
  // in seconds.
  int paButterworthCoef02(double fc, double dt, int order, double** tables, INT64* sections, double* delay);
  // m poles of an order-2m low pass at x cycles per sample.
  int ukButterworthPoles(double x, INT64 m);
  int ukButterworthLowPass(double x, INT64 m);
  int ukButterworthHighPass(double x, INT64 m);
  // n sections (n made even) of the band pass between x1 and x2 cycles per sample, from an
  // order-n low-pass prototype of width x2 - x1 by the low-pass to band-pass mapping.
  int ukButterworthBandPass(double x1, double x2, INT64 n);
};
