// Butterworth filters of acquisition: whole records zero-phase, incoming blocks one
// direction with the state carried from block to block, settings transfer and description.
#pragma once

#include "afx/String.h"
#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"

#include <vector>

class CFilterDcLtSetAcqqv;

class CDigitFiltCoefMak01ButterworthAcq : public CDigitFiltCoefMak01Butterworth {
 public:
  CDigitFiltCoefMak01ButterworthAcq();
  CDigitFiltCoefMak01ButterworthAcq(const CDigitFiltCoefMak01ButterworthAcq&) = default;
  CDigitFiltCoefMak01ButterworthAcq& operator=(const CDigitFiltCoefMak01ButterworthAcq&) = default;

  // Slot 0 high pass 1 Hz, slot 1 low pass 30 Hz, slot 2 band stop 57 ... 63 Hz, all order 4
  // and enabled. Returns 4.
  int initIIRFilters4Acq();
  int getEnableFilters();
  // Starts a new run-time run.
  int reset4RunTimeFilter();
  // The slots must be designed before filtering; an enabled slot that is not yields zeros.
  // In place over n samples (work and tmp hold n doubles); 0 when no slot is enabled.
  int fastFilterIn(double* data, double* work, double* tmp, INT64 n);
  // From in to out; with no slot enabled in is copied to out and the result is 0.
  int fastFilterInOut(double* in, double* out, double* work, double* tmp, INT64 n);

  double runOffset;
  int restartPending;
  double* runData;
  INT64 runValue;
  INT64 blockStart;
  INT64 blockEnd;
  int runTag;

 protected:
  // Settling time in seconds of a filter with edges a and b: kind 0 and 1 one-edge filters,
  // 2 and 3 band filters.
  double getSettlingTime(double a, double b, int kind);
  int bdiir(double* in, double* out, double* tmp, INT64 n, filter_iirspec* slot);
};

class CDigitFiltCoefMak01ButterworthAcq02Prcs : public CDigitFiltCoefMak01ButterworthAcq {
 public:
  CDigitFiltCoefMak01ButterworthAcq02Prcs() = default;
  CDigitFiltCoefMak01ButterworthAcq02Prcs(const CDigitFiltCoefMak01ButterworthAcq02Prcs&) = default;
  CDigitFiltCoefMak01ButterworthAcq02Prcs& operator=(const CDigitFiltCoefMak01ButterworthAcq02Prcs&) = default;

  // One direction over samples start ... end - 1 (diirInC) or start ... end (diirInOutC),
  // reading the earlier samples of in and out.
  int diirInC(double* in, double* out, INT64 start, INT64 end, filter_iirspec* slot);
  int diirInOutC(const double* in, double* out, INT64 start, INT64 end, filter_iirspec* slot);
  // Run-time cascades over the enabled slots, block after block: in place over samples
  // start ... end - 1, or from in to out over start ... end. Every stage runs its slot as
  // second-order sections and carries their states from the previous block, so consecutive
  // blocks give what one call over the whole run gives.
  int fastFilterInC(double* data, double* work, INT64 value, INT64 start, INT64 end, int tag);
  int fastFilterInOutC(const double* in, double* out, double* work, INT64 value, INT64 start, INT64 end, int tag);

 private:
  // The sections of one stage, the slot settings they were designed for and their states.
  struct StageState {
    sos::Cascade sections;
    std::vector<double> states;
    int kind = -1, order = 0;
    double low = 0, high = 0, rate = 0;
  };
  // Starts every stage from rest when a run begins.
  void restartStages();
  // Before a block: a pending restart takes the run's value, block and tag, and the stages
  // start from rest when a run begins or they are not yet there.
  void beginBlock(INT64 value, INT64 start, INT64 end, int tag);
  // One stage over count samples from x to y, less offset, continuing from its state; a slot
  // whose settings changed starts again from rest with new sections.
  static void runStage(const double* x, double* y, INT64 count, const filter_iirspec& slot, StageState& state,
                       double offset);
  std::vector<StageState> stageStates;
};

class CDigitFiltCoefMak01ButterworthAcqqv : public CDigitFiltCoefMak01ButterworthAcq02Prcs {
 public:
  CDigitFiltCoefMak01ButterworthAcqqv() = default;
  CDigitFiltCoefMak01ButterworthAcqqv(const CDigitFiltCoefMak01ButterworthAcqqv&) = default;
  // Copies the base range, harmonicCount, the slots, both counters and runOffset.
  CDigitFiltCoefMak01ButterworthAcqqv& operator=(const CDigitFiltCoefMak01ButterworthAcqqv& other);

  // One value per line: the range, then every enabled slot with its coefficients, then the
  // counters and the run offset.
  CStringA getFilterInfo(int unused);
  // Fills the slots from the acquisition settings, writing corrected edges back; returns the
  // number of filters switched on, or 0.
  int setCheckCoefs(CFilterDcLtSetAcqqv& settings);
};
