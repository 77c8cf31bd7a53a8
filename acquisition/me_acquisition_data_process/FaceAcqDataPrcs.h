// CFaceAcqDataPrcs ... CFaceAcqDataPrcsqv: the one object through which an acquisition front end
// uses the live processing: it owns the real-time filter, the trigger-mark scan and the
// acquisition montage and forwards each call to the right one.
#pragma once

#include "acquisition/me_acquisition_data_process/AcqFilter.h"
#include "acquisition/me_acquisition_data_process/AcqPrcsDataSource.h"
#include "acquisition/me_acquisition_data_process/AcqPrcsTrigMk.h"
#include "acquisition/me_acquisition_data_process/MeMontage.h"
#include "afx/Types.h"

class CWnd;
class CMeAcqTrialqv;

class CFaceAcqDataPrcs {
 public:
  CFaceAcqDataPrcs() = default;
  ~CFaceAcqDataPrcs() { cleanFilter(); }
  CFaceAcqDataPrcs(const CFaceAcqDataPrcs&) = delete;
  CFaceAcqDataPrcs& operator=(const CFaceAcqDataPrcs&) = delete;

  // Destroys the filter, if any. 1.
  int cleanFilter();
  // Creates the filter when there is none, then opens the dialog's engine on it; 0 when the
  // filter cannot be created.
  int showDlgFltButterworth(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent);
  int showDlgFltBiquad(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent);
  int showDlgFltMvAv(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent);
  // Filters the new block; when the current trial's channel count differs from the filter's
  // channel sets, rebuilds them for the new layout instead, re-opens the active Butterworth or
  // biquad engine and gives 0.
  int acqFilterOffset(CAcqPrcsDataSource* data);
  // The trigger-mark scan over the samples acquired since the last scan; the second trial is
  // not used.
  int acqScan(CDadodavozArray<CAcqChnlGeomqv*>* geometry, CAcqPrcsDataSource* data, CMeAcqTrialqv* trial,
              CMeAcqTrialqv* secondTrial);
  // The montage of the kind set in `montage` over from ... to (both included) of the trial,
  // EEG then MEG. Samples montaged before in the same pass over the trial are not montaged
  // again (a range starting at 0 begins a new pass). 1 when at least one modality was montaged.
  int montageTrl(CMeAcqTrialqv* trial, INT64 from, INT64 to, int flag);

  CMeMontageqv montage;
  CAcqPrcsTrigMkqv trigMarkScan;
  CAcqFilterqv* acqFilter = nullptr;  // owned

  // The trial montaged last and the first sample after its montaged samples.
  CMeAcqTrialqv* montagedTrial = nullptr;
  INT64 montagedEnd = 0;

 private:
  bool ensureFilter();
};

class CFaceAcqDataPrcs09File : public CFaceAcqDataPrcs {};

class CFaceAcqDataPrcsqv : public CFaceAcqDataPrcs09File {};
