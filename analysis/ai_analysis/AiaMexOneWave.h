// CAiaMexOneWave and CAiaMexOneWaveqv: the AI analysis of one wave against the wave-disease
// knowledge base. The base layer holds the analysis settings and the post-processing of marks
// that every comparison shares (shadow suppression, ratios, latencies); the file layer adds the
// criteria (HFO) work area; the complete class owns the analysis and diagnosis dialogs and keeps
// the host callback that shows a trial and sample.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <functional>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CChnlAiParamqv;
class CFilterDcLtSettingqv;
class CManageOneWaveDiseaseqv;
class CMarkerData;
class CMDTrialqv;
class CMEGDataqv;
class CMEGFilterqv;
class CWnd;
class CDlgAiAnalyzeWaveDisease;
class CDlgAiMarkDiagnosis;
struct AI_CRITERIA_WORK;
struct AiaCriteriaFilters;
struct AiaCriteriaLimits;
struct AiaCriteriaStats;
class CKbMeWaveCriteria;
class CKbMeStatisticqv;
class COneWaveDiseaseqv;
class CMarkerDataqv;
struct AiaScanChannel;

// Range of absolute sample values: flag, then the smallest, the middle and the largest; the last
// two values stay 0.
struct DATA_PARAMX {
  INT32 flag = 0;
  double values[5] = {0, 0, 0, 0, 0};
};

class CAiaMexOneWave {
 public:
  CAiaMexOneWave() = default;
  CAiaMexOneWave(const CAiaMexOneWave&) = delete;
  CAiaMexOneWave& operator=(const CAiaMexOneWave&) = delete;
  // Deletes the three filter objects.
  virtual ~CAiaMexOneWave();

  // dataset = the list's current dataset (when the list is set), trial = its current trial; 1
  // when a trial was found.
  int updateMEGData();
  // Whether channel index of trial takes part: chnlType 1 MEG, 2 EEG, otherwise every channel;
  // with visibleOnly only channels the dataset shows for all trials.
  bool isChosenChannel(CMDTrialqv* trial, int index, int chnlType) const;

  // Deletes, for each mark in list order, every other mark that starts less than minDistance
  // samples from it and is weaker; equal strengths stay. 0 for null marks or minDistance <= 0.
  int removeShadowMark(CMarkerData* marks, INT64 minDistance);
  // ratio = value / largest |value| and strength = ratio^2 for every point; 0 without points
  // or when the largest |value| is not positive.
  int setMarkM2r(CMarkerData* marks);
  // Start and end times in ms from the samples with the dataset's rate and pre-trigger time;
  // the number of points, 0 without marks or dataset.
  int setMarkLatency(CMarkerData* marks);
  // The same with the given rate and pre-trigger time; 0 for a rate that is not positive.
  static int setMarkLatency(CMarkerData* marks, double rate, double preTriggerMs);

  CArrayMEDataSetqv* datasets = nullptr;  // not owned
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* trial = nullptr;
  CManageOneWaveDiseaseqv* manager = nullptr;  // not owned
  INT32 allItems = 0;
  INT32 maxEvents = 100;
  INT32 allTrials = 0;
  INT32 visibleOnly = 1;
  INT32 activeOnly = 0;
  INT32 filterModified = 0;
  CMEGFilterqv* aiFilter = nullptr;        // band pass of the analysis; owned, made on first need
  CMEGFilterqv* lowPassFilter = nullptr;   // low-pass only, of the criteria detection; owned
  CMEGFilterqv* highPassFilter = nullptr;  // high-pass only, of the criteria detection; owned
  CWnd* parent = nullptr;
  double threshold = 0.5;
  double minR = -0.0001;
  double maxR = 0.0001;
};

class CAiaMexOneWave02PrepareData : public CAiaMexOneWave {
 public:
  CAiaMexOneWave02PrepareData() = default;
  ~CAiaMexOneWave02PrepareData() override = default;

  // Over the chosen channels, the smallest and largest |sample| and their mean into out (flag 1).
  // 0 without trial, out or dataset, or when the trial has no channel or sample.
  int findDataParameters(CMDTrialqv* trial, DATA_PARAMX* out, int chnlType);
  // Every sample x of the chosen channels becomes (x - m) / m; 0 without trial, dataset or
  // samples, or for m = 0 (the samples are then left).
  int poissonNormalizeTrial(CMDTrialqv* trial, double m, int chnlType);
  // Filters trial trialIndex of data at its rate with the record's filter settings (the user's AI filter's
  // pass bands in their place once it was set up; the record keeps its own). Makes aiFilter when
  // missing. 0 without record, data or the record's settings, or when aiFilter cannot be made.
  // The comparisons keep the trial's samples aside and put them back after the scan, so the
  // dataset is left as it was.
  int matchFilter(COneWaveDiseaseqv* record, CMEGDataqv* data, int trialIndex);
  // The low- and high-pass switches and cut-offs of the user's AI filter into settings; 0 for
  // null settings, without aiFilter or while the AI filter has not been set up.
  int addModify2Filter(CFilterDcLtSettingqv* settings);
  // Opens the filter settings dialog of the user's AI filter for the dataset (made when missing;
  // first filled from the knowledge base's current record, after "Reset the modified filter setup
  // with current AI item?!" once it was set up) and sets filterModified. 0 without manager.
  int setupFilterBp();
};

class CAiaMexOneWave03WaveMatch : public CAiaMexOneWave02PrepareData {
 public:
  CAiaMexOneWave03WaveMatch() = default;
  ~CAiaMexOneWave03WaveMatch() override = default;

  // Slides the sample (params: L centred values and their SD) over the chosen channels of trial
  // (null: the analyser's trial) and appends, for every window whose best channel's |r| is above
  // |threshold|, a point: trialIndex, that channel, samples i .. i + L, times in ms from the
  // dataset's rate and pre-trigger time, ratio r, strength r^2, value 0. minR and maxR take in
  // every coefficient met. 0 without trial, marks, params or centred values, dataset or a
  // positive rate, without channels or when the trial is not longer than the sample, or when a
  // point cannot be added.
  int aiaTrial(CMDTrialqv* trial, int trialIndex, CMarkerData* marks, CChnlAiParamqv* params, int chnlType);
  // The same on the trial's current channel alone (no fallback to the analyser's trial, no
  // visibility rule), marking |r| at or above |threshold|. The channel must suit chnlType: 1 MEG,
  // 2 EEG, otherwise any channel that is not MEG; 0 else.
  int aiaActSns(CMDTrialqv* trial, int trialIndex, CMarkerData* marks, CChnlAiParamqv* params, int chnlType);


  // Slides a window of the item's length W over the chosen channels of trial (null: the
  // analyser's trial) and, per window and switched-on test with a marker class (SD peak, kurtosis,
  // skewness), appends a point on the channel whose statistic is largest in absolute value and
  // above the item's limit: samples s .. s + W, times in ms, value = that statistic. Each class
  // given gets its description with its test's limit. 0 without trial, item, dataset or a
  // positive rate, without channels or when the trial is not longer than W, or when a point
  // cannot be added.
  int aiaStatTrial(CMDTrialqv* trial, int trialIndex, CMarkerData* sdPeakMarks, CMarkerData* kurtosisMarks,
                   CMarkerData* skewnessMarks, CKbMeStatisticqv* item, int chnlType);
  // The same on the trial's current channel alone (no fallback, no visibility rule; the channel
  // must suit chnlType as for aiaActSns): every passing window, value = the test's limit.
  int aiaStatActSns(CMDTrialqv* trial, int trialIndex, CMarkerData* sdPeakMarks, CMarkerData* kurtosisMarks,
                    CMarkerData* skewnessMarks, CKbMeStatisticqv* item, int chnlType);

  // minR = maxR = 0, then every record (allItems) or the current one.
  int aiMatch2SampleWaveX();
  // Compare the trials to analyse (allTrials: every one, else the current one) with every record
  // holding a wave sample, or with the current record, and file one marker class per record in
  // the dataset's AI wave-to-disease markers, its points freed of shadows within the sample's
  // length and labelled as a suggestion. A null dataset means the list's current one. 0 (nothing
  // filed) without dataset, a positive rate or a usable sample (after "No AI Knowledge
  // database? ..."), when a sample cannot take the data rate or when a scan fails.
  int aiMatch2AllSampleWaves(CMEGDataqv* data);
  int aiMatch2ActSampleWaves(CMEGDataqv* data);
  // The same with the statistic records: one class per switched-on test (SD peak, kurtosis,
  // skewness), ratios from the values, shadows within the window length removed. "No
  // statistical parameters!?" when no record holds a statistic.
  int aiMatch2AllStatistics();
  int aiMatch2ActStatistic();

 private:
  int matchSampleRecords(const std::vector<COneWaveDiseaseqv*>& records);
  int matchStatisticRecords(const std::vector<COneWaveDiseaseqv*>& records);

 protected:
  // body(trial, index) for each trial to analyse (a missing one skipped), which becomes trial;
  // stops with 0 at the first body that answers 0.
  int eachTrialToAnalyse(const std::function<int(CMDTrialqv*, int)>& body);
  // scan() on the trial filtered for record; the trial's samples are put back afterwards.
  int filteredScan(COneWaveDiseaseqv* record, int trialIndex, const std::function<int()>& scan);
  // The channels with samples as long as the first channel's, for the scans; rate and dataset
  // checked. False when the dataset or its rate is missing.
  bool scanInputs(CMDTrialqv* trial, const std::vector<int>& channels, std::vector<AiaScanChannel>& out,
                  double& rate) const;
  // The current channel of trial when it suits chnlType, else -1.
  static int suitedCurrentChannel(CMDTrialqv* trial, int chnlType);
  int scanChannels(CMDTrialqv* trial, int trialIndex, CMarkerData* marks, const CChnlAiParamqv& params,
                   const std::vector<int>& channels, bool acceptEqual);
  int scanStatistics(CMDTrialqv* trial, int trialIndex, CMarkerData* marks[3], CKbMeStatisticqv& item,
                     const std::vector<int>& channels, bool oneChannel);
};

class CAiaMexOneWave09File : public CAiaMexOneWave03WaveMatch {
 public:
  CAiaMexOneWave09File() = default;
  ~CAiaMexOneWave09File() override;

  AI_CRITERIA_WORK* criteriaWork = nullptr;  // owned; made on first need

  // The item's sizes at rate R from its cycles, mean frequency and high-pass cut-off (its own
  // filter settings): solveSize, wndSeconds, wndSize, gapSeconds, gapSize. 0 (item untouched)
  // without item or filter settings, or for sizes that cannot be formed.
  static int setCriteriaSizes(CKbMeWaveCriteria* item, double rate);
  // The three filters from the item's own settings, after asking to switch on a missing high- or
  // low-pass; with the user's AI filter set up, its power-noise removal and DC-offset choices go
  // into the item first. aiFilter takes the band, lowPassFilter the band without its high pass,
  // highPassFilter without its low pass. 0 without item or settings, for a high-pass cut-off
  // above the low-pass one (after its message) or when a filter object cannot be made.
  int setupCriteriaFilters(CKbMeWaveCriteria* item);
  // The three filter objects made ready for trials of n samples at rate R, their coefficients
  // prepared for the method of their settings, and the detection's filters that run them one
  // array at a time (aiFilterC): the raw samples through lowPassFilter and aiFilter, the turn
  // counts through highPassFilter. The objects share their work buffers, so the filters run on
  // one thread. 0 before setupCriteriaFilters made the objects.
  int prepareCriteriaFilters(double rate, INT64 n, AiaCriteriaFilters& out);
  // The item's lower limits, minDistance = gapSize + wndSize and the analyser's maxEvents.
  void criteriaLimits(const CKbMeWaveCriteria& item, AiaCriteriaLimits& out) const;
  // Appends to the class's description the statistics of its signal and the item's ranges and sizes.
  static void describeCriteriaMarks(CMarkerData* marks, const AiaCriteriaStats& stats, const CKbMeWaveCriteria& item);
  // The criteria (HFO) run with the knowledge base's current record on the trials to analyse: the
  // amplitude, frequency-domain and product classes filed in the dataset's AI wave-to-disease
  // markers, labelled as suggestions. 0 (nothing filed) without work area, dataset, a positive
  // rate or a criteria record ("No HFO creteria!?"), when the filters cannot be set up or a
  // trial cannot be scanned. The channels' samples are not written: with "Save to New Trials"
  // and a signal to show, each analysed trial gets a new trial holding that signal, added to the
  // dataset once every trial was scanned.
  int aiMatch2Criteria();
  // Every chosen channel (activeOnly: the current one) of trial, from its raw samples (the
  // backup, else the samples), into marks (amplitude, frequency domain, product) and the work
  // area's statistics. "Filter settings and sampling-rate error!?" and 0 when the low-pass
  // cut-off is not above the high-pass one or not below half the rate, or the rate is below the
  // item's minimum; 0 without item, settings, channels or samples. With saveToTrials and a
  // signal to show, the trial "<name> AP<signal>Data" built with that signal of each channel
  // scanned goes to the work area's trials to add.
  int scanTrialCriteria(CMDTrialqv* trial, int trialIndex, CMarkerData* const marks[3], int chnlType,
                        CKbMeWaveCriteria* item);
  // Rate, ratios, record texts, descriptions and times of the three classes, then files them;
  // each class filed leaves `marks` (the dataset owns it), one that could not be filed stays.
  // When none of them holds a point, asks "No mark? would like to learn to adjust the
  // parameters?"; Yes adds the learned record (learnCriteriaRecord).
  int finishCriteriaMarkers(std::unique_ptr<CMarkerDataqv> (&marks)[3], COneWaveDiseaseqv* record,
                            CKbMeWaveCriteria& item);
  // Adds to the knowledge base a copy of record (diseases, filter settings and all) under a new
  // uid whose criteria item is item with its ranges from the run's statistics: amplitude,
  // frequency domain and product each from the block's mean to its maximum. The current record
  // stays. 0 (nothing added) without knowledge base, record, work area or criteria item.
  int learnCriteriaRecord(COneWaveDiseaseqv* record, const CKbMeWaveCriteria& item);
  // signal into channel channelIndex of the work area's new trial, sample by sample as far as
  // both reach; 0 without new trial, channel or samples.
  int copySignal2Trial(int channelIndex, const std::vector<double>& signal);
};

class CAiaMexOneWaveqv : public CAiaMexOneWave09File {
 public:
  CAiaMexOneWaveqv() = default;
  // Deletes the two dialogs before the work area and filters they point to.
  ~CAiaMexOneWaveqv() override;

  // With create set and no work area, makes one with its initial values; the work area or null.
  AI_CRITERIA_WORK* getCriteriaWork(int create);

  // Takes the non-null arguments (the list's current dataset and trial with the list), makes the
  // analysis dialog on first use, shows and loads it; 1.
  int showDlgAiAnalyzeW2D(CWnd* parent, CString title, CManageOneWaveDiseaseqv* manager, CArrayMEDataSetqv* list);
  // The same for the diagnosis dialog, which gets the list and the parent; 1.
  int showDlgAiMarkDiagnosis(CArrayMEDataSetqv* list, CWnd* parent);
  // Hands the callback to the diagnosis dialog when that exists (before, it is dropped: the
  // caller hands it over after showDlgAiMarkDiagnosis); 1.
  int setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool));
  // Reloads the diagnosis dialog with parent while it exists and is hidden; the other arguments
  // are not used.
  int updateDlgs(CWnd* parent, CMEGDataqv* data, UINT flags);

  CDlgAiAnalyzeWaveDisease* dlgAnalyze = nullptr;  // owned; made on first show
  CDlgAiMarkDiagnosis* dlgDiagnosis = nullptr;     // owned; made on first show
};
