// CDlgVolumSpctmScanCommon: what the spectral, source-wave and spectral cross-channel scan
// dialogs share on top of the scan flow: the borrowed facades, the current dataset and trial,
// the trial-trigger and storing-trial lists with the storing-trial search, the multi-trial
// check, the data switches, the modality, pick-method and image-type lists, the region of
// interest with its dimensions, the scan algorithm radios, the slice and voxel-item fields,
// Check Kernel, Exit and the end of a scan. CDlgVolumSpctmWindowScan adds, for the two scans in
// spectral points, the active window of time and frequency points with its figures.
//
// The trial-trigger and storing-trial lists are routed in OnCommand by the ids the member
// gives; while a scan runs everything goes to the frame, which refuses the locked controls.
#pragma once

#include "afxui/Controls.h"
#include "source/volumetric_localize_frame/DlgVolumScanFrame.h"

#include <initializer_list>
#include <memory>
#include <new>
#include <optional>

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataProcFaceqv;
class CMEGDataqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CSpctmCxcTimFreqLink;
class CTimFreqFilterLink;
class CVolumSourcImagqv;

class CDlgVolumSpctmScanCommon : public CDlgVolumScanFrame {
 public:
  // The ids that differ between the members.
  struct CommonIds {
    UINT trialTrigger = 1103;
    UINT storingTrial = 1096;
    UINT realTime = 1080;  // first radio of the "Scan Algorithm" group
    UINT sourceSlice = 1068;
    UINT voxelItems = 1070;
    UINT modality = 1102;
    UINT pick = 1064;
    UINT imageType = 1066;
    UINT goodTrials = 1076;
    UINT recorded = 1085;
    UINT goodChannel = 1086;
    UINT reference = 1077;
  };

  CDlgVolumSpctmScanCommon(UINT templateId, const CommonIds& ids, CWnd* parent = nullptr);
  ~CDlgVolumSpctmScanCommon() override;

  // The entry point's arguments (all borrowed).
  void setFacades(CArrayMEDataSetqv* datasets, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                  CMEGDataProcFaceqv* dataProcessing, CSpctmCCDataPrcsFaceqv* crossChannel);
  // Current dataset := the array's current one, current trial := its current one (opened).
  // True when both exist.
  bool takeCurrentData();

  // The storing-trial list from the trial file names, the current trial selected and made the
  // storing trial; without dataset or trial "No data for storing!?" and 0.
  int fillStoringTrialList();
  // "Current", "All Trials" and the trigger markers; the index clamped and applied. Without a
  // dataset (or, with needTrial, without a trial) "No data for average!?" and 0.
  int fillTrialTriggerList(bool needTrial);
  // Applies the trial-trigger index: selection type, marker, "Multi-trial Sum" and the storing
  // trial (a marker's trial searched among the virtual trials, then on request among all).
  int selectTrialTrigger();
  // With "Multi-trial Sum" on and a selection type other than 0: the dataset's trial counts
  // must be readable and hold a virtual trial. 1 when the scan may go on.
  int checkMultiTrialCounts();
  // Region, step and dimensions into the settings image, and the MEG working fiducials.
  void storeRegion(CVolumSourcImagqv* image);
  // The region back from the settings image, dimensions derived.
  void loadRegion(const CVolumSourcImagqv* image);
  // Opens the time-frequency facade's wavelet (or Gabor) settings for the current dataset with
  // the data processing facade's filter and the cross-channel facade; 0 without the facade.
  int openTimeFrequency(bool gabor);
  // Each dimension := integer part of (maximum - minimum) / step; nothing while the step is 0.
  void updateDimensions();
  // The region of interest's fields, for storing into an image.
  vlscan::CScanRegion region();
  // The member's settings from its pipeline into the controls, and back (nothing here: a scan
  // ended while the dialog goes reloads nothing).
  virtual int loadSettings() { return 0; }
  virtual int storeSettings() { return 0; }

  CArrayMEDataSetqv* m_pDataSets = nullptr;
  CMEGDataqv* m_pData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CMEGTimeFreqAnalyzFaceqv* m_pTimeFreq = nullptr;
  CMEGDataProcFaceqv* m_pDataProc = nullptr;
  CSpctmCCDataPrcsFaceqv* m_pCrossChannel = nullptr;

  int m_nSelectType = 0;  // 0 current trial, 1 all trials, 2 the trials of a marker
  int m_nTrialTrigger = 0;
  CMarkerDataqv* m_pMarker = nullptr;
  int m_bMultiTrialSum = 0;
  int m_nStoringTrial = 0;

  double m_xMin = -80, m_xMax = 80, m_yMin = 20, m_yMax = 120, m_zMin = -100, m_zMax = 100;
  double m_step = 6;
  INT64 m_nx = 26, m_ny = 16, m_nz = 33;
  int m_nAlgorithm = 0;  // 0 "Real-time", 1 "Accumulation"
  INT64 m_nSourceSlice = 0;
  INT64 m_nVoxelItems = 21;
  int m_nPickMethod = 0;
  int m_nImageType = 0;
  int m_bGoodTrials = 1;
  int m_bRecordedTrials = 0;
  int m_bGoodChannel = 0;
  int m_bReference = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Handlers of edit changes run only when the dialog is up and not writing its own controls.
  bool handlersLive() const { return m_bInitDone && !m_bShowing; }
  void showControls();
  // The selected row of a list of more than one entry, else -1.
  int choiceOf(CComboBox& combo) const;
  // The modality list and the member's pick-method and image-type lists, their rows selected.
  void fillMethodLists(std::initializer_list<const char*> picks, std::initializer_list<const char*> imageTypes);
  // The end of loadSettings: the method rows selected, Start and Stop for the idle or scanning
  // state, the controls shown; 1.
  int showLoaded();
  // The trial choice and the data switches into a pipeline of the spectral family.
  template <class Pipeline>
  void writeTrialChoice(Pipeline& p) const {
    p.megData = m_pData;
    p.mdTrial = m_pTrial;
    p.trialSelectMode = m_nSelectType;
    p.markerData = m_pMarker;
    p.goodSensorsOnly = m_bGoodChannel;
    p.referenceSensors = m_bReference;
    p.goodTrialsOnly = m_bGoodTrials;
    p.recordedTrialsOnly = m_bRecordedTrials;
    p.multiTrialSum = m_bMultiTrialSum;
  }
  // A window's sample points and their latencies (ms) into the settings image: the active one,
  // or with control the control one. Needs the current dataset.
  void storeWindowPoints(CVolumSourcImagqv* image, bool control, INT64 begin, INT64 end) const;

  CMEGDataqv* scanDataset() override { return m_pData; }
  // The pipeline's switch that keeps questions off the worker; null without a pipeline.
  virtual int32_t* autoConfirmFlag() { return nullptr; }
  // A stopped engine's report, shown as the scan's last text; none when it did not stop.
  virtual std::optional<CString> stoppedReport() const { return std::nullopt; }
  void onScanNotStarted() override;
  // Questions back on, the settings reloaded; a failed scan that did not stop says so.
  void onScanEnded(int result) override;

  afx_msg void OnCheckKernel();
  afx_msg void OnExit();
  afx_msg void OnReadControls();

  // Held by the most-derived DoDataExchange: while it writes the controls, their change
  // messages are not taken for edits.
  struct CShowingGuard {
    CShowingGuard(CDlgVolumSpctmScanCommon& d, CDataExchange* pDX);
    ~CShowingGuard();
    CDlgVolumSpctmScanCommon& dialog;
    bool before;
  };

  void onSelchangeTrialTrigger();
  void onSelchangeStoringTrial();

  CommonIds m_ids;
  std::unique_ptr<CTimFreqFilterLink> m_filterLink;
  std::unique_ptr<CSpctmCxcTimFreqLink> m_crossLink;
  CComboBox m_comboTrialTrigger;
  CComboBox m_comboStoringTrial;
  CComboBox m_comboModality;
  CComboBox m_comboPick;
  CComboBox m_comboImageType;
  bool m_bInitDone = false;
  bool m_bShowing = false;
};

// The scan dialogs whose active window is in spectral points of the trial's spectra: time and
// frequency start, end and length, the figures of the spectra, the data type list.
class CDlgVolumSpctmWindowScan : public CDlgVolumSpctmScanCommon {
 public:
  enum { kTimeStart = 0, kTimeEnd, kTimeLength, kFreqStart, kFreqEnd, kFreqLength };
  using CDlgVolumSpctmScanCommon::CDlgVolumSpctmScanCommon;

  int m_nDataType = 0;  // row of "Data Type"
  INT64 m_nSpectralTrials = 0;
  INT64 m_nSpectralChnls = 0;
  // time start, time end, time length, frequency start, frequency end, frequency length
  INT64 m_act[6] = {0, 0, 0, 0, 0, 0};
  CString m_strActCaption = CString("Active Range");

  // The window captions with the last time and frequency points.
  static CString activeCaption(INT64 t, INT64 f);
  static CString controlCaption(INT64 t, INT64 f);

 protected:
  // What a member reads from its spectra for the figures.
  struct SpectralFigures {
    INT64 timePoints, freqPoints;
    int goodTrials, recorded;
    INT64 trials;
    int goodChannel, reference;
    INT64 channels;
  };

  void DoDataExchange(CDataExchange* pDX) override;
  // The data again (the member may read more with it).
  virtual bool refreshData() { return takeCurrentData(); }
  // The caption of the active window, the data switches and the counts from the spectra.
  void takeFigures(const SpectralFigures& f);
  // The whole T x F spectra as the active window; the slices follow in real time.
  void selectWholeActive(INT64 T, INT64 F);
  // The active lengths from a clamped selection.
  void setActiveLengths(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin, INT64 freqEnd);
  // A window's lengths from its ends; at least 3 time and 3 frequency points, else the message
  // and 0.
  static int checkWindowLengths(INT64 w[6]);
  // The slices follow the active time length in real time, then the two lists (a storing list
  // only with the current trial, else its message).
  void loadLists(bool current);

  afx_msg void OnComputeCwt();
  afx_msg void OnComputeGabor();
  void computeTimeFrequency(bool gabor);

  CComboBox m_comboDataType;
};

namespace vlspctm {
// Runs scan() on the calling (worker) thread while passing a stop asked through the dialog's
// flag on to an engine that keeps a stop flag of its own (and clears it when it begins).
int runWithStopBridge(const std::atomic<int32_t>& dialogStop, std::atomic<int32_t>& engineStop,
                      const std::function<int()>& scan);
// One axis of a window in spectral points from a selection: begin, end, length into w; a
// length below 1 (or, with wholeWhenSingle, of 1) gives the whole axis of `points`.
void axisWindow(INT64 begin, INT64 end, INT64 points, bool wholeWhenSingle, INT64 w[3]);
// Whether a progress or report text tells of a stopped scan.
bool saysStopped(const CString& text);
// A front end's dialog, made and created (modeless, resource Dialog::IDD) on first use; null
// when it cannot be.
template <class Dialog>
Dialog* createdDialog(std::unique_ptr<Dialog>& dialog) {
  if (!dialog) {
    std::unique_ptr<Dialog> made(new (std::nothrow) Dialog());
    if (!made || !made->Create(Dialog::IDD, nullptr)) return nullptr;
    dialog = std::move(made);
  }
  return dialog.get();
}
// The report of an engine that keeps a stopped flag, when it stopped.
template <class Engine>
std::optional<CString> reportIfStopped(const Engine* engine) {
  if (engine != nullptr && engine->m_bStopped) return engine->m_strReport;
  return std::nullopt;
}
}  // namespace vlspctm
