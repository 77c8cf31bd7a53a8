// CDlgRnd3DSpctmCxcTopoLink: the modeless "Spectral CxC 3D TopoLink" window (dialog 4905, menu
// 3911). Its control draws a line between the sensors of every pair whose mean cross spectrum over
// the selected time-by-frequency block reaches the threshold. The window edits the threshold
// (directly or as a share of the largest magnitude), the link cap and the selected block, which it
// steps by buttons or by the animation on timer 100.
#pragma once

#include "render3d/meg_spectrum_show_3d_cc_d3d/CxcTopoWindow.h"

#include <cstdint>

class CSpctmTrlCCDataqv;

inline constexpr UINT IDD_DLG_RND3D_SPCTM_CXC_TOPOLINK = 4905;

// The window's time window, data part, control (m_ctrl3D), boxes and last mouse point are those
// of CDlgCxcTopoWindow.
class CDlgRnd3DSpctmCxcTopoLink : public CDlgCxcTopoWindow {
 public:
  enum { IDD = IDD_DLG_RND3D_SPCTM_CXC_TOPOLINK };
  enum : int { IDC_SHOW_LINKS = 3915, IDC_LINK_COLOUR = 3916, IDC_SHOW_INFO = 3917, IDC_MAX_LINKS = 3936 };
  enum : int { IDC_THRESHOLD = 3037, IDC_TOP_PERCENT = 3038, IDC_FIT_TOP = 3326 };
  enum : int { IDC_TIME0 = 3004, IDC_TIME1 = 3005, IDC_FREQ0 = 3006, IDC_FREQ1 = 3007 };
  enum : int { IDC_STEP_TIME = 2147, IDC_STEP_FREQ = 2148 };

  CDlgRnd3DSpctmCxcTopoLink();
  ~CDlgRnd3DSpctmCxcTopoLink() override;

  int32_t autofitColor = 0, autofitPlace = 0, sensors = 1, sensorColor = 0;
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
  int initTimeWindow() override;
  // Moves the dialog's fields into the control and the selection into the data. 1 (0 when a
  // field does not validate).
  int applySettings() override;
  static CString titleOfWindow(int window);

  // The handlers, public so that the owner and tests can drive them as the messages do.
  void animationStep() override;
  void autofitColourButton();
  void resetView();
  // "Fit Top" and every edit of "Top (%)": threshold = "Top (%)" of the largest magnitude over all
  // pairs, within [0, max].
  void fitThreshold();
  // ">>Time" (">>Freq"): the selection one step on in time (frequency), read back.
  void stepSelection(bool time);
  // An edit of the selection fields: the selection set in the data.
  void selectionEdited();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSelchangeSensor();
  afx_msg void OnCheck(UINT id);
  afx_msg void OnMaxLinksEdit();
  afx_msg void OnThresholdEdit();
  afx_msg void OnTopPercentEdit();
  afx_msg void OnSpeedEdit();
  afx_msg void OnStepTime();
  afx_msg void OnStepFreq();
  DECLARE_MESSAGE_MAP()

  // The cross-channel data of the control's time window after refreshing the binding; null
  // without binding, renderer or data.
  CSpctmTrlCCDataqv* selectionData();
  void readSelection(CSpctmTrlCCDataqv& data);
  // The four selection fields into the data (which clamps them), when there is data.
  void writeSelection();
};
