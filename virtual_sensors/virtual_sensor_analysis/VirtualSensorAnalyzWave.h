// The wave statistics analyzer of virtual wave sets: kurtosis, skewness, variance, standard
// deviation, minimum, mean, maximum, their absolute counterparts and RMS over a window of
// samples, per channel and per lobe group (pooled samples and mean of channel measures), for
// the current trial or every trial of the dataset.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dsp/math/statistic/RunStatistic.h"
#include "ui/RichInfo.h"
#include "virtual_sensors/virtual_sensor_data/WaveParamX.h"

#include <atomic>

// Messages of a statistics run to its dialog.
constexpr unsigned int kVsaProgressMessage = 0x8000 + 9;  // lParam: a new CString, the caption
constexpr unsigned int kVsaDoneMessage = 0x8000 + 10;     // the run has returned

class CArrayMEDataSetqv;
class CCoordinateProcessqv;
class CFaceVirtChnlWaveqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CVirtChnlWaveqv;
class CWaveAnalyzDataxStatisticsqv;
class CWnd;

// Members, data access and progress of the analyzers of virtual waves.
class CVirtualSensorAnalyzWave {
 public:
  CVirtualSensorAnalyzWave() = default;
  CVirtualSensorAnalyzWave(const CVirtualSensorAnalyzWave& other) { *this = other; }
  CVirtualSensorAnalyzWave& operator=(const CVirtualSensorAnalyzWave& other);

  // dataset, trial and waveSet from the dataset list's current dataset and trial; 1 when a wave
  // set was found.
  int updateMEGData();
  // The number of working channels of set; 0 without a dataset, and after "No Virtual wave or
  // data !" for a set without channels or samples.
  INT64 getWorkChnl(CFaceVirtChnlWaveqv* set);
  int isWkChnl(CVirtChnlWaveqv* channel, INT64 ignored) const;
  // Copies the working samples from..to (inclusive, only those the channel has) into out.
  int getSnsTimeData(CVirtChnlWaveqv* channel, INT64 from, INT64 to, double* out) const;
  // Captions of progressWnd: set directly on the user-interface thread (when it is visible),
  // posted as kVsaProgressMessage from a worker.
  int updateProgress(int channelCount, int channelIndex);
  int setProInfo(CString text);
  double** copySelectData(INT64, INT64, CFaceVirtChnlWaveqv*, int, int, int) { return nullptr; }
  int setCohType(int) { return 1; }
  int checkInitWaveAnalyzStatTmp(INT64, INT64, INT64, bool) { return 1; }
  int cleanWaveAnalyzStatTmp() { return 1; }

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* trial = nullptr;
  CMDTrialqv* workTrial = nullptr;
  CFaceVirtChnlWaveqv* waveSet = nullptr;
  CFaceVirtChnlWaveqv* waveSet2 = nullptr;
  CCoordinateProcessqv* coordinateProcess = nullptr;
  int trialMode = 0;  // 0 current trial, 1 all trials, 2 the trials of the marks
  CMarkerDataqv* markers = nullptr;
  int shiftToMarks = 0;
  int onePerTrial = 1;
  int goodOnly = 1;
  int visibleOnly = 1;
  int workChannelCount = 0;
  int analysedCount = 0;
  INT64 windowStart = 0;
  INT64 windowEnd = 0;
  INT64 windowSamples = 0;
  double windowStartMs = 0;
  double windowEndMs = 0;
  int secondWindowOn = 0;
  INT64 secondWindowStart = 0;
  INT64 secondWindowEnd = 0;
  int rentWorkTrial = 0;
  int rentWorkTrialKey = 0;
  INT64 slideWindow = 10;
  INT64 slideStep = 1;
  INT64 sliceCount = 0;
  // Written by the user interface thread (Stop, Start) while a worker reads it between channels.
  std::atomic<int> stopRequest{0};
  int trialCount = 0;
  int firstTrial = 0;
  int currentTrial = 0;
  int computedCount = 0;
  int groupOnly = 1;
  int leftRightOneRow = 1;
  int packageID = 0;
  int showResults = 0;
  CWnd* progressWnd = nullptr;
  CString analyzerName = CString("Waveform Analyzing");
};

class CVirtualSensorAnalyzWave02Prcs : public CVirtualSensorAnalyzWave {};
class CVirtualSensorAnalyzWaveqv : public CVirtualSensorAnalyzWave02Prcs {};

// Result members and the operations on WAVE_PARAMX records.
class CVirtualSensorAnalyzWaveqvStatistic : public CVirtualSensorAnalyzWaveqv {
 public:
  // The eleven measures of p from s; count = n, or s's number of values for n = -1.
  static int setRs2Param(const CRunStatistic& s, WAVE_PARAMX& p, int n);
  // Adds s's measures into the mean accumulator p; the first member (count 0) seeds every
  // measure, so the extremes are the members' own.
  static int addRunStatistic2WaveParameters(const CRunStatistic& s, WAVE_PARAMX& p);
  // Divides the summed measures by n (-1: p's count); 0 when n < 1.
  static int scaleWaveParameters(WAVE_PARAMX& p, int n);
  static int setParam2Param(const WAVE_PARAMX& from, WAVE_PARAMX& to, int n);
  static int setTrialInfo2WaveAnlyzStatData(CFaceVirtChnlWaveqv* set, CWaveAnalyzDataxStatisticsqv* data) {
    return set && data ? 1 : 0;
  }

  CRunStatistic runStatistic;
  int algorithm = 0;  // the measure chosen in the dialog; shown, not used in computing
  int useSlidingWindow = 0;
  CString resultText;
  CString resultCaption;  // the caption the result text is shown under
  // Set by the owner of a worker run: the result window is not opened from the worker; the
  // owner shows resultText under resultCaption on its own thread when the run ends.
  int holdResultWindow = 0;
  CRichInfoqv resultInfo;
};

// One window over the channels of a set.
class CVirtualSensorAnalyzWaveqvStatistic03Chnl : public CVirtualSensorAnalyzWaveqvStatistic {
 public:
  // Per channel and pooled per group: channels' waveParam, the set's grpPooledParam.
  int analyzStatisticOnce(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv* set2, INT64 start, INT64 end);
  // Per group as the mean of the channel measures: the set's grpMeanParam and waveParamAll.
  int analyzStatisticOnceP(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv* set2, INT64 start, INT64 end);
  // Pooled per brain-area region 1 to 8 of the head-frame labels of coordinateProcess (group k
  // takes region k + 1) and over all channels; shows the table and stores nothing. Each working
  // channel gets its wave-analysis result of slot 0 with its statistics data first; 0 when one
  // cannot be had or there is no coordinateProcess.
  int analyzStatisticOnceX(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv* set2, INT64 start, INT64 end);

 protected:
  enum class GroupMode { pooled, meanOfMeasures, brainArea };
  int analyzeGroups(CFaceVirtChnlWaveqv* set, INT64 start, INT64 end, GroupMode mode);
  CString groupTable(const WAVE_PARAMX* groups, bool brainAreas = false) const;
};

class CVirtualSensorAnalyzWaveqvStatistic03ChnlSld : public CVirtualSensorAnalyzWaveqvStatistic03Chnl {
 public:
  // Walks the working channels with samples, each of which must already hold its wave-analysis
  // result of slot 0 (its statistics data is made when missing); without sliding windows
  // runStatistic is fed each channel's samples start..end. analysedCount counts the channels;
  // stopRequest ends the walk. 1, or 0 for a null set or a channel without its result; nothing
  // is stored.
  int analyzStatisticSlid(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv* set2, INT64 start, INT64 end);
};

// The windows of one set.
class CVirtualSensorAnalyzWaveqvStatistic06Trl : public CVirtualSensorAnalyzWaveqvStatistic03ChnlSld {
 public:
  // Window which (0 first, 1 second) of set; 1 when both the pooled and the mean-of-measures
  // analyses were made, 0 when the window was skipped or an analysis failed.
  int statistic4Trials(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv* set2, int which);
};

// Runs over trials; the worker's entry is analyzWaveStatistic.
class CVirtualSensorAnalyzWaveqvStatisticqv : public CVirtualSensorAnalyzWaveqvStatistic06Trl {
 public:
  int analyzWaveStatistic();
  int _01analyzWaveStatistPrepare();
  int _02analyzWaveStatistComplete();
  // The first window (and the second when it is on) of set; 1 when every window analysed was
  // analysed successfully.
  int analyzWaveStatistSelectClass(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv* set2);
  int analyzWaveStatist4SlctWnd(INT64 start, INT64 end, INT64 window);

 private:
  // 1 done, 0 failed, -1 failed with its own outcome text.
  int runTrials(CString& outcome);
};
