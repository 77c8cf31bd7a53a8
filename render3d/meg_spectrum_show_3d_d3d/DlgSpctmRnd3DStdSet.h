// CDlgSpctmRnd3DStdSet: the modeless dialog of the display parameters shared by the spectrum 3D
// windows of one facade (dialog 3902): colour range by edits, scroll bars or the data, colour
// scale size, drawing level, polarity view, and the time window and data part it measures. Up
// to 12 registered windows are repainted after every change.
#pragma once

#include "afx/String.h"
#include "afxui/Dialog.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctm3DRndqv;
class CMEGSpctmShow3DdxFace;
class CScrollBar;
class CStatOneChnlSpctm3Dqv;

inline constexpr UINT IDD_DLG_SPCTM_RND3D_STDSET = 3902;

class CDlgSpctmRnd3DStdSet : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_SPCTM_RND3D_STDSET };
  static constexpr UINT kIcon = 3917;  // the dialog's big icon
  static constexpr int kMaxWindows = 12;
  static constexpr int kScrollMax = 1024, kScrollPage = 102;
  enum : int { IDC_WINDOW = 3997, IDC_PART = 3994, IDC_LEVEL = 3995, IDC_POLARITY = 3904 };
  enum : int { IDC_SELECT_LOW = 3951, IDC_SELECT_HIGH = 3952, IDC_TRIAL_MIN = 3953, IDC_TRIAL_MAX = 3954 };
  enum : int { IDC_CHNL_MIN = 3955, IDC_CHNL_MAX = 3963, IDC_LOW_TEXT = 3967, IDC_HIGH_TEXT = 3969 };
  enum : int { IDC_SCROLL_LOW = 4006, IDC_SCROLL_HIGH = 4010 };
  enum : int { IDC_SCALE_256 = 3957, IDC_SCALE_512 = 3959, IDC_SCALE_768 = 3958, IDC_SCALE_1024 = 3956 };
  enum : int { IDC_GET_RANGE = 4000, IDC_SET_TRIAL = 3906, IDC_SET_CHANNEL = 4005, IDC_FIT_TRIAL = 4011 };
  enum : int { IDC_FIT_CHANNEL = 4012, IDC_CHECK_SPECTRUM = 3905, IDC_RAW_DATA = 3907, IDC_APPLY = 3960 };
  enum : int { IDC_REFRESH = 4007, IDC_UPDATE = 3962 };

  explicit CDlgSpctmRnd3DStdSet(CWnd* parent = nullptr);

  // 0 for null or a window already listed; else the first free place and 1; with every place
  // taken "Spectral settings control maximum 12 windows!" and 0.
  int addControlledWindow(CWnd* window);
  // Every listed window that is shown, repainted without erasing. 1.
  int redrawControlledWindows();
  // The list's current dataset and its current trial; 0 without a trial.
  int refreshData();
  // The values from the data (first load) or from the renderer (later loads). 0 without a
  // trial or for an empty range of the trial.
  int loadSettings();
  // The controls' colour range and scale size into the renderer. 1; 0 when the controls hold
  // text that is not a number.
  int applySettings();
  // Scroll positions from the selected range in steps of |trial max| / 1024 (kept for a step
  // of 1e-7 or less); the owner view is rebuilt. 1.
  int setScrollPositions();
  // Low = the smaller magnitude, high = the middle of the two magnitudes, into the renderer;
  // owner view rebuilt, scroll positions set, windows repainted. 1.
  int fitRange(double a, double b);
  // Rebuilds the owner view's surface, if any.
  void rebuildOwner();

  CMEGSpctm3DRndqv* m_pRenderer = nullptr;         // not owned
  CStatOneChnlSpctm3Dqv* m_pOwnerView = nullptr;   // not owned
  CMEGSpctmShow3DdxFace* m_pFacade = nullptr;      // not owned
  CArrayMEDataSetqv* m_pList = nullptr;            // none owned
  CMEGDataqv* m_pData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  int m_nTimeWindow = 0;
  int m_nDataPart = 0;
  int m_nStatistic = 0;  // the channel's own spectrum
  int m_bPolarityView = 1;
  double m_dSelectLow = 0.0, m_dSelectHigh = 1.0;
  double m_dTrialMin = 0.0, m_dTrialMax = 0.0;
  double m_dChnlMin = 0.0, m_dChnlMax = 0.0;
  CString m_strLow, m_strHigh;
  int m_nScaleChoice = 0;  // 0..3: 256, 512, 768, 1024
  int m_bFirstLoad = 1;
  CWnd* m_pWnds[kMaxWindows] = {};

  // The radio choice of a scale size and back.
  static int scaleOfChoice(int choice);
  static int choiceOfScale(int scale);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnSelWindow();
  afx_msg void OnSelPart();
  afx_msg void OnSelLevel();
  afx_msg void OnScale();
  afx_msg void OnPolarity();
  afx_msg void OnGetRange();
  afx_msg void OnSetTrial();
  afx_msg void OnSetChannel();
  afx_msg void OnFitTrial();
  afx_msg void OnFitChannel();
  afx_msg void OnCheckSpectrum();
  afx_msg void OnRawData();
  afx_msg void OnApply();
  afx_msg void OnRefresh();
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  // Trial min and max over all channels; "Spectral data range error!" and false for an
  // empty range.
  bool takeTrialRange(int recompute);
  // Select high = the larger magnitude, low = 0 for min <= 0 else |min|, into the renderer.
  void selectFromRange(double min, double max);
  bool readControls();
  void showValues();
};
