// Chebyshev low-pass, high-pass, band-pass and band-stop filters as cascades of sections
// designed from the bilinear transform, run record after record over blocks of samples.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

// One filter of the list. kind: 1 high-pass, 2 low-pass, 3 band-pass, 4 band-stop.
struct MeFilterChebyshevx {
  static constexpr int kSections = 36;

  CString name = CString("ChebyshevFilter");
  int enabled = 0;
  int order = 2;
  int sections = 0;
  double sampleRate = 300.0;
  double outputScale = 0.5;  // 2 / eps after a design
  int kind = 0;
  double lowPassCutoff = 80.0;
  double highPassCutoff = 3.0;
  double bandUpper = 80.0;
  double bandLower = 3.0;
  double spare1 = 65.0;
  double spare2 = 55.0;
  double A[kSections] = {}, d1[kSections] = {}, d2[kSections] = {}, d3[kSections] = {}, d4[kSections] = {};
  double w0[kSections] = {}, w1[kSections] = {}, w2[kSections] = {}, w3[kSections] = {}, w4[kSections] = {};
  double bandStopR = 0;
  double bandStopS = 0;
};

class CMeFilterChebyshev : public CPtrArray {
 public:
  CMeFilterChebyshev() = default;
  ~CMeFilterChebyshev();
  CMeFilterChebyshev(const CMeFilterChebyshev&) = delete;
  CMeFilterChebyshev& operator=(const CMeFilterChebyshev&) = delete;

  // Appends a designed low-pass (enabled) and/or high-pass (disabled) record with ripple
  // factor eps; 0 when a record cannot be allocated.
  int makeCoefLopsHips(int order, double sampleRate, int wantLowPass, double lowPassCutoff, int wantHighPass,
                       double highPassCutoff, double eps);
  // Appends a designed band-pass (disabled) or band-stop (enabled) record.
  int makeCoefBndpasBndstp(int order, double sampleRate, double upperEdge, double lowerEdge, int bandPass,
                           double eps);
  // Every enabled record over all samples in place; records of unknown kind are skipped. 1.
  int filtData(double* values, INT64 count);

  MeFilterChebyshevx* record(INT_PTR i) const { return static_cast<MeFilterChebyshevx*>(GetAt(i)); }

 private:
  static void design(MeFilterChebyshevx* r, double eps, bool bandStopMessage);
};

class CMeFilterChebyshevqv : public CMeFilterChebyshev {
 public:
  CMeFilterChebyshevqv() = default;
};
