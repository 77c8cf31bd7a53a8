// CDlgReSamplingMEGData: the modeless dialog that lowers a dataset's sample rate by a whole
// ratio, in place on a worker thread or into a new dataset handed to a document, and corrects
// the dataset's sample rate and pre-trigger points.
#pragma once

#include "afxui/afxui.h"

#include "afx/Collections.h"
#include "afx/Types.h"

#include <atomic>
#include <memory>
#include <set>

class CDocument;
class CMEGDataqv;
class CMDTrialqv;

class CDlgReSamplingMEGData : public CDialogEx {
  DECLARE_DYNAMIC(CDlgReSamplingMEGData)
 public:
  enum { IDD = 16013 };
  enum : int {
    IDC_ALL_TRIALS = 16040,
    IDC_RATIO = 16041,
    IDC_AVERAGING = 16042,
    IDC_RATE_PREVIEW = 16043,
    IDC_SIZE_PREVIEW = 16044,
    IDC_NEW_RATE = 16045,
    IDC_NEW_RATE_LABEL = 16046,
    IDC_PRE_TRIG = 16047,
    IDC_ANALYSIS_FREQ = 16048,
    IDC_MAKE_NEW = 16049,
    IDC_SAMPLE_RATE = 16050,
    IDC_UPDATE = 16054,
    IDC_SET_NEW_PT = 16055,
    IDC_LOAD_OLD_PT = 16056,
    IDC_SET_NEW_SR = 16057,
    IDC_LOAD_OLD_SR = 16058,
  };
  // Posted by the in-place worker to the dialog that started it: wParam 0 when it begins,
  // 1 when it has finished, with lParam 1 when the dataset was resampled and 0 when not.
  static constexpr UINT WM_RESAMPLE_PROGRESS = WM_APP + 0x119;

  using DocumentProvider = CDocument* (*)();
  using DatasetReceiver = int (*)(CPtrArray* datasets, CDocument* document);

  explicit CDlgReSamplingMEGData(CWnd* parent = nullptr);
  // Waits for a running in-place worker first, so that it never outlives its dialog.
  ~CDlgReSamplingMEGData() override;

  // The members from the dataset's record information, then the controls from the members
  // (only the controls without a dataset).
  void updateResampleInfo();
  // Whether an in-place worker of this dialog is still running.
  bool isResampling() const { return m_nWorkerRunning.load() != 0; }

  CMEGDataqv* m_pMEGData = nullptr;  // not owned
  int m_nAllTrials = 1;
  int m_nAveraging = 0;
  INT64 m_nRatio = 1;
  CWnd* m_pOwner = nullptr;  // not owned
  CButton m_btnApply;
  CButton m_btnExit;
  CString m_strRatePreview;
  CString m_strSizePreview;
  double m_dNewSampleRate = 1.0;
  CString m_strNewRateLabel;
  CComboBox m_comboAnalysisFreq;
  double m_dSampleRate = 1.0;
  INT64 m_nPreTrigPts = 0;
  int m_nMakeNewDataset = 1;
  DocumentProvider m_pfnDocumentProvider = nullptr;
  DatasetReceiver m_pfnDatasetReceiver = nullptr;
  CPtrArray m_arrHandOver;  // CMEGDataqv*, owned until the receiver takes them

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Apply (IDOK) and Exit (IDCANCEL; also Escape and the close box).
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnChangeRatio();
  afx_msg void OnChangeNewRate();
  afx_msg void OnReadControls();
  afx_msg void OnUpdate();
  afx_msg void OnLoadOldSR();
  afx_msg void OnLoadOldPT();
  afx_msg void OnSetNewPT();
  afx_msg void OnSetNewSR();
  afx_msg LRESULT OnResampleProgress(WPARAM phase, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  struct WorkerJob;
  static UINT resampleWorker(LPVOID param);

  // UpdateData (the platform keeps the controls' notifications out of it).
  BOOL exchange(BOOL saveAndValidate);
  void fillPreviews(INT64 samples, double rate, double newRate);
  void enableButtons(BOOL enable);
  void startInPlaceWorker();
  void makeNewDataset();
  // Copies the trials into the new dataset; false when a trial could not be built.
  // Sets the analysis-frequency list's dropped width from its longest band text.
  void widenAnalysisFreqList();
  bool copyTrials(CMEGDataqv* target, INT64 ratio);
  // The re-sampled copy of source trial `index`, filed under a path that none of `usedPaths`
  // holds (the path is added to them).
  CMDTrialqv* resampledTrial(CMDTrialqv* source, int index, CMEGDataqv* target, INT64 ratio,
                             std::set<CString>& usedPaths, bool& failed);
  void handOver(CMEGDataqv* dataset, CDocument* document);
  void clearHandOver();

  bool m_bInitialised = false;
  std::atomic<int> m_nWorkerRunning{0};
  std::unique_ptr<CWaitCursor> m_workerCursor;
};
