// CDlgRnd3DSpctmCxcTopoPatch: the modeless "Spectral CxC 3D Contourmap" window (dialog 4903, menu
// 3911). Its control draws, around every active sensor of the reference row, a patch coloured by
// the cross spectra of (reference, sensor) over a time-by-frequency window that the "Move" drag,
// the arrow keys or the animation on timer 100 steps through the spectra. The window keeps copies
// of the control's switches for its check boxes and moves them into the control on "Apply", back on
// "Update".
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatTopoMapSpctmCxC3D.h"

#include <cstdint>

class CDlgSpctmCxCRnd3DStdSet;

inline constexpr UINT IDD_DLG_RND3D_SPCTM_CXC_TOPOPATCH = 4903;

class CDlgRnd3DSpctmCxcTopoPatch : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_RND3D_SPCTM_CXC_TOPOPATCH };
  enum : int { IDC_CONTROL = 3930, IDC_DATA_PART = 3994, IDC_SENSOR = 3995, IDC_WIDTH = 3918, IDC_HEIGHT = 3919 };
  enum : int { IDC_STEP_X = 3931, IDC_STEP_Y = 3932, IDC_SPEED = 3934, IDC_APPLY = 3908, IDC_UPDATE = 3920 };
  enum : int { IDC_AUTOFIT_COLOUR = 3914, IDC_AUTOFIT_PLACE = 3923, IDC_SENSORS = 3925, IDC_SENSOR_COLOUR = 3926 };
  enum : int { IDC_CONTOURMAP = 3927, IDC_CONTOUR_COLOUR = 3928, IDC_MARK_SELECT = 3929 };
  enum : int { IDC_SETTINGS = 3922, IDC_RESET = 3924, IDC_ANIMATE = 3933, IDC_MOVE = 3935 };
  static constexpr UINT_PTR kAnimationTimer = 100;

  CDlgRnd3DSpctmCxcTopoPatch();
  ~CDlgRnd3DSpctmCxcTopoPatch() override;

  BOOL Create(UINT id, CWnd* parent = nullptr);

  int32_t timeWindow = 0;
  int32_t dataPart = 0;
  CStatTopoMapSpctmCxC3Dqv m_ctrl3D;
  CComboBox m_comboPart;
  CComboBox m_comboSensor;
  CPoint lastPoint{0, 0};
  int32_t autofitColor = 0, autofitPlace = 0, sensors = 0, sensorColor = 0;
  int32_t contourmap = 0, contourColor = 0, markSelect = 0;
  CButton m_btnAnimate;
  int32_t speedMs = 100;  // ms, "Speed"
  int32_t animating = 0;
  int64_t timerId = 0;
  CDlgSpctmCxCRnd3DStdSet* stdSetDlg = nullptr;  // not owned; the facade's parameter dialog
  CString title = "Spectral 3D TopoPatch: Unknown  time window";
  int32_t firstRefresh = 1;

  // Loads the dialog from the control (run by the facade after binding and on "Update"): time
  // window, data part, check boxes, title, the reference row's sensors; colour autofit on the
  // first call only. 1 when the trial holds spectra of the time window.
  int initTimeWindow();
  // Moves the dialog's fields into the control and the dataset; 1 when the trial holds spectra
  // of the time window (0 also when a field does not validate).
  int applySettings();
  // The data part into the window's copy, the control and the data-part box.
  void setDataPart(int part);
  static CString titleOfWindow(int window);

  // The handlers, public so that the owner and tests can drive them as the messages do.
  void animationStep();
  void toggleAnimation();
  void autofitColourButton();
  void resetView();
  void showSettings();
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
  afx_msg void OnEditChange();
  afx_msg void OnApply();
  afx_msg void OnSensors();
  afx_msg void OnContourmap();
  afx_msg void OnUpdateButton();
  afx_msg void OnMove();
  afx_msg void OnViewCommand(UINT id);
  DECLARE_MESSAGE_MAP()

  void redraw();
  // The fields shown without their change notifications applying them; the fields taken (false
  // when one does not validate; its message has been shown).
  void showFields();
  bool takeFields();
  // The binding refreshes and the renderer holds cross-channel data of the time window.
  bool hasWindowData();
  void bindParameterDialog();
  // Set while the dialog fills its own edits, whose change notifications would apply them.
  bool m_bInitialising = false;
};
