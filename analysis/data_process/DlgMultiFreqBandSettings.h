// CDlgMultiFreqBandSettings: the "Multiple Frequency Band Analyses" dialog through which the
// filter bank of a multi-filter analysis is built from ranges and standard bands, listed, stepped
// through by hand or as a movie, and searched for the band of best contrast; and
// CListMFreqSettings, its list of the bank.
#pragma once

#include "afxui/afxui.h"

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

// Holds a dialog's working copy of the analysis settings next to the controls that show them. The
// public members are the exchange point: the owner sets the pointers, loadFromAnalysis fills the
// values from the analysis and storeToAnalysis returns them. The message handlers work on these
// same members, so a handler must read the controls before it uses or redraws them. The list
// control carries only pointers back to the dialog and its data.
class CArrayMEDataSetqv;
class CMEGDataqv;
class CMultiFilterAnalysesqv;
class CDlgMultiFreqBandSettings;

class CListMFreqSettings : public CListCtrl {
  DECLARE_DYNAMIC(CListMFreqSettings)
 public:
  // Borrowed pointers: refillBankList sets the bank and the analysis, OnInitDialog the rest. The
  // bank pointer refers to a member of the analysis and is valid no longer than that object.
  CPtrArray* bank = nullptr;
  CMultiFilterAnalysesqv* analysis = nullptr;
  CImageList* largeImages = nullptr;
  CImageList* smallImages = nullptr;
  CDlgMultiFreqBandSettings* dialog = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgMultiFreqBandSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgMultiFreqBandSettings)
 public:
  enum { IDD = 3247 };
  // Control ids need to be unique only inside one dialog; 3321 and 3184, for instance, also serve
  // the Butterworth settings dialog.
  enum : int {
    IDC_ALGORITHM = 3374,
    IDC_CHECK_DATA = 3383,
    IDC_SETUP = 3376,
    IDC_LOW_ON = 3321,
    IDC_LOW_MIN = 3377,
    IDC_LOW_MAX = 3189,
    IDC_HIGH_ON = 3184,
    IDC_HIGH_MIN = 3378,
    IDC_HIGH_MAX = 3193,
    IDC_TOTAL_BANDS = 3196,
    IDC_RESET_BANK = 3395,
    IDC_ADD_MIN = 3387,
    IDC_ADD_MAX = 3389,
    IDC_ADD_BANK_A = 3379,
    IDC_ADD_BANK_B = 3392,
    IDC_LIST_KIND = 3375,
    IDC_BAND = 3386,
    IDC_MOVIE = 3382,
    IDC_PREVIOUS = 3380,
    IDC_NEXT = 3381,
    IDC_CURRENT_ID = 3385,
    IDC_INTERVAL = 3384,
    IDC_NORMALIZE = 19163,
    IDC_ACTIVE_START = 19164,
    IDC_ACTIVE_END = 19165,
    IDC_GET_ACTIVE = 19166,
    IDC_CONTROL_START = 19167,
    IDC_CONTROL_END = 19168,
    IDC_GET_CONTROL = 19169,
    IDC_BEST_SNR = 19170,
    IDC_BEST_INDEX = 19171,
    IDC_BEST_VALUE = 19172,
    IDC_BANK_LIST = 3373,
  };
  // Passed to SetTimer and KillTimer, and compared in OnTimer to tell movie ticks from other
  // timers.
  static constexpr UINT_PTR kMovieTimer = 100;

  explicit CDlgMultiFreqBandSettings(CWnd* parent = nullptr);
  ~CDlgMultiFreqBandSettings() override;

  // Dialog from the analysis; 0 without an analysis object or a dataset.
  int loadFromAnalysis();
  // Analysis from the dialog; 0 without an analysis object.
  int storeToAnalysis();
  int refillBankList();
  int fillStdBandCombo(int kind);

  // The dialog does not delete these objects. The analysis may be null, and the handlers check for
  // that before using it.
  CMultiFilterAnalysesqv* analysis = nullptr;
  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;
  CWnd* view = nullptr;
  CComboBox algorithmCombo;
  int lowPassOn = 1;
  int highPassOn = 1;
  double lowPassMinHz = 0;
  double lowPassMaxHz = 0;
  double highPassMinHz = 0;
  double highPassMaxHz = 0;
  INT64 totalBands = 1;
  CListMFreqSettings bankList;
  // Movie period in milliseconds, raised to at least 1 when the timer is set.
  INT64 intervalMs = 100;
  int movieRunning = 0;
  CButton movieButton;
  CString currentIdText = "Current ID";
  INT64 activeStart = -1;
  INT64 activeEnd = -1;
  // Goes to the analysis only in OnBestSnr and is never loaded back from it.
  INT64 controlStart = 0;
  INT64 controlEnd = 0;
  int normalizeOn = 0;
  UINT_PTR movieTimer = 0;
  INT64 bestIndex = 0;
  double bestValue = 0;
  CComboBox listKindCombo;
  CComboBox bandCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnAlgorithmChange();
  afx_msg void OnCheckData();
  afx_msg void OnSetup();
  afx_msg void OnResetBank();
  afx_msg void OnAddMin();
  afx_msg void OnAddMax();
  afx_msg void OnAddBankA();
  afx_msg void OnAddBankB();
  afx_msg void OnListKindChange();
  afx_msg void OnBandChange();
  afx_msg void OnPrevious();
  afx_msg void OnNext();
  afx_msg void OnMovie();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnIntervalChange();
  afx_msg void OnReadControls();
  afx_msg void OnGetActive();
  afx_msg void OnGetControl();
  afx_msg void OnBestSnr();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL exchange(BOOL save);
  void showCurrentId();
  // Defined in the source file, which is enough because its callers are there too.
  template <class Build>
  void build(Build b);

  CImageList m_large;
  CImageList m_small;
  // True while OnInitDialog fills the controls, and shared with the exchange helper;
  // OnIntervalChange does nothing while it is set.
  bool m_exchanging = false;
};
