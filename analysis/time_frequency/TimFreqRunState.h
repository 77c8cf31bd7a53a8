// What every time-frequency analyser (the wavelet and Gabor family as well as the Fourier and
// Hilbert family) holds for a run: the settings a dialog writes, the run's bookkeeping, its
// progress line and messages, and the claim on the dataset.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "dsp/transforms/SignalProcessBasic.h"

#include <atomic>
#include <memory>

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CTimFreqTrialFilter;
class CWnd;

class CTimFreqRunState : public CSignalProcessBasicqv {
 public:
  // The progress message posted to progressWnd, and the message a dialog gets when a run ends.
  static constexpr UINT kProgressMessage = 32777;  // WM_APP + 9
  static constexpr UINT kDoneMessage = 32778;      // WM_APP + 10

  CTimFreqRunState();
  ~CTimFreqRunState();
  // The buffers of an analyser are owned: a shallow copy would free them twice, so none is made.
  CTimFreqRunState(const CTimFreqRunState&) = delete;
  CTimFreqRunState& operator=(const CTimFreqRunState&) = delete;

  // progressText := "%s:Trial::%d->%d(Channel::%d->%d)..." and message 32777 to progressWnd; 0.
  int updateProInfo(int trialTotal, int trialIdx, int chnlTotal, int chnlIdx);
  // The title of progressWnd; from another thread it becomes the progress line and is posted.
  int setProInfo(CString text);
  int updateMEGData();
  // Channels of the current trial that pass the channel filters; asks to widen the filters
  // when none pass, and the answers stay in channelType and visibleChannelsOnly.
  INT64 getTotalChnl4Spctm();
  int updateViewer();
  int checkTimeFreqChnlType(int type, CMDChannelqv* channel) { return tfa::checkTimeFreqChnlType(type, channel); }
  static double simpleFloat(double x) { return tfa::simpleFloat(x); }
  int getTrigShift(INT64 pos, INT64 shift, INT64 total, INT64& out) { return tfa::getTrigShift(pos, shift, total, out); }

  // The dataset's trial at index when the trial filters let it through, else null.
  CMDTrialqv* openCheckTril(int index);
  // Whether the trial mode takes trial (mode 0 only the current trial, 1 all, 2 those of the
  // trigger marks); 1 or 0.
  int checkTrl(int trial, int current);
  CMDChannelqv* checkTrlChnl(CMDTrialqv* trial, int channel) {
    return tfa::checkTrlChnl(dataset, trial, channel, channelFilter());
  }
  INT64 checkSelection(CMDTrialqv* trial, INT64& begin, INT64& end, bool whole) {
    return tfa::checkSelection(trial, begin, end, whole, log);
  }
  int padData4wavelet(INT64 begin, INT64 end, double* src, double* dst, INT64 n, bool removeMean) {
    return tfa::padData4wavelet(begin, end, src, dst, n, removeMean);
  }
  int matchAtiveControl(CMDTrialqv* trial, INT64& activeStart, INT64& activeEnd, INT64& controlStart,
                        INT64& controlEnd) {
    return tfa::matchAtiveControl(trial, activeStart, activeEnd, controlStart, controlEnd, log);
  }

  // The last progress line (the dialog's caption during a run); safe from every thread.
  CString getProgressText() const { return log.progress(); }
  // A message of the run: shown, or kept for the user-interface thread while log defers.
  int report(const CString& text, UINT type = MB_OK) { return log.report(text, type); }

  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* currentTrial = nullptr;
  CMDTrialqv* workTrial = nullptr;
  int trialMode = 0;
  CMarkerDataqv* trigger = nullptr;
  int goodTrialsOnly = 1;
  int recordedTrialsOnly = 1;
  int oneTriggerOneTrial = 1;
  int fixTriggerShift = 0;
  INT64 triggerShift = 0;
  int multiTrialResults = 1;
  int workTrialIndex = 0;
  int discardWorkTrial = 1;
  int goodChannelsOnly = 1;
  int visibleChannelsOnly = 1;
  int channelType = 1;
  int useControl = 0;
  INT64 activeStart = 0, activeEnd = 1;
  INT64 controlStart = 0, controlEnd = 1;
  int dcOffset = 0;
  int filterOn = 0;
  CTimFreqTrialFilter* filter = nullptr;
  CWnd* progressWnd = nullptr;
  CString analysisName = CString("Time-frequency analysis in progress");
  CWnd* viewerWnd = nullptr;
  std::atomic<bool> stopRequested{false};
  int computedTrials = 0;
  int firstTrial = 0, totalTrials = 0;
  int currentTrialIndex = -1;
  // The trial current when the run was prepared, current again when it ends (-1 none).
  int keptTrialIndex = -1;
  int channelsDone = 0;
  CTimFreqRunLog log;

 protected:
  // The trial a trial analysis reads samples from: the trial itself, or a filtered copy of it
  // when filterOn is set (kept in filteredTrial until the next trial). Null when filtering fails.
  CMDTrialqv* samplesOf(CMDTrialqv* trial);
  // Whether a trial analysis takes trial: the trial filters let it through and its active (and,
  // with useControl, its control) window lie inside it.
  bool takesTrial(CMDTrialqv* trial);
  // Holds in sampleTrial the samples of a trial taken, once the active and control windows are
  // found to be of one length (a message where they are not); false where it cannot.
  bool holdSamples(CMDTrialqv* trial);
  // The start of a dataset run over the current trial: the trial kept for the end, the active
  // window fitted to it, the trial range, and no result trial yet.
  void startTrialRange();
  std::unique_ptr<CMDTrialqv> filteredTrial;
  // The trial the samples are read from during a trial analysis.
  CMDTrialqv* sampleTrial = nullptr;

  tfa::ChannelFilter channelFilter() const { return {channelType, goodChannelsOnly, visibleChannelsOnly}; }
  // Claims the dataset's processing flag for this run; 0 with a message when another run holds it.
  int claimDataset();
  void releaseDataset();
  // claimDataset for a prepared run; when it fails, the rented result trial goes back and the
  // trial kept at the preparation is current again.
  int claimPreparedRun();
  // The rented result trial (if any) back to the dataset, and the trial kept at the preparation
  // current again.
  void returnResultTrial();
  // The start of a run whose preparation gave `prepared`: when it failed, the kept trial is
  // current again; with noChannelText, a run that would analyse no channel is refused with it
  // (and the result trial goes back); then the dataset is claimed and no trial counted yet.
  int beginPreparedRun(int prepared, const char* noChannelText);
  // Channel i of trial for a trial analysis, after its progress line: ch is the channel when
  // the channel filters take it, and the channel its samples are read from (sampleTrial's when
  // set) comes back; null when either is missing or holds fewer than `needed` samples.
  const CMDChannelqv* channelSamples(CMDTrialqv* trial, int i, CMDChannelqv*& ch, INT64 needed = 1);
  bool ownsProcessing = false;
};
