// CKbMeWaveCriteria to CKbMeWaveCriteriaqv: a kind of high-frequency oscillation described by
// numbers (band, window in cycles, ranges of amplitude, dominant frequency and their product),
// with the signal primitives of its detection (KbMeCriteriaSignal.h) and the "KBMECRITERIA"
// archive.
#pragma once

#include "KbMeBase.h"
#include "KbMeCriteriaSignal.h"

class CDlgWaveCriteria2DiseaseCns;

class CKbMeWaveCriteria : public CKbMeBaseqv {
 public:
  CKbMeWaveCriteria();

  INT32 wndCycles = 4;
  INT32 gapCycles = 4;
  INT32 wndSize = 15;    // trunc(wndSeconds * minSampleRate)
  INT32 solveSize = 600; // trunc(minSampleRate * solveSeconds)
  INT32 gapSize = 15;    // trunc(gapSeconds * minSampleRate)
  double wndSeconds = 0;
  double solveSeconds = 1.0;
  double gapSeconds = 0;
  double prodThreshold = 1.0;
  double range0Low = 5.0, range0High = 35.0;
  double ampLow = 2.0, ampHigh = 10.0;
  double fdomLow = 1.0, fdomHigh = 4.0;
  double prodLow = 20.0, prodHigh = 180.0;
  double minSampleRate = 600.0;
  double meanFreq = 0;  // arithmetic-geometric mean of the band edges 80 and 250 Hz
};

class CKbMeWaveCriteria03Analyze : public CKbMeWaveCriteria {};

class CKbMeWaveCriteria02Prcs : public CKbMeWaveCriteria03Analyze {
 public:
  static int arithmetricGeometricMean(double a, double b, double& out) { return ::arithmetricGeometricMean(a, b, out); }
  static int getGeometricMean(double a, double b, double& out) { return ::getGeometricMean(a, b, out); }
  static int getHarmonicMean(double a, double b, double& out) { return ::getHarmonicMean(a, b, out); }
  static int64_t find_crits(const double* x, uint64_t* idx, int* sign, int64_t n) { return ::find_crits(x, idx, sign, n); }
  static int64_t findNearestNeighbourIndex(int64_t pos, const uint64_t* knots, int64_t count) {
    return ::findNearestNeighbourIndex(pos, knots, count);
  }
  static void interp1(const uint64_t* knots, uint32_t nKnots, const double* values, uint32_t nOut, double* out) {
    ::interp1(knots, nKnots, values, nOut, out);
  }
  static void sliding_snr(const double* signal, const double* filtered, double* out, uint32_t n, int window) {
    ::sliding_snr(signal, filtered, out, n, window);
  }
};

class CKbMeWaveCriteria04ProportionFilt : public CKbMeWaveCriteria02Prcs {
 public:
  static void proportion_filt(double* in, double* out, int64_t n, double proportion, int window) {
    ::proportion_filt(in, out, n, proportion, window);
  }
  static bool val_equals_prop(const NODE_STRUCT* from, const NODE_STRUCT* to) { return ::val_equals_prop(from, to); }
};

class CKbMeWaveCriteria09File : public CKbMeWaveCriteria04ProportionFilt {
 public:
  // The parameters from wndCycles to meanFreq followed by the base record, so that a knowledge
  // base keeps its criteria items; 1 on success, 0 on a wrong tag or version.
  int serialize(CArchive& ar);
  static constexpr INT32 kVersion = 20261231;
};

class CKbMeWaveCriteriaqv : public CKbMeWaveCriteria09File {
 public:
  CKbMeWaveCriteriaqv() = default;
  ~CKbMeWaveCriteriaqv() override;
  // Copies the parameters (wndCycles to meanFreq) only: not the kind, names, filter or dialog.
  CKbMeWaveCriteriaqv& operator=(const CKbMeWaveCriteriaqv& other);

  int showDlgSetup1WD(CWnd* parent, CString title, CListCtrl* list, void* oneWaveDisease) override;

  CDlgWaveCriteria2DiseaseCns* dlgSetup = nullptr;  // the setup dialog, owned; made on the first showDlgSetup1WD
};
