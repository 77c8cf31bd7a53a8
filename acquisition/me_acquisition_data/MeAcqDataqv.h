// CMeAcqData ... CMeAcqDataqv: the acquired data set that one monitoring or recording run fills:
// its trials, record information, trial files, per-channel flags, selection, marker stores,
// localisation, display settings and the acquisition counters. Every data member is declared in
// the base; the layers add operations only and none is virtual.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "acquisition/me_acquisition_data/AcqElectrodeSeegFiles.h"
#include "core/colour/M3DIndex2Color.h"
#include "core/geometry/Fiducial.h"
#include "core/markers/MarkerManager.h"
#include "core/markers/TrigScanPrep.h"
#include "core/sensors/electric/MEGRecordInfo09File.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "core/settings/FilterDcLtSetting.h"

class CArchive;
class CFileException;
class CMeAcqTrialqv;
class CEEGelectrodeqv;
class CMarkerDataqv;
struct TrigScanParam;
struct TrigCheckKind;
class CMeAcgChannelqv;
class CMEGSensorqv;
class CStimTrigqv;
class CDocument;
class CWnd;
class CAcqChnlGeomqv;
template <class T>
class CDadodavozArray;
class CDlgAcqMEGManager;
class CDlgAcqMagsensorSetup;
class CDlgAcqEegManager;
class CDlgAcqElectrodeSetup;

// Acquisition status values (acqStatus).
enum AcqStatus : int {
  kAcqNone = -1,
  kAcqMonitRepeat = 2,
  kAcqMonitoring = 3,
  kAcqMonitEnded = 4,
  kAcqRecording = 5,
  kAcqRecordEnded = 6,
  kAcqSaving = 7,
  kAcqSaved = 8,
  // The recording stopped before its planned end (a save failed or the next trial was not ready):
  // unlike 6 it tells the host that samples after the stop were not taken.
  kAcqRecordEndedEarly = 9,
};

// One consistent reading of the acquisition counters, derived from the single sample counter.
struct AcqPosition {
  INT64 total = 0;        // samples acquired since the run started
  INT64 samples = 0;      // samples of the current trial treated as acquired
  INT64 trialIndex = 0;   // trial being filled (0 while monitoring: the one trial is reused)
  INT64 switchCount = 0;  // trial switches since the run started
};

class CMeAcqData {
 public:
  CMeAcqData();
  ~CMeAcqData();
  // The data set owns its trials and flag arrays: never copied member-wise.
  CMeAcqData(const CMeAcqData&) = delete;
  CMeAcqData& operator=(const CMeAcqData&) = delete;

  // Trials.
  int getTotalTrial() const { return trialCount; }
  int getCurrentTrialIndx() const { return currentTrial; }
  CMeAcqTrialqv* getTrialRecord(int trial, int noLoad);
  int openTrialRecord(int trial);
  int getTrialComments(int trial);
  int getTrialRecordVirtual(int& real, int& virt, int mode);
  CString getTrialFilePath(int trial) const;
  CString getTrialFileName(int trial) const;
  int _cleanTrialRecord();
  int setDataL2F(int trials, int channels, INT64 samples, const int32_t* block);
  int applyMEGSnsrGainDirTrial(int trial, bool flag);

  // Current trial and its channels.
  int getTotalChannel(int trial) const;
  INT64 getTotalSample() const;
  INT64 getAcqSample() const { return getTotalSample(); }
  int getCurntTrialChannelSample(int& channels, INT64& samples);
  int getCurntTrialCSD(int* channels, INT64* samples, CMeAcqTrialqv** trial) const;
  int getDataB(int& trials, int& channels, INT64& samples, double*& data) const;
  int hasData2Draw() const;
  double* getCurntTrialCurntChannDataWave() const;
  double* getChannMEGData(int channel, int trial) const;
  int getChannMEGDataS(INT64& count, double*& data, int trial, int channel) const;
  CString getCurrentTrialChannelName(int channel) const;
  int setCurrentChannel(int trial, int channel);
  int setChannelName(const CString& name, int channel, int trial, bool flag);
  int setChannelPos(int trial, int channel, double x, double y, double z);
  int setChannelType(int type, int show, int channel, int trial);
  int getChannelTypeX(int& type, int& show, int channel, int trial) const;

  // Record information and time.
  CMEGRecordInfoqv* getMEGRecordInfoqv() { return &recordInfo; }
  int setMEGRecordInfoqv(const CMEGRecordInfoqv* info);
  double getSampleRate();
  INT64 getPreTrigPts() const { return recordInfo.preTrigPts; }
  double getPreTrigMsc();
  double getLatency4ptSecond(INT64 sample);
  INT64 getPts4LatencyMs(double ms);
  double dataPoints2TimeMs(INT64 samples);
  INT64 timeMs2DataPoints(double ms) const;
  int getAverageTrigValue() const { return recordInfo.averageTrigValue; }
  int getTotalTrigs();
  CString getSessionName() const { return sessionName; }
  int setSessionName(const CString& name) {
    sessionName = name;
    return 1;
  }
  int reset4Acq();

  // The acquisition counters. The driver's reader publishes the samples acquired since the run
  // started (release); everything else derives trial, position and switches from one reading:
  // with N samples per trial, total T is sample T % N of switch T / N (a full trial switches).
  void publishAcqSamples(INT64 total);
  AcqPosition getAcqPosition() const;

  // Channel flags for all trials.
  int checkInitChnlParam(CMeAcqTrialqv* trial);
  int checkInitChnlParam4AcqChnlGeom(CDadodavozArray<CAcqChnlGeomqv*>* list);
  int _cleanChnlParam();

  // Selection and values.
  int setSelect(INT64 a, INT64 b);
  INT64 getSelect(INT64& begin, INT64& end);
  INT64 nextSelect(INT64 step, bool wrap);
  double getSelectDataRecord(int channel, INT64 from, INT64 to) const;
  double getSelectDataMonit(int channel, INT64 from, INT64 to) const { return getSelectDataRecord(channel, from, to); }
  CString getSelectDataValueUnitRecord(int channel, INT64 from, INT64 to, int peak) const;
  CString getSelectDataValueUnitMonit(int channel, INT64 from, INT64 to, int peak) const {
    return getSelectDataValueUnitRecord(channel, from, to, peak);
  }
  CString getSelectUnitRecord(int channel) const;
  CString getSelectUnitMonit(int channel) const { return getSelectUnitRecord(channel); }

  // Paths and folders.
  int _checkFindFile(CString& path);
  CString _checkGetFileSameFold4Path(CString& path);
  static int checkCreateDir(const CString& folder);
  static int makeSurePathExist(const CString& path, int isFilePath);
  static int makeSurePathExistc(const TCHAR* path, int isFilePath);
  static int pickFoldDir(CString& folder);

  // Stimulus triggers received during a run, as marker classes of the trigger record.
  int setAcqStimTrig2Data(const CStimTrigqv* stim);

  // Marker stores.
  CMarkerManagerqv* getTrigManager() { return &trigManager; }
  CMarkerManagerqv* getTrigRecord() { return &trigRecord; }
  CMarkerManagerqv* getMarkerManager() { return &markerManager; }
  CMarkerManagerqv* getSegmentManager() { return &segmentManager; }
  CMarkerManagerqv* getClassManager() { return &classManager; }
  CMarkerManagerqv* getThreshodMkManager() { return &thresholdMarks; }
  CMarkerManagerqv* getPatternMkManager() { return &patternMarks; }
  CMarkerManagerqv* getAiMarkWave2Disease() { return &aiWave2Disease; }
  CMarkerManagerqv* getMkManagerSelect4Move() { return &select4Move; }

  // True while a run writes into the trials: loads and edits of trials are refused then.
  bool isAcquiring() const {
    const int s = acqStatus.load(std::memory_order_acquire);
    return s == kAcqMonitoring || s == kAcqRecording;
  }

  static int m_nIntvl4PrcDrw;

  // Trials.
  int trialCount = 0;
  int currentTrial = 0;
  int virtualTrialCount = 0;
  int realTrialCount = 0;
  CMeAcqTrialqv** trials = nullptr;  // null or exactly trialCount slots; a slot may be null
  // Acquisition counters: acqSampleTotal is the one monotonic counter; the three below are
  // derived from it when it is published and kept for readers of a single value.
  std::atomic<INT64> acqSampleTotal{0};
  std::atomic<INT64> acqSamplePos{-1};
  std::atomic<INT64> acqSampleCount{-1};
  std::atomic<INT64> trialSwitchCount{0};
  CMEGRecordInfoqv recordInfo;
  CStringArray trialPaths;
  CString recordFolder;
  CString workFolder;
  CString dataSetName;
  CString dataSetFilePath;
  CString trialListText;
  int trialListValue = 1;
  CString sessionName;
  CHeadLocalizationqv headLocation;
  CFiducialqv eegFiducials;
  CFiducialqv eegWorkFiducials;
  // Marker stores, in the order of the data-set file; select4Move last.
  CMarkerManagerqv trigManager;
  CMarkerManagerqv trigRecord;
  CMarkerManagerqv markerManager;
  CMarkerManagerqv segmentManager;
  CMarkerManagerqv classManager;
  CMarkerManagerqv thresholdMarks;
  CMarkerManagerqv patternMarks;
  CMarkerManagerqv aiWave2Disease;
  CMarkerManagerqv select4Move;
  int markLineKind = 1;
  CDocument* ownerDocument = nullptr;
  // Filter settings and segment removal.
  CFilterDcLtSettingqv filterSettings;
  CFilterDcLtSettingqv spareFilterSettings;
  LONGLONG spareFilterValue = 0;
  INT64 filterChangeCount = 0;
  int segmentsRemoved = 0;
  int segmentHoldMode = 1;
  CM3DIndex2Colorqv colourMap;
  // Per-channel flags for all trials: all sized to chnlParamCount or all null.
  int chnlParamCount = 0;
  int* goodChnl = nullptr;
  int* showChnl = nullptr;
  int* selectChnl = nullptr;
  int* enableChnl = nullptr;
  // Sensor display switches.
  int showMEGSensor = 1;
  int showMEGSensorActive = 1;
  int showSensor2DOverlap = 1;
  int sensorSize2D = 4;
  // Dewar region of interest: x min, x max, y min, y max, z min, z max, and the extents.
  double dewarRegion[6] = {-90, 90, 20, 120, -100, 100};
  double dewarExtent[3] = {180, 100, 200};
  int dewarDisplay[4] = {0, 0x0000FF00, static_cast<int>(0xFF00FF00u), 0};
  // Display settings.
  double zoomMEGSensor = 0.005;
  double zoomMEGRef = 0.001;
  double zoomEEGSensor = 0.001;
  double zoomEEGRef = 0.001;
  double zoomTrig = 180.0;
  double zoomAccelerometer = 128.0;
  double zoomKind420 = 1.0;
  double zoomOthers = 0.001;
  double timeScaleX = 1.0;
  int showVirtualChannels = 1;
  double megMapColour[4] = {0, 0, 0, 0};         // negative step, positive step, upper, lower
  double eegMapColour[4] = {-1.0, 1.0, 1.0, -1.0};
  CPtrArray viewers;  // CWnd*, not owned
  int showInfoInt1 = 1;
  int showInfoInt2 = 1;
  int showInfoInt3 = 0;
  int showInfoInt4 = 512;
  double showInfoValue1 = 4.0;
  double showInfoValue2 = 1.0;
  double showInfoValue3 = 1.0;
  double showInfoValue4 = 0.0;
  double showInfoValue5 = 100.0;
  int displayChanged = 1;
  CString megOthersText;
  // EEG information kept by the data-set file.
  int eegInfoInt1 = 1;
  double eegInfoValue1 = 3.0;
  int eegInfoInt2 = 2;
  double eegInfoValue2 = 0.0;
  double eegInfoValue3 = 100.0;
  // Selection of the current trial, first and last sample.
  INT64 selectBegin = 1;
  INT64 selectEnd = 1;
  // Closing values of the data-set file.
  int acqInfoInt1 = 1;
  int acqInfoInt2 = 1;
  double acqInfoValue1 = 2.0;
  int syncView = 1;
  INT64 syncPointCount = 10;
  int invertHighlight = 0;
  int acqInfoInt3 = 1;
  int acqInfoInt4 = 1;
  int acqInfoInt5 = 0;
  int acqInfoInt6 = 0;
  int acqInfoInt7 = 0;
  // Acquisition status and recording hand-over.
  std::atomic<int> acqStatus{kAcqNone};
  // Not 0 while a processing step works on the data set; views that draw from it show a note
  // instead of the data meanwhile. Not stored in the data-set file.
  std::atomic<int> processingFlag{0};
  int recordMode = 0;
  int switchMode = 0;
  void* saveThread = nullptr;  // the recorder's worker handles; owned by the recording layer
  void* openThread = nullptr;

 protected:
  // The slot of a trial index (-1 current) clamped into the trials; null when none.
  CMeAcqTrialqv* clampedTrial(int trial) const;
  // The slot of a trial index (-1 current) tested against the trials; null outside.
  CMeAcqTrialqv* testedTrial(int trial) const;
  // The current trial's channel (-1 its current one) when inside the trial, else null.
  CMeAcgChannelqv* currentTrialChannel(int channel) const;
  // Releases one trial with its common-reference unit.
  static void releaseTrial(CMeAcqTrialqv* trial);
  // openTrialRecord without the recording layer: a trial in memory is made current; one that
  // lives only in its file cannot be had here.
  int openTrialInMemory(int trial);
  // The recording layer's review load, set by that layer: the operations of every layer below it
  // reach trials on disk through openTrialRecord (no layer has virtual functions).
  using TrialLoader = int (*)(CMeAcqData& data, int trial);
  TrialLoader trialLoader = nullptr;
  // Stores a rate <= 0 back as 1e-15; true when it did.
  bool fixRate();
  // The folder searched for a file not found where its path says: the folder of the last file
  // found (workFolder), else the process's current directory. The process's current directory
  // is never changed: it is shared with the recorder's threads.
  CString searchFolder() const;
  // Finds the file in the search folder under the path's file name; path becomes the full path.
  bool findInSearchFolder(CString& path);
  // Asks the user for the file; 1 chosen (path and workFolder set), 0 not.
  int askForFile(CString& path, int& filterIndex);
  // The filter index each finding operation remembers across calls.
  int findFileFilterIndex = 1;
  int sameFoldFilterIndex = 1;
};

// Sensor information over all trials.
class CMeAcqData00sensorInf : public CMeAcqData {
 public:
  int updateCoilADimension(int trial);
  int replaceDataChannlName(const CString& oldName, const CString& newName, int value, bool flag);
  int initSensorInfo(int a, int channel, int b, int c, int d, double e, double f, double g, double h);
  int getChannelPos(int trial, int channel, double& x, double& y, double& z) const;
  CMEGSensorqv* getMEGSensorqv(int channel, int trial) const;
  int setMEGSensorParameter(const CMEGSensorqv* sensor, int a, int trial, int all);
  int setMEGSensorAll(const CMEGSensorqv* sensor, int a, int trial, int all);
  int setMEGSensorName(const CString& name, const CString& shownName, int channel, int trial, int all);
  static bool getShow4SensorType01(int type);
  int findSensorGradOrderNo(const CString& name, int trial) const;
  CMeAcgChannelqv* findChannel4SensorName(const CString& name, int trial) const;
  int getShowMEGSensor() const { return showMEGSensor; }
  int getShowMEGSensorActive() const { return showMEGSensorActive; }
  int getShowSensor2DOverlap() const { return showSensor2DOverlap; }
  int getSensorSize2D() const { return sensorSize2D; }
  int setShowSensor2DOverlap(bool on) {
    showSensor2DOverlap = on ? 1 : 0;
    return 1;
  }
  int getSnsDimension(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin, double& zMax,
                      bool recompute);
  int removeSpaceInChannelName(int all);
};

// MEG head localisation, fiducial sets and the dewar region.
class CMeAcqData01Localize01Meg : public CMeAcqData00sensorInf {
 public:
  CFiducialqv* getFidWorkMeg() { return headLocation.getCurntFiducailPts(); }
  CFiducialqv* getFidDewarStd() { return &headLocation.fidDewarStd; }
  CFiducialqv* getFidDewarMsr() { return &headLocation.fidDewarMsr; }
  CFiducialqv* getFidHeadMsr() { return &headLocation.fidHeadMsr; }
  CHeadLocalizationqv* getHeadLocationDataset() { return &headLocation; }
  int initDefaultHeadLocalizationParams() { return headLocation.initDefaultHeadLocalParams(); }
  CString headCoilChannelName(int, int) const { return "Unknown"; }
  int setFidHeadMeasure2work();
  int setFidDewarMeasure2work();
  int setFidDewarStandard2work();
  int setSnsFidDewar2work(int trial, int all);
  int setSnsFidDewarStd2work(int trial, int all);
  int setSnsFidHead2work(int trial, int all);
  int resetSnsFidCoordinate2work(int trial, int all);
  int resetROIDewar();
  int setROIDewar(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);
  int getROIDewar(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin, double& zMax) const;

 protected:
  // Moves the MEG sensors of the chosen trials (head: to head coordinates, with the gain
  // recomputed) and makes a copy of source the working set.
  int moveSensors(int trial, int all, bool head, const CFiducialqv& source);
};

// EEG fiducial points.
class CMeAcqData01Localize02Eeg : public CMeAcqData01Localize01Meg {
 public:
  int setEegFiducialPts(const CPtrArray* points);
  int setupFiducialPtsEeg(int index);
  CFiducialqv* getFidWorkEeg() { return &eegWorkFiducials; }
};

// Re-sampling from the raw samples, blanking of cut ranges, the filter settings, the channel
// flags for all trials, active and control selections, and electrode positions into trials.
class CMeAcqData02Process : public CMeAcqData01Localize02Eeg {
 public:
  int reSampleData(bool average, INT64 factor, bool allTrials);
  int setResampleParameter(bool average, INT64 factor);
  int reSampleTrl4DcOffFilt(CMeAcqTrialqv* trial);
  int prepareRawData4DcOffFiltDatset(CMeAcqTrialqv* trial, int index);
  // The index of the new cut range's mark; 0 when none was added.
  INT64 addSegment4Cut(INT64 first, INT64 last);
  int segmentRemove(bool allTrials, int holdMode);
  int segmentRemov4DcOffFilt(CMeAcqTrialqv* trial);
  int matchAtiveControl(INT64& activeFirst, INT64& activeLast, INT64& controlFirst, INT64& controlLast);
  int getFilterRange(double& low, double& high) const;
  CFilterDcLtSettingqv* getFilterDcLtSettingqv() { return &filterSettings; }
  int setFilterDcLtSettingqv(const CFilterDcLtSettingqv* settings);
  int setGoodChnl4Alltrials(int channel, int value);
  int setShowChnl4Alltrials(int channel, int value);
  int isGoodChnl4Alltrials(int channel) const;
  int isShowChnl4Alltrials(int channel) const;
  int isSelectChnl4Alltrials(int channel) const;
  int setSelectChnl4Alltrials(int channel, int value, bool all);
  int setMEGSensorShow(bool show, int channel, int unused1, int unused2);
  int setChannelGood4Name(const CString& name, bool good, int trial, int unused);
  int setEEG_electrodes(const CEEGelectrodeqv* electrode, int trial, bool allTrials);
  int setEEG_electrodesPositionPohemus(int number, double x, double y, double z, int trial, bool allTrials);
  int setEEG_electrodesPositionMeg(CPtrArray* points, int trial, bool allTrials);

 protected:
  // Rebuilds the working samples of every channel with raw samples: length samples taken every
  // factor raw samples (their mean with average), the trial's factor recorded; false (after the
  // message) when memory runs out.
  bool resampleTrialChannels(CMeAcqTrialqv* trial, INT64 factor, bool average, INT64 length);
  // Blanks the cut ranges of the class in every channel of the trial.
  static void blankTrial(CMeAcqTrialqv* trial, const CMarkerDataqv* ranges, int holdMode);
  // Runs op on the trial (-1 current), or on every trial that opens; 0 at the first failure.
  template <class Op>
  int forOpenedTrials(int trial, bool allTrials, Op op);
};
// Trigger detection and classification over all trials, the marker stores by mark-line kind,
// bad segments, trigger reports, channel counts and queries, and channel reordering.
class CMeAcqData06Classify : public CMeAcqData02Process {
 public:
  int checkTrig(bool force);
  int checkTrigAbsDc(bool force);
  int checkTrigAbsDcM(bool force);
  int checkTrigPro(bool force);
  int checkTrig_bk01(bool) { return 1; }
  // Pulse detectors: one class with one mark per pulse found on the trigger channels of the
  // trial (null: the current one) into scratch; the number of classes there. The trial's
  // samples are never changed.
  int getTrialTriggers(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param);
  int getTrialTrigAbsDc(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param);
  int getTrialTrigPro(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param);
  int getTrialTrigAbsDcM(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param);
  CMarkerManagerqv* getShowMarkLineManager(int kind);
  int getTRIGMRK_GRPID2MK_LINE_TYPE(int groupId);
  int setTrig2Record();
  int reloadTrigRecord();
  int trigChannelDcoff(int alsoBackup);
  int addTrialBadSegment(double startMs, double endMs);
  int addTrialBadSegment(int trial, double startMs, double endMs);
  int showAllBadChannels(bool show);
  int getTotalMEGChannel(bool goodOnly, bool unused);
  int getTotalMEGChannelMeasure(bool goodOnly);
  int getTotalChnlMonit(bool shownOnly);
  CString findPeakChnl_RN(INT64 first, INT64 last, bool setCurrent, bool shownOnly);
  int findPeakChnl_RID(INT64 first, INT64 last, bool unused, bool shownOnly);
  int getChannelType(uint32_t& type, bool& show, int channel, int trial);
  int isMarkTrig2TrlMatch(const CMarkerDataqv* cls, const CMeAcqTrialqv* trial) const;
  CString getTrialTrigInfoPro();
  CString getTrialTrigInfoStd();
  int changeChannelOrderID(int from, int to, int move, int allTrials);

 protected:
  int runScan(const TrigCheckKind& kind, bool force);
  int scanTrial(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param, TrigScanPrep prep);
  int scanByMethod(int method, CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param);
  // The channel with the largest absolute sample in first .. end-1; -1 when none was examined.
  int findPeak(const CMeAcqTrialqv* trial, INT64 first, INT64 end, bool shownOnly) const;
  static int reorderChannels(CMeAcqTrialqv* trial, int from, int to, int move);
  // The per-channel flags of all trials moved (or swapped) as the channels were; nothing for an
  // index outside them.
  void moveChannelFlags(int from, int to, int move);
};
// Display settings: zooms by channel kind, the shown channels, the windows showing the data set
// and the colours of the 2D sensor and electrode maps. The monitor trial is the current slot
// (clamped); the record trial is the current one once openTrialRecord has it in memory.
class CMeAcqData08Show : public CMeAcqData06Classify {
 public:
  double getShowZoomMEGSensor() const { return zoomMEGSensor; }
  double getShowZoomMEGRef() const { return zoomMEGRef; }
  double getShowZoomEEGSensor() const { return zoomEEGSensor; }
  double getShowZoomEEGRef() const { return zoomEEGRef; }
  double getShowZoomTrig() const { return zoomTrig; }
  double getShowZoomOthers() const { return zoomOthers; }
  int setShowZoomMEGSensor(double v) { return zoomMEGSensor = v, 1; }
  int setShowZoomMEGRef(double v) { return zoomMEGRef = v, 1; }
  int setShowZoomEEGSensor(double v) { return zoomEEGSensor = v, 1; }
  int setShowZoomEEGRef(double v) { return zoomEEGRef = v, 1; }
  int setShowZoomTrig(double v) { return zoomTrig = v, 1; }
  int setShowZoomOthers(double v) { return zoomOthers = v, 1; }
  // The zoom of the channel's kind (-1 the trial's current channel) becomes the value. 0 without
  // trial or channel; 1 otherwise, also for a kind that has no zoom of its own.
  int setShowZoomChnlMonitor(int channel, double value);
  int setShowZoomChnlRecord(int channel, double value);
  // The zoom of the channel's kind; 1.0 without trial or channel.
  double getShowZoomChnlMonit(int channel) const;
  double getShowZoomChnlRecord(int channel);
  // Multiplies the eight zooms (not the time scale). 1.
  int zoomAllChnlShow(double factor);
  // The zoom that fits the shown channels of the record trial; 0.0 without channels.
  double getShowZoomUsed();
  double getShowTimeScaleX() const { return timeScaleX; }
  int setShowTimeScaleX(double v);

  // Shown channels of the monitor trial; 0 without a trial.
  int setShowChannelType(int group, int all);
  int setShowGroup4Word(const CString& word);
  int setShowGroup4WordTrial(const CString& word, int trial, int flag);
  int setShowGroup4WordEeg(const CString& word, int group);
  // Shows the MEG measurement channels, else asks for the next wider set.
  int setShowMEGMeasureChannel();
  int setMEGSensorShow(int shown, int channel);
  // The processing layer's four-argument form stays callable beside this one.
  using CMeAcqData02Process::setMEGSensorShow;
  bool getChnlShow_PhycVirt(int channel) const;
  double* getMonitTrlChnlDataWave(int channel, int shownOnly) const;
  double* getRecordTrlChnlDataWave(int channel, int shownOnly) const { return getMonitTrlChnlDataWave(channel, shownOnly); }
  CString getChnlNameMonit(int channel, int shownOnly) const;
  CString getChnlNameRecord(int channel, int shownOnly) const { return getChnlNameMonit(channel, shownOnly); }
  CString getLongestChannelName() const;
  int getShowVirtChnl() const { return showVirtualChannels; }
  int setShowVirtChnl(int flag) { return showVirtualChannels = flag, 1; }

  // Windows showing the data set (not owned).
  int viewerAdd(CWnd* wnd);
  int viewerRemove(CWnd* wnd, int all);
  int viewerInvalidate(int erase, CWnd* wnd, int all);

  // Colours a sensor or electrode of a 2D map by its value and selects the brush or pen into the
  // DC: 2 above the upper threshold, 1 below the lower one, 0 between them or when the map
  // colours are off.
  int set2DSensorColorBrush(class CDC* dc, class CBrush* brush, double value);
  int set2DSensorColorPen(class CDC* dc, class CPen* pen, double value);
  int set2DElectrodeColorBrush(class CDC* dc, class CBrush* brush, double value);
  int set2DElectrodeColorPen(class CDC* dc, class CPen* pen, double value);

 protected:
  // The record trial: openTrialRecord first makes sure the current one is in memory.
  CMeAcqTrialqv* recordTrial();
};
// The data-set file (.mega): the trial list with the paths of the trial files, localisation,
// marker stores, filter, record and display settings, channel flags and EEG information; the
// samples stay in the trial files. A read that fails puts back what the data set held; every
// write goes to a temporary file renamed over the target.
class CMeAcqData09File : public CMeAcqData08Show {
 public:
  static constexpr int kDataSetVersion = 20220918;

  // The post-recording save: waits for the recorder's save worker, writes the trials still in
  // memory that are not on disk yet, then the .mega listing the trials whose files are in place
  // (recordDataSetPath). 1, or 0 with its message; acqStatus 8 only on success.
  int saveDataset4Record();
  // For the recorder, from its worker thread: writes the .mega listing only the first `written`
  // trials (their files complete), atomically; asks nothing, changes no member and touches no
  // trial slot but recordedTrials, which becomes `written`. Writes are serialised with every
  // other write of the .mega. 1, or 0 (nothing replaced). The recorder calls it at preparation
  // (written 0) and after every trial save.
  int saveDataset4RecordTrials(int written);
  // After an early stop: the trial list cut to its first `written` trials (the trials after them
  // released) and the files at the paths of the cut trials deleted. 1, or 0 while a run writes
  // or when written is outside 0 to trialCount.
  int truncateRecordTrials(int written);
  // The path of the recording's .mega: recordFolder, dataSetName without a trailing ".mega",
  // ".mega"; empty when the folder or the name is empty.
  CString recordDataSetPath() const;
  // Reads the .mega at path with its current trial; 1, or 0 with the data set unchanged (an
  // archive exception, of a file that ends early, shown with its own text). An interrupted
  // recording there is recovered first (recoverInterruptedRecording).
  int openDataSetFile(const CString& path);
  // A recording in progress is marked by a file beside its data-set file,
  // "<name>.mega.recording-<pid>", removed when the data set lets the recording go (its data-set
  // file written at the end, a new preparation, the data set's end). A marker whose process is
  // gone names a recording that was interrupted (the program was killed or crashed): its trials
  // written completely but not listed yet (a temporary file written whole but not renamed, a
  // trial saved after the data-set file was last written) are put in place and listed in its
  // data-set file, the temporary files it left and the marker are removed. Trial files older
  // than the marker (of an earlier recording of the name) are never taken. 1 when a recording
  // was recovered (trialsListed receives its trials), 0 when there was none to recover at
  // megaPath (or it is being recorded), -1 when its data-set file cannot be read or written
  // (nothing is removed then).
  static int recoverInterruptedRecording(const CString& megaPath, int* trialsListed = nullptr);
  // The data-set file of a recording named `name` in `folder` (a trailing ".mega" of the name
  // dropped).
  static CString dataSetPathOf(const CString& folder, const CString& name);

  // Storing: version 20220918, sections 3 to 14, then the trial files. Loading: the reader of the
  // file's version; 0 for a wrong tag or version, a damaged section or count, or a current trial
  // that cannot be read, the data set then unchanged. An archive exception (a file that ends
  // early) reaches the caller, with the data set unchanged.
  int serializeqv(CArchive& ar);
  int serializeAcq20200727(CArchive& ar);
  int serializeAcq20220418(CArchive& ar);
  int serializeAcq20220918(CArchive& ar);
  int _00serializeMDTrialInfo(CArchive& ar);
  int _01serializeAcqFiducialPts(CArchive& ar);
  int _02serializeAcqTrgMkSgTrPtAm(CArchive& ar);
  int _04serializeAcqFilterInfo(CArchive& ar);
  int _06serializeAcqRecordInfo(CArchive& ar);
  int _09serializeAcqShowInfo(CArchive& ar);
  int _09serializeAcqShowInfo_obsolete20220918(CArchive& ar);
  int _10serializeAcqMEGOthers(CArchive& ar);
  int _11serializeAcqROI(CArchive& ar);
  int _12serializeAcqParam4AllTrlChnlShow(CArchive& ar);
  int _12serializeAcqParam4AllTrlChnlShow_obsolete20220418(CArchive& ar);
  int _13serializeAcqMkMgSelect4Cut(CArchive& ar);
  int _14serializeAcqEegData(CArchive& ar);
  // Storing writes the trials in memory not yet on disk (0 at the first that fails, with
  // "Save trial data error!"); loading opens the current trial (0 when it cannot be read).
  int _20serializeAcqTrials(int storing);
  int _04serializeAcqProcessInfo(CArchive& ar);
  // When the archive has a file: dataSetFilePath = its path and 1; otherwise 0.
  int checkFilePath(CArchive& ar);

  // Trials [0, recordedTrials) are in their files: written by the recorder or read from them;
  // only a trial changed since it was read is written again.
  std::atomic<int> recordedTrials{0};

  // Test seam: the rename that puts a written .mega in place (::rename by default).
  using RenameFunction = int (*)(const char* from, const char* to);
  static RenameFunction renameFunction;

 protected:
  // Sections 3 to 14 in the layouts of that version.
  int serializeSections(CArchive& ar, int version);
  // A digest (FNV-1a) of the trial's archive: any member the file holds that changes, changes it.
  static unsigned long long archiveDigest(CMeAcqTrialqv* t);
  // Whether trial k in memory differs from its file: a trial loaded from its file is compared
  // with its digest at loading; otherwise it is changed unless the recorder wrote it.
  bool trialChanged(int k, CMeAcqTrialqv* t) const;
  // Archive digests of the trials loaded from their files, to tell a changed trial from an unchanged.
  std::vector<std::pair<int, unsigned long long>> reviewDigests;
  // Sets the digest of trial k, replacing the one it had (trialChanged reads the first entry of k).
  void noteDigest(int k, unsigned long long digest);
  // Tag, version and the sections of the version read.
  int readVersioned(CArchive& ar);
  // Reads the whole archive with the current trial, or leaves the data set as it was: 1 or 0.
  int loadWhole(CArchive& ar);
  int exchangeShowInfo(CArchive& ar, bool withKindZooms);
  int exchangeChnlFlags(CArchive& ar, int arrays);
  // Writes sections 3 to 14 listing the first `listed` trials into the file at path, through a
  // temporary file renamed over it, changing no member: 1; 0 when no file could be made and -1
  // when it could not be written completely, error holding the cause.
  int writeDataSetFile(const CString& path, int listed, CFileException& error);
  // The list cut to its first `written` trials, as truncateRecordTrials, with the file lock held.
  int cutTrials(int written);
  // Waits while the recorder's save worker runs, asking every 9 s whether to go on waiting.
  void waitForTrialSaving();
  // The marker of this process's recording in progress (recordDataSetPath's): made by the
  // preparation, removed by unmarkRecording; 1, or 0 when it cannot be made.
  int markRecording();
  void unmarkRecording();
  static CString recordingMarkerOf(const CString& megaPath);
  CString recordingMarker;
  // While set, writing the sections changes no member; listedTrials >= 0 cuts the trial list
  // written to that many trials.
  bool quietWrite = false;
  int listedTrials = -1;
  // Serialises the writes of the .mega between the recorder's worker and the UI thread.
  std::mutex fileMutex;
};
// Electrode and SEEG files; filled by its own layer.
class CMeAcqData09File01E : public CMeAcqData09File {
 public:
  int saveElectrodesInfo() { return files().saveElectrodesInfo(); }
  int openElectrodeInfo(bool allTrials) { return files().openElectrodeInfo(allTrials); }
  int saveSeegInfo() { return files().saveSeegInfo(); }
  int openSeegInfo(bool allTrials) { return files().openSeegInfo(allTrials); }
  int serializeElectrodeInfo(CArchive& ar, bool allTrials) { return files().serializeElectrodeInfo(ar, allTrials); }
  int serializeElectrodeInfo20170726(CArchive& ar, bool allTrials) {
    return files().serializeElectrodeInfo20170726(ar, allTrials);
  }
  int serializeSeegInfo(CArchive& ar, bool allTrials) { return files().serializeSeegInfo(ar, allTrials); }
  int serializeSeegInfo20171006(CArchive& ar, bool allTrials) { return files().serializeSeegInfo20171006(ar, allTrials); }

 private:
  // The electrode and SEEG files of the trials in memory.
  CAcqElectrodeSeegFiles files() { return CAcqElectrodeSeegFiles(trials, trialCount, currentTrial); }
};
struct ACQ_TRG_RECORDX;

// The set-up callback of a preparation: called once for every trial it builds; result unused.
using AcqTrialSetupFunc = int (*)(CMeAcqTrialqv*);

// Why a recording stopped before its planned end (see kAcqRecordEndedEarly).
enum AcqRecordStop : int {
  kAcqStopNone = 0,          // not stopped early
  kAcqStopNextNotReady = 1,  // the trial after a full one was not prepared in time
  kAcqStopSaveFailed = 2,    // a trial could not be written: recording stopped, the trial kept
  kAcqStopIndexFailed = 3,   // the data-set file could not be written after a trial save
};

class CMeAcqRecorder;

// Recording and monitoring with trial switching. One recorder thread works through a bounded
// queue of jobs that carry their trial index ("save k", "prepare k + 1"); it never asks the user
// and stops the recording at the first failed save. Trials come from a pool whose channels are
// built once: four trials, or for trials shorter than a quarter second half a second of them
// (within a budget of samples), prepared ahead so that a save slowed down by the disk is caught
// up with. The data-set file is rewritten after the saved trials and lists only the trials
// written so far.
class CMeAcqData09Record : public CMeAcqData09File01E {
 public:
  CMeAcqData09Record();
  // Joins the recorder before the trials are released.
  ~CMeAcqData09Record();

  // Preparation: one trial for monitoring; for recording the trial paths, the first trials in
  // memory and the data-set file listing no trial yet. 1 or 0.
  int acqInitDataTrlChnlGeom4Monit(int count, INT64 samples, CDadodavozArray<CAcqChnlGeomqv*>* list,
                                   AcqTrialSetupFunc setup);
  int acqInitDataTrlChnlGeom4Record(CString folder, CString name, int count, INT64 samples,
                                    CDadodavozArray<CAcqChnlGeomqv*>* list, AcqTrialSetupFunc setup);
  // Start of a run: the trial to fill first, or null.
  CMeAcqTrialqv* checkInitTrls4Acq(int record, int openMissing, int releaseOthers);
  int acqCheckTrls4Record();
  // The reader thread's switch to trial i: queues "save i - 2" and "prepare i + 1" and returns
  // the prepared trial i at once; null (and the status "ended early") when it is not ready.
  CMeAcqTrialqv* switchTrl4Record(int trial, int openMissing);
  int startSavePrePre4RecordThread();
  int startOpenNxt4Record();
  // Joins every queued job, then writes and releases every trial still in memory.
  int saveAllTrials();
  // Review: loads one trial, writing back only the trials that were changed.
  int openTrialRecord(int trial);
  CMeAcqTrialqv* getTrialRecord(int trial, int noLoad);
  CMeAcqTrialqv* getTrialNext2Record(int openMissing);
  CMeAcqTrialqv* getTrialPrev2Record(int openMissing);
  CMeAcqTrialqv* getTrialPrevPre2Record(int openMissing);
  INT64 getTrgRecordSmp(CMeAcqTrialqv* trial, INT64 sample);

  // Recorder state, safe to read from any thread.
  AcqRecordStop getRecordStopCause() const;
  CString getRecordStopText() const;
  int getWrittenTrialCount() const;   // trials 0 .. n - 1 are on disk and listed
  int getRecorderQueueHigh() const;   // the largest number of queued jobs seen in this run
  int getTrialsInMemoryHigh() const;  // the largest number of trials held at once in this run
  double getLongestSaveMs() const;    // the longest trial save of this run, data-set file included
  // Waits until every queued job has run; 1 when none failed.
  int joinRecorder();
  // Test seam of the file layer: called on the recorder thread before trial k is written;
  // it may sleep, and a result of 0 fails the save.
  using TrialSaveHook = int (*)(int trial, void* context);
  void setTrialSaveHook(TrialSaveHook hook, void* context);

 protected:
  // Record-layer steps of the switch, the monitor repeat and the trigger window.
  int recordSwitchTrlPcs(CMeAcqTrialqv* trial, INT64 unused, INT64 sample);
  int monitRepeat(CMeAcqTrialqv* trial, INT64 unused, INT64 sample);
  int recordTrl2trgTrl(const ACQ_TRG_RECORDX* record, CMeAcqTrialqv* current, CMeAcqTrialqv* previous,
                       CMeAcqTrialqv* target);

 private:
  friend class CMeAcqRecorder;
  // Writes the data-set file listing the first written trials; 1 or 0.
  int writeDataSetIndex(int written);
  // Sets every channel's currentSample of trial k to the samples acquired into it.
  void markTrialLength(CMeAcqTrialqv* trial, int k) const;
  // Builds trial k of a preparation: channels from the list, colours, zeroed buffers, set-up.
  CMeAcqTrialqv* buildTrial(INT64 samples, CDadodavozArray<CAcqChnlGeomqv*>* list, AcqTrialSetupFunc setup,
                            const char* noMemory);
  // The trial at currentTrial + offset; an empty slot loaded only when asked and no run is on.
  CMeAcqTrialqv* neighbourTrial(int offset, int openMissing);
  // Joins and removes the recorder with its spare trials.
  void endRecorder();
  // Before a new preparation: false while acquiring; otherwise ends the recorder and drops the
  // recording mark, the trials, their paths and the review digests.
  bool clearForNewPreparation();
  // The path of trial k's file for review: beside the data-set file when it is there.
  CString reviewPath(int k) const;
  // Writes trial k back when it was changed since it was loaded (or was never written); 1 or 0.
  int writeBackIfChanged(int k);
  CMeAcqRecorder* recorder = nullptr;
  TrialSaveHook saveHook = nullptr;
  void* saveHookContext = nullptr;
  // The recorder's figures, kept when it ends with its run.
  AcqRecordStop lastStop = kAcqStopNone;
  CString lastStopText;
  int lastQueueHigh = 0;
  int lastInMemoryHigh = 0;
  double lastLongestSaveNs = 0;
};

class CMeAcqDataqv : public CMeAcqData09Record {
 public:
  CMeAcqDataqv() = default;
  ~CMeAcqDataqv();

  int showMEGChannelManagers(CWnd* parent, void* callback, int value);
  int showMEGSensorSetupDlg(CWnd* parent);
  int showEEGChannelManagers(CWnd* parent, void* callback, int value);
  int showEEGSensorSetupDlg(CWnd* parent);

  int setMsiSelect3DPts2Me(double x, double y, double z);
  int getMsiSelect3DPts2Me(double& x, double& y, double& z) const;
  int getMsiSelect3DPtrs(double*& x, double*& y, double*& z) const;
  int setSeegProbContact2Me(double x, double y, double z);
  int getSeegProbContact2Me(double& x, double& y, double& z) const;
  int setTrialDataF(INT64, INT64, INT64, double*) { return 0; }

  static double m_dMsiSelectX, m_dMsiSelectY, m_dMsiSelectZ;
  static double m_dSelectSeegProbeContactX, m_dSelectSeegProbeContactY, m_dSelectSeegProbeContactZ;
  static int m_nSelectSeegProbeID, m_nSelectSeegProbeContactID;

  CDlgAcqMEGManager* megManagerDlg = nullptr;
  CDlgAcqMagsensorSetup* magSensorSetupDlg = nullptr;
  CDlgAcqEegManager* eegManagerDlg = nullptr;
  CDlgAcqElectrodeSetup* electrodeSetupDlg = nullptr;
};
