// Butterworth low-pass, high-pass, band-pass and band-stop filters as cascades of sections
// designed from the bilinear transform. A list of filter records is run, record after record,
// over blocks of samples; every record keeps its section states between blocks.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

// One filter of the list. kind: 0 low-pass, 1 high-pass, 2 band-pass, 3 band-stop.
struct MeFilterButterworthx {
  static constexpr int kSections = 20;

  CString name = CString("ButterworthFilter");
  int enabled = 0;
  double sampleRate = 300.0;
  int order = 4;
  int sections = 0;
  int spare = 1;
  int kind = -1;
  double lowPassCutoff = 80.0;
  double highPassCutoff = 3.0;
  double bandUpper = 80.0;
  double bandLower = 3.0;
  double notchLow = 65.0;
  double notchHigh = 55.0;
  double A[kSections] = {}, d1[kSections] = {}, d2[kSections] = {}, d3[kSections] = {}, d4[kSections] = {};
  double w0[kSections] = {}, w1[kSections] = {}, w2[kSections] = {}, w3[kSections] = {}, w4[kSections] = {};
  double bandStopR = 1.0;
  double bandStopS = 1.0;
};

class CMeFilterButterworth {
 public:
  CMeFilterButterworth() = default;
  ~CMeFilterButterworth();
  CMeFilterButterworth(const CMeFilterButterworth&) = delete;
  CMeFilterButterworth& operator=(const CMeFilterButterworth&) = delete;

  // Raise to the minimum first, then lower to the maximum.
  double correctFilterRange(double& f);
  double correctFilterWidth(double& w);

  // Appends a designed low-pass (enabled) and/or high-pass (disabled) record; 0 when a
  // record cannot be allocated.
  int makeCoefLopsHips(int order, double sampleRate, int wantLowPass, double lowPassCutoff, int wantHighPass,
                       double highPassCutoff);
  // Appends a designed band-pass (disabled) or band-stop (enabled) record.
  int makeCoefBndpasBndstp(int order, double sampleRate, double upperEdge, double lowerEdge, int bandPass);
  // Designs a record from its own fields and writes the corrected order back; 0 for a null
  // record or a kind outside 0 ... 3 (the record is then reset to its defaults).
  int makeCoefs(MeFilterButterworthx* record);
  // Designs every record (only the enabled ones when onlyEnabled); the number designed.
  int makeAllButterworthCoeffs(int onlyEnabled);
  INT64 cleanCoefs();

  // Clamps a record's frequencies into its rate's range; a band left too narrow disables it.
  int checkCorrectFilterSettings4SmpRate(MeFilterButterworthx* record);
  // The number of enabled records that pass the check.
  int checkCorrectAllFilterSettings4SmplRate();

  // Every enabled record over all samples in place; 0 for a record of unknown kind.
  int filtData(double* values, INT64 count);
  // Every enabled record forward and backward over the whole record, from steady-state
  // initial conditions over odd reflections of its ends, so that its level is kept; the
  // states that block filtering carries in the records are neither read nor changed.
  int filtDataZeroShift(double* values, INT64 count);
  // Every enabled record over the samples start ... end - 1 (kept within 0 ... total);
  // records end and tag. 0 for a null array.
  int filtDataAcq(double* values, INT64 total, INT64 start, INT64 end, int, int, int tag);
  int reset();

  INT64 dataPoints = 0;
  double sampleRate = 0;
  double freqMin = 0;
  double freqMax = 0;
  double widthMin = 0;
  double widthMax = 0;
  int harmonicCount = 3;
  CPtrArray records;  // of owned MeFilterButterworthx*
  int lastIndex = 0;
  INT64 lastFilteredPoint = 0;
  int filteredChannel = -1;

 protected:
  MeFilterButterworthx* record(INT_PTR i) const { return static_cast<MeFilterButterworthx*>(records[i]); }
  // Designs the record; bandStopMessage selects the wording of the band order message.
  int design(MeFilterButterworthx* r, bool bandStopMessage);
  // One record over samples [from, to) in the given direction; 0 for an unknown kind.
  static int run(MeFilterButterworthx* r, double* values, INT64 from, INT64 to, bool backward, bool resetNaN);
};
