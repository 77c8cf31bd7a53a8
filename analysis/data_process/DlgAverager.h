// CDlgAverager: the "Averager" dialog with the averaging engine and its drivers. Trials of the
// current dataset are averaged whole, shift-aligned or in windows around the marked points of a
// trigger, classification or user-marker class, into a new dataset handed to the document or
// into virtual trials of the same dataset.
//
// Windows around a marked point at sample t cover t - pre ... t + post - 1, so the marked sample
// lands at index pre, as an epoch with pre samples before its event does (at index pre - 1 every
// average would put its event one sample before the pre-trigger point it records).
//
// An average of no trial or point is refused with a message: a zero average stored as the class's
// average would report a failure as success.
#pragma once

#include "afxui/afxui.h"

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CDocument;
class CMarkerDataqv;
class CMarkerManagerqv;
class CMDTrialqv;
class CMEGDataqv;

class CDlgAverager : public CDialog {
  DECLARE_DYNAMIC(CDlgAverager)
 public:
  enum { IDD = 3161 };
  enum : int {
    IDC_NAME = 3186,
    IDC_EXCLUDE_BAD = 3208,
    IDC_RECORDED_ONLY = 3386,
    IDC_DO_MODAL = 19173,
    IDC_SPECTRA = 3355,
    IDC_TO_VIRTUAL = 3358,
    IDC_PRE_POST = 19169,
    IDC_FIX_SHIFT = 19168,
    IDC_ONE_PER_TRIAL = 19167,
    IDC_TOTAL_LENGTH = 3209,
    IDC_TRIGGERS = 3191,
    IDC_TRIG_COUNT = 3210,
    IDC_TRIG_PRE = 3195,
    IDC_TRIG_PRE_MS = 3196,
    IDC_TRIG_POST = 3204,
    IDC_TRIG_POST_MS = 3197,
    IDC_AVERAGE_TRIGGERS = 3249,
    IDC_CLASSES = 3205,
    IDC_CLASS_COUNT = 3212,
    IDC_CLASS_PRE = 3207,
    IDC_CLASS_PRE_MS = 3198,
    IDC_CLASS_POST = 3211,
    IDC_CLASS_POST_MS = 3199,
    IDC_AVERAGE_CLASSES = 3252,
    IDC_MARKERS = 3213,
    IDC_MARK_COUNT = 3214,
    IDC_MARK_PRE = 3215,
    IDC_MARK_PRE_MS = 3200,
    IDC_MARK_POST = 3217,
    IDC_MARK_POST_MS = 3201,
    IDC_AVERAGE_MARKERS = 3254,
    IDC_CHECK = 3250,
  };
  // The three marker stores the dialog averages by.
  enum Store : int { storeTriggers = 0, storeClasses = 1, storeMarkers = 2 };

  using NewDocument = CDocument* (*)();
  using HandOver = int (*)(CPtrArray* datasets, CDocument* document);

  explicit CDlgAverager(CWnd* parent = nullptr);
  // Waits for a worker of this dialog that still runs; deletes the datasets not handed over.
  ~CDlgAverager() override;

  // ---- Settings ----
  CString resultName = "_av";
  INT64 prePoints[3] = {100, 0, 0};   // by store
  INT64 postPoints[3] = {30, 0, 0};
  double preMs[3] = {0, 0, 0};
  double postMs[3] = {0, 0, 0};
  int selection[3] = {0, 0, 0};
  int excludeBadTrials = 1;
  int averageRecorded = 1;
  int oneTriggerOneTrial = 1;
  int fixTriggerShift = 0;
  int usePrePostSync = 0;
  int includeSpectral = 0;
  int averageToVirtual = 1;
  int doModal = 1;
  CMEGDataqv* dataset = nullptr;
  CArrayMEDataSetqv* datasetList = nullptr;
  NewDocument newDocument = nullptr;
  HandOver handOver = nullptr;
  CPtrArray newDatasets;  // CMEGDataqv*, owned until handOver takes them

  CComboBox combos[3];
  CEdit nameEdit;
  CString countLabel[3] = {"Trig Type:0", "Class Type:0", "Mark Type:0"};
  CString totalLengthLabel = "Total length 0 ms";

  // ---- Engine (each 1 on success, 0 on failure; 0 also when no trial or point was averaged) ----
  int avrgAllTrials2Trial(CMDTrialqv* trial);
  int avrgAllTrials2VirtTrial();
  int avrgMarkClass2Trial(CMarkerDataqv* cls, CMDTrialqv* trial);
  int avrgMarkClassPreSynPost2Trial(CMarkerDataqv* cls, INT64 pre, INT64 post, CMDTrialqv* trial);
  int avrgMarkClass2VirtTrial(CMarkerDataqv* cls);
  int avrgMarkClassPreSynPost2VirtTrial(CMarkerDataqv* cls, INT64 pre, INT64 post);
  int updateCurrentData();
  int showAvrgProgress(CString label, int total, int index);

  // ---- Drivers ----
  // Into a new dataset bound to document; the dataset is made and filled here (any thread) and
  // handed to the document by addNewData2Doc. Null when it could not be made.
  CMEGDataqv* buildNewData(Store store, CDocument* document);
  int avrgTriggers2NewData() { return avrg2NewData(storeTriggers); }
  int avrgClasses2NewData() { return avrg2NewData(storeClasses); }
  int avrgMarkers2NewData() { return avrg2NewData(storeMarkers); }
  int avrgTriggers2VirtTrials() { return avrg2VirtTrials(storeTriggers); }
  int avrgClasses2VirtTrials() { return avrg2VirtTrials(storeClasses); }
  int avrgMarkers2VirtTrials() { return avrg2VirtTrials(storeMarkers); }
  int checkTrigWindow(bool silent) { return checkWindow(storeTriggers, silent); }
  int checkClassWindow(bool silent) { return checkWindow(storeClasses, silent); }
  int checkMarkWindow(bool silent) { return checkWindow(storeMarkers, silent); }
  int addNewData2Doc(CMEGDataqv* data, CDocument* document);
  int deleteAllItems();

  // ---- Dialog ----
  int initControls(int unused = 0);
  void disableAvrgButtons();
  void enableAvrgButtons();
  bool isAveraging() const { return m_running.load() != 0; }
  // The workers of the three average buttons, each given the dialog: they build the new dataset
  // of their store for the document the button took, and report to the dialog when done.
  static UINT avrgTriggersProc(LPVOID dialog) { return averageProc(static_cast<CDlgAverager*>(dialog), storeTriggers); }
  static UINT avrgClassesProc(LPVOID dialog) { return averageProc(static_cast<CDlgAverager*>(dialog), storeClasses); }
  static UINT avrgMarkersProc(LPVOID dialog) { return averageProc(static_cast<CDlgAverager*>(dialog), storeMarkers); }
  // The handler of "Average to Virtual Trial" (the facade runs it on every opening).
  afx_msg void OnToVirtual();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnCheck();
  afx_msg void OnReadControls();
  afx_msg void OnTriggersChange();
  afx_msg void OnClassesChange();
  afx_msg void OnMarkersChange();
  afx_msg void OnPointsChange();
  afx_msg void OnAverageTriggers();
  afx_msg void OnAverageClasses();
  afx_msg void OnAverageMarkers();
  afx_msg LRESULT OnWorkDone(WPARAM done, LPARAM made);
  // WM_APP+11: the worker's other end note, which only sets the title.
  afx_msg LRESULT OnWorkerNote(WPARAM, LPARAM);
  afx_msg LRESULT OnSetCaption(WPARAM, LPARAM text);
  DECLARE_MESSAGE_MAP()

 private:
  struct Sums;
  // The end of averaging the marks of cls over T trials: sums (C channels of S samples) divided
  // into a new virtual trial made on trial first, with the spectra of the trials spectraFrom
  // when given, the messages and the progress line. 1 when the trial was stored.
  int storeClassAverage(CMarkerDataqv* cls, int T, int first, Sums& sums, int C, INT64 S,
                        const std::vector<int>* spectraFrom);
  CMarkerManagerqv* storeOf(Store store);
  int avrg2NewData(Store store);
  int avrg2VirtTrials(Store store);
  int checkWindow(Store store, bool silent);
  void start(Store store);
  static UINT averageProc(CDlgAverager* dialog, Store store);
  void recomputeTimes();
  BOOL exchange(BOOL save);
  // The dataset's flag for the work of this dialog; false (and a message) when another holds it.
  // Not asked about: clearing another run's flag would let two runs change the dataset at once.
  bool holdDataset();
  void releaseDataset();

  std::atomic<int> m_running{0};
  CDocument* m_runDocument = nullptr;  // the document a worker's new dataset goes to
  bool m_holding = false;
  bool m_exchanging = false;
  std::unique_ptr<CWaitCursor> m_runCursor;
};
