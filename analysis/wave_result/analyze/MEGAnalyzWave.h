// CMEGAnalyzWave ... CMEGAnalyzWavex: the settings shared by the wave analyses (trials, channels,
// active and control windows, sliding window, filter) and the run that hands each chosen trial
// and window to an analysis.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <functional>

class CArrayMEDataSetqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGFilterqv;
class CMarkerDataqv;
class CWnd;

class CMEGAnalyzWave {
 public:
  CMEGAnalyzWave() = default;
  CMEGAnalyzWave(const CMEGAnalyzWave& other) { *this = other; }
  CMEGAnalyzWave& operator=(const CMEGAnalyzWave& other);

  // Whether channel i passes the good and shown channel choices.
  int passesChannelLists(int i) const;
  // Whether the channel passes the channel-type, good and shown tests.
  int isWkChnl(CMDChannelqv* channel, INT64 index) const;
  // The number of work channels of the trial.
  INT64 getWorkChnl(CMDTrialqv* trial) const;
  // The progress ("%s %d->%d (%d->%d)...") or a status text as the title of progressWnd when it
  // is shown. Off the user-interface thread (the dialog's worker) the text is posted to it as
  // kStatusMessage (lParam a new CString the window deletes), which shows it when visible.
  static constexpr UINT kStatusMessage = 0x8000 + 9;  // WM_APP + 9
  int updateProgress(int total, int index);
  int setProInfo(const CString& text);
  // The list's current dataset and its current trial; 1 when a trial was found.
  int updateMEGData();
  int getSnsTimeData(CMDChannelqv* channel, INT64 first, INT64 last, double* out) const;
  // One new array of samples first..last per selected channel (null slots for the others).
  double** copySelectData(INT64 first, INT64 last, CMDTrialqv* trial, int goodOnly, int shownOnly, int type) const;
  int clearCopyData(double** data, int count) const;
  int setCohType(int) { return 1; }

  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  int channelType = 0;  // 0 all, 1 MEG, 2 EEG, 3 MEG and EEG
  int trialMode = 0;    // 0 current trial, 1 all trials, 2 trials of a trigger class
  CMarkerDataqv* triggerClass = nullptr;
  int syncToMarks = 0;
  int goodTrialsOnly = 1;
  int recordedTrialsOnly = 1;
  int oncePerTrial = 1;
  int selectedTrials = 0;
  int goodChannelsOnly = 1;
  int shownChannelsOnly = 1;
  int workChannels = 0;
  int channelsDone = 0;
  INT64 activeStart = 0, activeEnd = 0, activeSize = 0;
  double activeStartMs = 0, activeEndMs = 0;
  int controlOn = 0;
  INT64 controlStart = 0, controlEnd = 0, controlSize = 0;
  double controlStartMs = 0, controlEndMs = 0;
  int filterOn = 0;
  CMEGFilterqv* filter = nullptr;  // not owned
  INT64 windowSize = 10;
  INT64 windowStep = 1;
  INT64 sliceCount = 0;
  std::atomic<int> stopRequested{0};  // written by the interface thread, read by the run
  int totalTrials = 0;
  int firstTrial = 0;
  int currentTrialIndex = 0;
  int trialsDone = 0;
  CWnd* progressWnd = nullptr;
  CString name = CString("Waveform Analyzing");
  int groupOnly = 1;
  int leftRightOneRow = 1;
  // The status text the last run ended with.
  CString status;
};

class CMEGAnalyzWave02Prcs : public CMEGAnalyzWave {};

class CMEGAnalyzWavex : public CMEGAnalyzWave02Prcs {
 public:
  // The analysis of one trial and window (0 active, 1 control); 1 when it analysed the trial.
  using Step = int (*)(CMEGAnalyzWavex& self, CMDTrialqv* trial, int window);

 protected:
  int prepare();
  // The run over the chosen trials. The status of a run on the current trial says the trial has
  // been `oneWord` ("analyzed"); those over trials count the trials `doneWord` ("computed").
  int run(Step step, const char* oneWord, const char* doneWord);
  // The window checks of one trial; 1 when the step analysed it.
  int selectWindows(Step step, CMDTrialqv* trial);
  // Each channel i of trial t that passes the channel lists and has samples x in data: the
  // progress shown, then each(channel, i, x), counted in channelsDone when it returns 1; 0 from
  // each ends the walk with 0, a stop request ends it after that channel. 1 otherwise.
  int forListedChannels(CMDTrialqv* t, CMDTrialqv* data,
                        const std::function<int(CMDChannelqv* channel, int i, const double* x)>& each);
  // The active window first..last and the sliding window's size of a run on a given window.
  void setActiveWindow(INT64 first, INT64 last, INT64 window) {
    activeStart = first;
    activeEnd = last;
    windowSize = window;
  }
  // The checks every trial step starts with: the trial filters, the window bounds, the slice
  // count and the filter (which works on a copy: the dataset's samples are never changed).
  // Gives the first and last sample and the trial whose samples to read; 0 when rejected.
  int trialStepCommon(CMDTrialqv* trial, int window, INT64& first, INT64& last, CMDTrialqv*& data);
  // Deletes the filtered copy that trialStepCommon made, if any.
  void releaseData(CMDTrialqv* trial, CMDTrialqv* data) const;
};
