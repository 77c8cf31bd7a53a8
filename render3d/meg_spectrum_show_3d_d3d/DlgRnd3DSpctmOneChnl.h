// CDlgRnd3DSpctmOneChnl: the spectrogram 3D window (dialog 3921). Its control shows the
// time-frequency spectrum of the current channel of the current trial, or a statistic over the
// channels, as a coloured height field; buttons fit the scales and colours to the data and
// combo boxes choose time window, data part, statistic and channel.
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatOneChnlSpctm3D.h"

class CArrayMEDataSetqv;
class CDlgSpctmRnd3DStdSet;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctm3DRndqv;
class CMEGSpctmShow3DdxFace;

inline constexpr UINT IDD_DLG_RND3D_SPCTM_ONECHNL = 3921;

class CDlgRnd3DSpctmOneChnl : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_RND3D_SPCTM_ONECHNL };
  enum : int { IDC_VIEW = 3943, IDC_INFO = 3945, IDC_BAR = 3946, IDC_WINDOW = 3995, IDC_PART = 3999 };
  enum : int { IDC_STATISTIC = 4023, IDC_CHANNEL = 2147, IDC_PEAK = 3984, IDC_RATIO = 3983 };
  enum : int { IDC_LEFT_RIGHT = 3991, IDC_ANT_POST = 3993, IDC_FIT_SIZE = 3935, IDC_SETTING = 3939 };
  enum : int { IDC_NORMAL = 3938, IDC_MOVE = 3937, IDC_ZOOM = 3940, IDC_ROTATE = 3941, IDC_3DREND = 3942 };
  enum : int { IDC_MOVE_WAVE = 3944, IDC_FIT_COLOR = 3936, IDC_AUTOFIT = 3988, IDC_FIT_PEAK = 3987 };
  enum : int { IDC_APPLY = 3989, IDC_REFRESH = 4001, IDC_UPDATE = 3985, IDC_RESET = 3986 };
  enum : int { ID_LINK_CONTOUR_MAP = 4032 };
  static constexpr UINT kIcon = 3915;  // the window's big icon

  explicit CDlgRnd3DSpctmOneChnl(CWnd* parent = nullptr);
  ~CDlgRnd3DSpctmOneChnl() override;

  // Run by the facade after showing the window: the scales from the renderer, the title, the
  // combo boxes, "Autofit" on the first call. 1.
  int initTimeWindow();
  // The channels of the trial with a spectrum of the time window, in channel order, with their
  // index as item data; the trial's current channel selected when listed, else the first. 1.
  int fillChannelList();
  // Dataset and trial from the list; 0 without a trial.
  int refreshData();
  // "Autofit": colour range from the shown statistic, the height from the peak height, the
  // scales fitted to the control and the camera. 0 without a trial.
  int autofit();
  // "Fit Size": the scales fitted to the control and the camera, given the range's high.
  int fitSize(double high);
  // The range of the shown statistic; false without a renderer or trial.
  bool shownRange(double& low, double& high);
  int fitColor();
  int fitPeak();
  int applyScales();
  int linkContourMap();

  int m_bInfo = 0;
  int m_bBar = 1;
  int m_nTimeWindow = 0;
  int m_nDataPart = 0;
  int m_nStatistic = 0;
  CString m_strTitle{"Spectral..."};
  CArrayMEDataSetqv* m_pList = nullptr;      // given by the facade
  CMEGDataqv* m_pData = nullptr;             // not owned
  CMDTrialqv* m_pTrial = nullptr;            // not owned
  CMEGSpctm3DRndqv* m_pRenderer = nullptr;   // copy of the control's
  CMEGSpctmShow3DdxFace* m_pFacade = nullptr;
  CStatOneChnlSpctm3Dqv m_view;
  CDlgSpctmRnd3DStdSet* m_pDlgSet = nullptr;  // not owned: the facade's
  CPoint m_ptMouseLast{0, 0};
  double m_dPeakHeight = 30.0;
  int m_bFirstShow = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnSelWindow();
  afx_msg void OnSelPart();
  afx_msg void OnSelStatistic();
  afx_msg void OnSelChannel();
  afx_msg void OnInfo();
  afx_msg void OnBar();
  afx_msg void OnSetting();
  afx_msg void OnZoom();
  afx_msg void OnRotate();
  afx_msg void OnMove();
  afx_msg void On3DRend();
  afx_msg void OnFitColor();
  afx_msg void OnAutofit();
  afx_msg void OnFitSize();
  afx_msg void OnFitPeak();
  afx_msg void OnApply();
  afx_msg void OnRefresh();
  afx_msg void OnUpdate();
  afx_msg void OnReset();
  afx_msg void OnEditChange();
  afx_msg void OnLinkContourMap();
  DECLARE_MESSAGE_MAP()

 private:
  bool readControls();
  void showValues();
  void redraw();
  void setTitle();
};
