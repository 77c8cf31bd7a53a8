// CDlgRnd3DSpctmCxCOneChnl: the cross-channel one-channel window (dialog 4904). Its control
// shows the time-by-frequency cross spectrum of the current sensor pair, or the trial mean,
// minimum or maximum over all pairs, as a coloured 3D surface; buttons fit the colours and
// scales to the data, recompute the summaries and open the display-parameter dialog.
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatOneChnlSpctmCxC3D.h"

class CArrayMEDataSetqv;
class CDlgSpctmCxCRnd3DStdSet;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmCxC3DRndqv;
class CMEGSpctmShow3DcxcFace;

inline constexpr UINT IDD_DLG_RND3D_SPCTM_CXC_ONECHNL = 4904;

class CDlgRnd3DSpctmCxCOneChnl : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_RND3D_SPCTM_CXC_ONECHNL };
  enum : int { IDC_VIEW = 3943, IDC_INFO = 3945, IDC_BAR = 3946, IDC_WINDOW = 3995, IDC_PART = 3999 };
  enum : int { IDC_STATISTIC = 4023, IDC_LEFT_RIGHT = 3991, IDC_ANT_POST = 3993, IDC_RATIO = 3983 };
  enum : int { IDC_NORMAL = 3938, IDC_MOVE = 3937, IDC_MOVE_WAVE = 3944, IDC_ZOOM = 3940, IDC_ROTATE = 3941 };
  enum : int { IDC_SETTING = 3939, IDC_3DREND = 3942, IDC_UPDATE = 3985, IDC_RESET = 3986 };
  enum : int { IDC_REFRESH = 4001, IDC_AUTOFIT = 3988, IDC_3DMAP = 3935, IDC_SOURCE = 3936 };
  static constexpr UINT kIcon = 3915;  // the window's big icon

  explicit CDlgRnd3DSpctmCxCOneChnl(CWnd* parent = nullptr);
  ~CDlgRnd3DSpctmCxCOneChnl() override;

  // The control of the window (bound, given the renderer and the time window by the facade).
  CStatOneChnlSpctmCxC3Dqv& control() { return m_view; }
  // Run by the facade after binding and showing: renderer copy, check boxes and scale edits
  // from the renderer, caption by the time window, boxes selected, "Autofit" on the first
  // call. 1.
  int refreshFromControl();
  // The time window of the window and its control; the caption follows at the next refresh.
  void setTimeWindow(int window);
  // The data part of the window and its control, selected in the data-part box. 1.
  int setDataPart(int part);
  void setFacade(CMEGSpctmShow3DcxcFace* facade) { m_pFacade = facade; }
  void setDataList(CArrayMEDataSetqv* list) { m_pList = list; }
  // The list's current dataset and trial; 0 without a trial.
  int refreshData();
  void setDlgSet(CDlgSpctmCxCRnd3DStdSet* dlg) { m_pDlgSet = dlg; }

  // "Autofit": colours from the range the surface shows, scales fitted to the control and the
  // camera. 0 without a trial.
  int autofit();
  // "Refresh": the fields into the renderer and the control, caption, repaint. 1.
  int refreshFields();
  // "Update": the summaries of all classes recomputed over the active sensors. 0 without data.
  int updateSummaries();
  // "setting": this window registered with the display-parameter dialog, which gets the
  // renderer, list, time window and data part and is shown. 0 without a dialog.
  int openSettings();
  // "Spectrogram 3D: ..." caption of a time window.
  static const char* captionOf(int window);

  int info = 0;
  int bar = 1;
  int timeWindow = 0;
  int dataPart = 0;
  int statistic = 0;
  CString title{"Spectral..."};
  CArrayMEDataSetqv* m_pList = nullptr;       // given by the facade
  CMEGDataqv* m_pData = nullptr;              // not owned
  CMDTrialqv* m_pTrial = nullptr;             // not owned
  CMEGSpctmCxC3DRndqv* m_pRenderer = nullptr; // copy of the control's
  CMEGSpctmShow3DcxcFace* m_pFacade = nullptr;
  CStatOneChnlSpctmCxC3Dqv m_view;
  CDlgSpctmCxCRnd3DStdSet* m_pDlgSet = nullptr;  // not owned: the facade's
  CPoint m_ptMouseLast{0, 0};
  int firstRefresh = 1;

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
  afx_msg void OnInfo();
  afx_msg void OnBar();
  afx_msg void OnSetting();
  afx_msg void OnNormal();
  afx_msg void OnMove();
  afx_msg void OnMoveWave();
  afx_msg void OnZoom();
  afx_msg void OnRotate();
  afx_msg void On3DRend();
  afx_msg void OnUpdate();
  afx_msg void OnReset();
  afx_msg void OnRefresh();
  afx_msg void OnAutofit();
  afx_msg void OnEditChange();
  DECLARE_MESSAGE_MAP()

 private:
  bool readControls();
  void showValues();
  void redraw();
  void setTitle();
  void selectBoxes();
};
