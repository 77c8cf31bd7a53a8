// CDlgRnd3DSpctmCxcTopoLink: the modeless "Spectral CxC 3D TopoLink" window (dialog 4905, menu
// 3911). Its control draws a line between the sensors of every pair whose mean cross spectrum over
// the selected time-by-frequency block reaches the threshold. The window edits the threshold
// (directly or as a share of the largest magnitude), the link cap and the selected block, which it
// steps by buttons or by the animation on timer 100.
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatTopoMapSpctmCxC3D.h"

#include <cstdint>

class CSpctmTrlCCDataqv;

inline constexpr UINT IDD_DLG_RND3D_SPCTM_CXC_TOPOLINK = 4905;

class CDlgRnd3DSpctmCxcTopoLink : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_RND3D_SPCTM_CXC_TOPOLINK };
  enum : int { IDC_CONTROL = 3930, IDC_DATA_PART = 3994, IDC_SENSOR = 3995, IDC_SPEED = 3934 };
  enum : int { IDC_AUTOFIT_COLOUR = 3914, IDC_AUTOFIT_PLACE = 3923, IDC_SENSORS = 3925, IDC_SENSOR_COLOUR = 3926 };
  enum : int { IDC_MARK_SELECT = 3929, IDC_RESET = 3924, IDC_UPDATE = 3920, IDC_APPLY = 3908, IDC_ANIMATE = 3933 };
  enum : int { IDC_SHOW_LINKS = 3915, IDC_LINK_COLOUR = 3916, IDC_SHOW_INFO = 3917, IDC_MAX_LINKS = 3936 };
  enum : int { IDC_THRESHOLD = 3037, IDC_TOP_PERCENT = 3038, IDC_FIT_TOP = 3326 };
  enum : int { IDC_TIME0 = 3004, IDC_TIME1 = 3005, IDC_FREQ0 = 3006, IDC_FREQ1 = 3007 };
  enum : int { IDC_STEP_TIME = 2147, IDC_STEP_FREQ = 2148 };
  static constexpr UINT_PTR kAnimationTimer = 100;

  CDlgRnd3DSpctmCxcTopoLink();
  ~CDlgRnd3DSpctmCxcTopoLink() override;

  BOOL Create(UINT id, CWnd* parent = nullptr);

  int32_t timeWindow = 0;
  int32_t dataPart = 0;
  CStatTopoMapSpctmCxC3Dqv m_ctrl3D;
  CComboBox m_comboPart;
  CComboBox m_comboSensor;
  CPoint lastPoint{0, 0};
  int32_t autofitColor = 0, autofitPlace = 0, sensors = 1, sensorColor = 0;
  CButton m_btnAnimate;
  int32_t speedMs = 100;  // ms, "Speed"
  int32_t animating = 0;
  int64_t timerId = 0;
  int64_t maxLinks = 200;
  int32_t showLinks = 1;
  int32_t linkColor = 1;
  double topPercent = 60.0;
  double threshold = 0.6;
  int64_t selTime0 = 0, selTime1 = 0, selFreq0 = 0, selFreq1 = 0;
  int32_t showInfo = 1;
  int32_t markSelect = 0;
  CString title = "Spectral 3D TopoLink: Unknown  time window";
  int32_t firstRefresh = 1;

  // Loads the dialog from the control and the data's selection (run by the facade after binding
  // and on "Update"); colour autofit on the first call only. 0 when the binding does not refresh.
  int initTimeWindow();
  // Moves the dialog's fields into the control and the selection into the data. 1 (0 when a
  // field does not validate).
  int applySettings();
  static CString titleOfWindow(int window);

  // The handlers, public so that the owner and tests can drive them as the messages do.
  void animationStep();
  void toggleAnimation();
  void autofitColourButton();
  void resetView();
  // "Fit Top" and every edit of "Top (%)": threshold = "Top (%)" of the largest magnitude over all pairs, within [0, max].
  void fitThreshold();
  // ">>Time" (">>Freq"): the selection one step on in time (frequency), read back.
  void stepSelection(bool time);
  // An edit of the selection fields: the selection set in the data.
  void selectionEdited();
  void mouseMove(UINT flags, CPoint point);
  void leftButtonDown(CPoint point);
  void leftButtonUp(CPoint point);

  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnSelchangePart();
  afx_msg void OnSelchangeSensor();
  afx_msg void OnApply();
  afx_msg void OnCheck(UINT id);
  afx_msg void OnAutofitPlace();
  afx_msg void OnMaxLinksEdit();
  afx_msg void OnThresholdEdit();
  afx_msg void OnTopPercentEdit();
  afx_msg void OnSpeedEdit();
  afx_msg void OnUpdateButton();
  afx_msg void OnStepTime();
  afx_msg void OnStepFreq();
  afx_msg void OnViewCommand(UINT id);
  DECLARE_MESSAGE_MAP()

  void redraw();
  // The fields shown without their change notifications applying them; the fields taken (false
  // when one does not validate; its message has been shown).
  void showFields();
  bool takeFields();
  // The cross-channel data of the control's time window after refreshing the binding; null
  // without binding, renderer or data.
  CSpctmTrlCCDataqv* selectionData();
  void readSelection(CSpctmTrlCCDataqv& data);
  // The four selection fields into the data (which clamps them), when there is data.
  void writeSelection();
  // Set while the dialog fills its own edits, whose change notifications would apply them.
  bool m_bInitialising = false;
};
