// CDlgSpctmCxCRnd3DStdSet: the modeless dialog of the display parameters shared by the
// cross-channel 3D windows (dialog 4902): value range by edits, scroll bars or the data,
// colour steps, drawing level, polarity view, the reference sensor, and recomputing or
// reloading the cross-channel data. Up to 12 registered windows are repainted after a change.
#pragma once

#include "afx/String.h"
#include "afxui/Dialog.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmCxC3DRndqv;
class CMEGSpctmShow3DcxcFace;
class CScrollBar;
class CSpctmTrlCCDataqv;

inline constexpr UINT IDD_DLG_SPCTM_CXC_RND3D_STDSET = 4902;

class CDlgSpctmCxCRnd3DStdSet : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_SPCTM_CXC_RND3D_STDSET };
  static constexpr UINT kIcon = 3917;  // the dialog's big icon
  static constexpr int kMaxWindows = 12;
  static constexpr int kScrollMax = 1024, kScrollPage = 102;
  enum : int { IDC_WINDOW = 3997, IDC_PART = 3994, IDC_SENSOR = 3996, IDC_LEVEL = 3995, IDC_POLARITY = 3904 };
  enum : int { IDC_SELECT_LOW = 3951, IDC_SELECT_HIGH = 3952, IDC_TRIAL_MIN = 3953, IDC_TRIAL_MAX = 3954 };
  enum : int { IDC_CHNL_MIN = 3955, IDC_CHNL_MAX = 3963, IDC_LOW_TEXT = 3967, IDC_HIGH_TEXT = 3969 };
  enum : int { IDC_SCROLL_LOW = 4006, IDC_SCROLL_HIGH = 4010 };
  enum : int { IDC_SCALE_256 = 3957, IDC_SCALE_512 = 3959, IDC_SCALE_768 = 3958, IDC_SCALE_1024 = 3956 };
  enum : int { IDC_GET_RANGE = 4000, IDC_SET_TRIAL = 3906, IDC_SET_CHANNEL = 4005, IDC_FIT_TRIAL = 4011 };
  enum : int { IDC_FIT_CHANNEL = 4012, IDC_CHECK_SPECTRUM = 3905, IDC_RAW_DATA = 3907, IDC_APPLY = 3960 };
  enum : int { IDC_REFRESH = 4007, IDC_UPDATE = 3962 };

  explicit CDlgSpctmCxCRnd3DStdSet(CWnd* parent = nullptr);
  ~CDlgSpctmCxCRnd3DStdSet() override;

  // 0 for null or a window already listed; else the first free place and 1; with every place
  // taken "Spectral settings control maximum 12 windows!" and 0.
  int addControlledWindow(CWnd* window);
  // Every listed window that exists and is shown, invalidated without erasing. 1.
  int redrawControlledWindows();
  // The list's current dataset and its current trial; 0 without a trial.
  int checkDlgMEGData();
  // "Update" and after opening: reference row, ranges (from the data on the first load, else
  // from the renderer), boxes, sensor names, labels, sliders, scale choice. 0 without a trial.
  int loadSettings();
  // The fields' range and scale size into the renderer. 1; 0 when an edit holds no number.
  int applySettings();
  // Slider positions from the selected range in steps of |trial max| / 1024 (kept when that
  // step is 1e-7 or less). 1.
  int setScrollPositions();

  void setRenderer(CMEGSpctmCxC3DRndqv* renderer) { m_pRenderer = renderer; }
  void setFacade(CMEGSpctmShow3DcxcFace* facade) { m_pFacade = facade; }
  void setDataList(CArrayMEDataSetqv* list) { m_pList = list; }

  CMEGSpctmCxC3DRndqv* m_pRenderer = nullptr;  // not owned
  CMEGSpctmShow3DcxcFace* m_pFacade = nullptr; // not owned: for its data-part message
  CArrayMEDataSetqv* m_pList = nullptr;        // none owned
  CMEGDataqv* m_pData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  int m_nTimeWindow = 0;
  int m_nDataPart = 0;
  int m_nStatistic = 0;
  int m_nRefRow = 0;
  int m_bPolarityView = 1;
  double m_dSelectLow = 0.0, m_dSelectHigh = 1.0;
  double m_dTrialMin = 0.0, m_dTrialMax = 0.0;
  double m_dChnlMin = 0.0, m_dChnlMax = 0.0;
  CString m_strLow{"Low"}, m_strHigh{"High"};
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
  // The data of the time window after a binding refresh; null without a renderer or data.
  CSpctmTrlCCDataqv* boundData();
  // The absolute range over the pairs of a row (-1: the data's current row), and the one the
  // one-channel view shows for the reference row and the statistic; `message` (if any) for an
  // empty range, which is still answered.
  void rowRange(CSpctmTrlCCDataqv* d, int row, double& min, double& max, const char* message);
  void channelRange(CSpctmTrlCCDataqv* d, double& min, double& max, const char* message);
  // Select low and high and the renderer's colour range.
  void selectRange(double low, double high);
  // "Autofit ...": the range pulled in by a quarter of its width at both ends, the sliders
  // set, the windows repainted.
  void fitQuarter(double min, double max);
  // Box 3996 refilled with the names of the reference row's active columns.
  void fillSensors(CSpctmTrlCCDataqv* d);
  bool readControls();
  void showValues();
};
