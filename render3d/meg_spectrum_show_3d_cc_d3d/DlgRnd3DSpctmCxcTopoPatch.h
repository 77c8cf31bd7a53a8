// CDlgRnd3DSpctmCxcTopoPatch: the modeless "Spectral CxC 3D Contourmap" window (dialog 4903, menu
// 3911). Its control draws, around every active sensor of the reference row, a patch coloured by
// the cross spectra of (reference, sensor) over a time-by-frequency window that the "Move" drag,
// the arrow keys or the animation on timer 100 steps through the spectra. The window keeps copies
// of the control's switches for its check boxes and moves them into the control on "Apply", back on
// "Update".
#pragma once

#include "render3d/meg_spectrum_show_3d_cc_d3d/CxcTopoWindow.h"

#include <cstdint>

class CDlgSpctmCxCRnd3DStdSet;

inline constexpr UINT IDD_DLG_RND3D_SPCTM_CXC_TOPOPATCH = 4903;

// The window's time window, data part, control (m_ctrl3D), boxes and last mouse point are those
// of CDlgCxcTopoWindow.
class CDlgRnd3DSpctmCxcTopoPatch : public CDlgCxcTopoWindow {
 public:
  enum { IDD = IDD_DLG_RND3D_SPCTM_CXC_TOPOPATCH };
  enum : int { IDC_WIDTH = 3918, IDC_HEIGHT = 3919, IDC_STEP_X = 3931, IDC_STEP_Y = 3932 };
  enum : int { IDC_CONTOURMAP = 3927, IDC_CONTOUR_COLOUR = 3928, IDC_SETTINGS = 3922, IDC_MOVE = 3935 };

  CDlgRnd3DSpctmCxcTopoPatch();
  ~CDlgRnd3DSpctmCxcTopoPatch() override;

  int32_t autofitColor = 0, autofitPlace = 0, sensors = 0, sensorColor = 0;
  int32_t contourmap = 0, contourColor = 0, markSelect = 0;
  CDlgSpctmCxCRnd3DStdSet* stdSetDlg = nullptr;  // not owned; the facade's parameter dialog
  CString title = "Spectral 3D TopoPatch: Unknown  time window";
  int32_t firstRefresh = 1;

  // Loads the dialog from the control (run by the facade after binding and on "Update"): time
  // window, data part, check boxes, title, the reference row's sensors; colour autofit on the
  // first call only. 1 when the trial holds cross-channel spectra of the time window.
  int initTimeWindow() override;
  // Moves the dialog's fields into the control and the dataset; 1 when the trial holds
  // cross-channel spectra of the time window (0 also when a field does not validate).
  int applySettings() override;
  static CString titleOfWindow(int window);

  // The handlers, public so that the owner and tests can drive them as the messages do.
  void animationStep() override;
  void autofitColourButton();
  void resetView();
  void showSettings();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnEditChange();
  afx_msg void OnSensors();
  afx_msg void OnContourmap();
  afx_msg void OnMove();
  DECLARE_MESSAGE_MAP()

  // The binding refreshes and the renderer holds cross-channel data of the time window.
  bool hasWindowData();
  // The parameter dialog takes the control's list and renderer, the time window and data part.
  void bindParameterDialog();
};
