// The real-time acquisition filter: per-channel engines over the newly acquired block of every
// MEG and EEG channel, in place, followed by the DC blocker and the median step, kept in step with
// the data set's counters across trial switches.
#pragma once

#include "acquisition/me_acquisition_data_process/AcqFilterSource.h"
#include "acquisition/me_acquisition_data_process/AcqPrcsDataSource.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "core/settings/FilterDcLtSetAcq.h"
#include "dsp/filters/RemovOffsetTrend.h"
#include "dsp/filters/RtfBiquadFace.h"
#include "outside/digital_filter_run_time/MeRtMoveAverage.h"
#include "outside/digital_filter_run_time/MeRtf0IirBsc.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CWnd;
class CDlgAcqFilterButterworthSetting;
class CDlgAcqFilterBiquadSetting;
class CDlgAcqFilterMoveAverage;

// One channel's copies of the templates: each has its own coefficients and its own state.
struct CAcqChnlFilters {
  CRtfBiquadFace biquad;
  CMeRtfButterworthqv butterworth;
  CRemovOffsetTrendAcqqv offsetRemover;
  CMeRtMoveAverageqv moveAverage;
  CMeRtDcBlockerqv dcBlocker;
};

// Samples the filter passed over unfiltered when it re-synchronised with the data set: from
// sample fromSample of trial fromTrial up to (not including) sample toSample of trial toTrial.
struct AcqFilterGap {
  INT64 fromTrial, fromSample, toTrial, toSample;
};

class CAcqFilter {
 public:
  static constexpr size_t kMaxGaps = 1024;

  CAcqFilter();
  ~CAcqFilter();
  CAcqFilter(const CAcqFilter&) = delete;
  CAcqFilter& operator=(const CAcqFilter&) = delete;

  // Keeps the scratch array when it holds n doubles, else allocates n; 0 for n <= 0 or when
  // memory runs out (the array is then absent).
  int checkInitFltBuff(INT64 n);
  int cleanFltBuff();
  int setFilterInfo2MEGdata(CAcqFilterDataSource* data) const { return data ? 1 : 0; }
  // The settings themselves, for a filter that no window shares at the time; the windows and
  // the filtering thread go through the operations that take settingsLock.
  CFilterDcLtSetAcqqv* getFilterDcLtSettingqv() { return &filterSettings; }
  int setFilterDcLtSettingqv(const CFilterDcLtSetAcqqv* settings);
  // "MoveAvarage", "Butterworth", "Biquad" for algorithm kinds 0, 1, 2, else "Error".
  CString getCurrentFilterName() const;
  // "<text>:<a>-><b>..." as the window text of a shown progressWnd.
  int setProgressInfo(const CString& text, int a, int b);
  // Stores the band for algorithm kinds 0 to 2; "Filter algorithm is wrong!" otherwise. 0.
  int setLHPfilter(bool highPassOn, double low, bool lowPassOn, double high);
  double getCntFreq4Filter() const;
  int getFilterRange(double& low, double& high) const;
  // Binds the data set's current trial when none is bound; 0 only when that trial is absent.
  int updateMEGData();
  // The standard EEG bands by name, without regard to case; 0 with both switches off and
  // 1 ... 100 Hz for another name.
  static int getStdBandPassFilter(const CString& name, int& highPassOn, int& lowPassOn, double& low, double& high);
  int checkFilter();
  // The last filtered position of the first channel the active engine filtered since
  // ready2filter; -2 without channel sets or when none was filtered.
  INT64 getLastFp4DigitFilter();
  int checkSetLastFp(INT64 position);
  int initAcqFilter();

  CRemovOffsetTrendAcqqv offsetRemover;
  CMeRtfButterworthqv butterworth;
  CRtfBiquadFace biquad;
  CMeRtMoveAverageqv moveAverage;
  // The template DC blocker, designed for the settings' sample rate at its corner (0.1 Hz
  // unless set before the coefficients are made).
  CMeRtDcBlockerqv dcBlocker;
  // The engine, the stop and resync flags, the bound data set and trial and the dialogs' parent
  // are set by the windows (opening a dialog, the stop switch) while the facade's thread filters:
  // as plain members they would be a data race.
  std::atomic<int> engineKind{0};  // 0 biquad, 1 Butterworth, 2 moving average
  std::unique_ptr<CAcqChnlFilters[]> chnlFilters;
  int chnlFilterCount = 0;
  // Written by the windows and read by the filtering thread, each under settingsLock.
  CFilterDcLtSetAcqqv filterSettings;
  std::unique_ptr<double[]> scratchBuf;
  INT64 scratchLen = 0;
  CWnd* progressWnd = nullptr;
  std::atomic<int> stopFilterOffset{0};
  std::atomic<int> resync{1};
  INT64 lastFilteredPos = 0;
  INT64 syncTrialIndex = 0;
  INT64 syncSwitchCount = 0;
  std::atomic<CAcqFilterDataSource*> acqData{nullptr};
  std::atomic<CAcqFilterTrialSource*> acqTrial{nullptr};
  std::atomic<CWnd*> parentWnd{nullptr};
  // The newest kMaxGaps gaps left at re-synchronisations, and how many there were in all.
  std::vector<AcqFilterGap> resyncGaps;
  INT64 resyncGapCount = 0;
  // The end of the samples filtered last: sample filteredEnd of trial filteredTrial (-1 when
  // nothing was filtered or synchronised yet).
  INT64 filteredTrial = -1;
  INT64 filteredEnd = 0;

 protected:
  mutable std::mutex settingsLock;
};

class CAcqFilter00DcOffset : public CAcqFilter {
 public:
  // The DC blocker (dcOff) or the median step (linearTrendOff) over from ... to - 1 of every
  // MEG/EEG channel; 0 until a settings dialog has applied settings (progressWnd set), or when
  // the trial does not match the channel sets.
  int dcOff(CAcqFilterTrialSource* trial, INT64 from, INT64 to);
  int linearTrendOff(CAcqFilterTrialSource* trial, INT64 from, INT64 to);
  // The mean of the whole trial removed from every channel with samples, triggers included.
  int removeMeanValue(CAcqFilterTrialSource* trial);
  int setDcTrnSettings();

 protected:
  // setDcTrnSettings from the given settings; the caller holds settingsLock.
  void takeDcTrnSettings(const CFilterDcLtSetAcqqv& settings);

 private:
  // The preconditions of the two steps; length receives the trial's length.
  bool admitStep(CAcqFilterTrialSource* trial, INT64 from, INT64 to, INT64& length) const;
};

class CAcqFilter03Butterworth : public CAcqFilter00DcOffset {
 public:
  // Takes the DC and median switches and builds the active engine's stages from the settings.
  int setCheckFilterCoeff();
  // Makes the active engine's coefficients from rest; 1 when at least one section was made.
  int computeCoefButterworth();
  // One filter set per channel of the bound trial, the templates copied in when created or
  // when copy is set.
  int checkInitFilterCoef4Chnls(int copy);
  // Binds the data set and its current trial and takes its counters as the synchronisation
  // point, recording the samples passed over as a gap.
  int setAcqParam2Filter(CAcqFilterDataSource* data);
  int setZero2Filter();
  // The active engine over from ... to - 1 of every MEG/EEG channel of the trial.
  int MEGFilterTrlSelect(CAcqFilterTrialSource* trial, INT64 length, INT64 from, INT64 to, int endOfTrial,
                         int startOfTrial);

 private:
  // Writes position into every channel entry's active engine.
  void setEnginePositions(INT64 position);
};

class CAcqFilter09Select : public CAcqFilter03Butterworth {
 public:
  // Filters the samples acquired since the last call. 1 when a block of the same trial was
  // filtered, nothing was new or the filter has just synchronised; 0 when stopped, when a step
  // failed, when a trial boundary was crossed or the counters did not follow on (the filter then
  // re-synchronises and records the gap).
  int acqFilterOffset(CAcqFilterDataSource* data);
  // One block through the engine, then the DC blocker and the median step when switched on. The
  // block counts as filtered when the engine step worked; 0 for an empty block or one that
  // reaches past the trial.
  int filterOffsetTrl(CAcqFilterTrialSource* trial, INT64 length, INT64 from, INT64 to, int endOfTrial,
                      int startOfTrial);
  int offSetTrl(CAcqFilterDataSource* data, CAcqFilterTrialSource* trial, INT64 from, INT64 to, int flag);
  // Checks only: 1 when the trial has samples and exactly chnlFilterCount channels.
  int dataJumpCorrect(CAcqFilterTrialSource* trial, INT64 from, INT64 to, int flag);

 private:
  // Filters from ... to - 1 of trial index k; on success the filtered end moves there.
  bool filterBlock(CAcqFilterTrialSource* trial, INT64 k, INT64 from, INT64 to, int endOfTrial, int startOfTrial);
  // Re-synchronises after a failed continuation check; result 0.
  int resyncNow(CAcqFilterDataSource* data);
};

// Settings that a dialog applied, with the engine, the stop choice and the data set they are for.
struct AcqFilterApply {
  CFilterDcLtSetAcqqv settings;
  int engineKind = 0;
  int stop = 0;
  CAcqFilterDataSource* data = nullptr;
  CWnd* progressWnd = nullptr;
};

// The complete filter. A settings dialog never rebuilds the engines itself: it hands its settings
// over (requestApply), and the filtering thread rebuilds them between two blocks, so no block ever
// runs on half-built coefficients or channel sets.
class CAcqFilterqv : public CAcqFilter09Select {
 public:
  CAcqFilterqv();
  // Destroys the settings dialogs first.
  ~CAcqFilterqv();

  // Each chooses the engine of its dialog (Butterworth 1, biquad 0, moving average 2, with
  // algorithm kinds 1, 2, 0), binds the data set and trial, sets resync and the parent window.
  // The dialog is created on first use ("Creating filter dialog
  // error!" and 0 when one cannot be), shown and refreshed. 1.
  int showDlgButterworth(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent);
  int showDlgBiquad(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent);
  int showDlgMoveAverage(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent);
  int getStopFilterDcOffset() const { return stopFilterOffset.load(); }
  // Inverts the stop flag, sets resync and shows the new flag in every dialog; with filtering
  // on and no dialog: "Please setup at least one type of filters!". 1.
  int switchStopFilterOffset();
  // Puts the band into the Butterworth dialog's controls (shown or hidden), clears its stop
  // check and applies; 0 without a Butterworth dialog, else the apply's result.
  int setBandPassFilter4Impedance(double low, double high);
  // The settings as the dialogs should show them: the pending request's, else the filter's.
  void copySettings(CFilterDcLtSetAcqqv& out);
  // The settings' DC-offset switch (trend set: the trend switch) takes the value at once, in the
  // pending request too; the offset remover follows at the next apply. 1.
  int setOffsetSwitch(bool trend, int on);
  // Destroys the dialogs that exist.
  void destroyDialogs();

  CDlgAcqFilterButterworthSetting* dlgButterworth = nullptr;  // owned
  CDlgAcqFilterBiquadSetting* dlgBiquad = nullptr;            // owned
  CDlgAcqFilterMoveAverage* dlgMoveAverage = nullptr;         // owned
  // Keeps the request until the filtering thread takes it; a newer request replaces it. 0
  // without a data set.
  int requestApply(const AcqFilterApply& request);
  // Rebuilds from the pending request, if any: coefficients, offset remover, every channel's set
  // with a fresh state, synchronisation with the data set, then the stop choice. 1 when a request
  // was taken.
  int takePendingApply();
  // Takes a pending request, then filters the new block.
  int acqFilterOffset(CAcqFilterDataSource* data);

 private:
  // The active engine, the settings' algorithm kind and the parent, then resync.
  int chooseEngine(CWnd* parent, int engine, int algorithm);
  // Binds the data set and trial, creates the dialog on first use (0 when it cannot be made, the
  // engine then unchanged), chooses the engine, binds the dialog and shows it refreshed.
  template <class Dialog>
  int openDialog(Dialog*& dialog, CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent, int engine,
                 int algorithm);
  std::unique_ptr<AcqFilterApply> pendingApply;  // under settingsLock
};
