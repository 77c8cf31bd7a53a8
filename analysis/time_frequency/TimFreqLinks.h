// What the time-frequency analysers need of two neighbours that are not built yet, as small
// interfaces: the document's filter selection (dataset processing) and the cross-channel spectral
// processor with the trials' cross-channel data. The neighbours implement them when they come;
// until then a run without them does what the analysers do when the object is missing.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CWnd;

// The document's filter selection.
class CTimFreqTrialFilter {
 public:
  virtual ~CTimFreqTrialFilter() = default;
  // "Basic", "Butterworth", "Remez", or "Error" for another kind.
  virtual CString getCurrentFilterName() = 0;
  // Filters every channel of the trial in place with the selection, with the offset and trend
  // removals it switches on; 0 without trial or samples. The analysers hand it a copy of the
  // trial, never a recorded one.
  virtual int filterOffsetMEGTrl(CMDTrialqv* trial, INT64 n, double* work1, double* work2, double* work3) = 0;
  // The Butterworth settings dialog for the dataset.
  virtual int filterButterworthSettings(CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent) = 0;
  // Shows rows x columns values (one array a row) as curves under the title.
  virtual int showDlgFrqKnlDataView(double** arrays, INT64 rows, INT64 columns, CString title) = 0;
};

// The cross-channel processor: forms, for every pair of analysed channels, a spectrum from the
// two channels' spectra of a trial, and keeps them in the trial's cross-channel data of class 0
// "Active CxC", 1 "Control CxC" or 2 "Act-Ctl CxC".
class CTimFreqCrossChnl {
 public:
  virtual ~CTimFreqCrossChnl() = default;

  // Set by the analysers before each computation.
  CString name;
  CWnd* progressWnd = nullptr;
  int trialCount = 0;
  int currentTrial = 0;
  INT64 trialsDone = 0;  // trials done, or the window index of an accumulation
  int accumulate = 0;

  // The pairs of spectrum type `type` of the trial into its class `type`, and added into the
  // result trial's when one is given (initialised there while trialsDone is 0); with accumulate
  // the window's pairs are added to what the trial holds (window 0 initialises them). 1/0.
  virtual int cmpTrlSpctmCCDataX(CMDTrialqv* trial, CMDTrialqv* rslt, int type) = 0;
  // The same for the result trial's own channel spectra, into its sum. 1/0.
  virtual int cmpTrlSpctmCCData2TrlSum(CMDTrialqv* rslt, int type) = 0;
  // 1 when the trial holds cross-channel data of the class.
  virtual int hasCCData(CMDTrialqv* trial, int cls) = 0;
  // Multiplies the trial's data of class cls (-1 every class) by factor.
  virtual int scaleCCData(CMDTrialqv* trial, int cls, double factor) = 0;
  // Adds from's data of class cls into into's: with initialise, into's data are made with from's
  // sizes and given from's spectral header of that class first; otherwise the sizes must match.
  virtual int addCCData(CMDTrialqv* into, CMDTrialqv* from, int cls, bool initialise) = 0;
  // The cross-channel settings dialog of the processor.
  virtual int showDlgCwtGbtCCDSet(CArrayMEDataSetqv* list) = 0;

  // Megabytes of n x n channel pairs of T x F doubles, doubled with control and again with
  // twice; 0 when a size is below 1.
  static double estimateDataSizeMB(INT64 n, INT64 timePts, INT64 freqPts, int control, int twice);
};
