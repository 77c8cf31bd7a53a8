// The modal settings dialogs of how the sensor and source 3D control draws MEG sensor coils
// (CDlgMegSnsCoil3Dsetup) and EEG electrodes (CDlgEegElectrode3Dsetup): partly the control's
// switches, partly the current dataset's 3D display settings. "Apply" writes them and rebuilds
// the ordered fans of the kind; "OK" closes without writing.
#pragma once

#include "afxui/Dialog.h"

class CStatD3DMqv;

inline constexpr UINT IDD_DLG_MEG_SNS_COIL_3D = 2999;
inline constexpr UINT IDD_DLG_EEG_ELECTRODE_3D = 2897;

// What both dialogs share; the kind (0 MEG, 1 EEG) picks the control's and dataset's values.
class CDlgSensor3Dsetup : public CDialog {
 public:
  enum : int { IDC_SIZE = 3000, IDC_UPDATE = 3001, IDC_APPLY = 3002, IDC_ALL_CHANNELS = 3003 };
  enum : int { IDC_SHOW_DIRECTION = 3005, IDC_SELECT_MARK = 3006, IDC_LINE_SIZE = 3007, IDC_LINE_LENGTH = 3008 };
  enum : int { IDC_SHOW_CONNECT = 3009, IDC_CONNECT_SIZE = 3010, IDC_CONNECT_COLOUR = 3011 };
  enum : int { IDC_SHOW_CONTOUR = 3012, IDC_FAN_DISTANCE = 3013, IDC_MAX_FAN = 3014 };

  CDlgSensor3Dsetup(UINT id, int kind, CStatD3DMqv* control);

  // The values from the control and, with one, its current dataset; shown when the window
  // exists.
  int loadValues();
  // The shown values into the control and its dataset; the plain fans of the kind freed and the
  // ordered fans rebuilt; the control repainted. 0 when an edit does not parse.
  int applyValues();
  // The control's surface style between convex hull (1) and sensor fans (0); repaints it. 1.
  int toggleStyle();

  CStatD3DMqv* m_pControl = nullptr;  // not owned
  const int m_iKind;
  // The control's values.
  int m_bAllChannels = 0, m_bShowAllCoils = 0, m_bSelectMark = 0;
  double m_dFanDistance = 0.0;
  int m_nMaxFan = 0;
  // The dataset's values; the defaults stay while no dataset is bound.
  float m_fSize = 6.0f;
  int m_bShowDirection = 0;
  float m_fLineSize = 0.0f, m_fLineLength = 0.0f;
  int m_bShowConnect = 0, m_bConnectColour = 0;
  double m_dConnectSize = 0.0;
  int m_bShowContour = 0;  // shown only

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBnClickedUpdate();
  afx_msg void OnBnClickedApply();
  // 3004 is "Show All Coils" in the MEG dialog and "Toggle Style" in the EEG dialog.
  afx_msg void OnBnClicked3004();
  afx_msg void OnBnClickedToggleStyle();
  DECLARE_MESSAGE_MAP()

 private:
  void repaintControl();
};

// Dialog 2999, "Sensor Coils 3D Settings".
class CDlgMegSnsCoil3Dsetup : public CDlgSensor3Dsetup {
 public:
  enum { IDD = IDD_DLG_MEG_SNS_COIL_3D };
  enum : int { IDC_SHOW_ALL_COILS = 3004, IDC_TOGGLE_STYLE = 3015 };
  explicit CDlgMegSnsCoil3Dsetup(CStatD3DMqv* control = nullptr) : CDlgSensor3Dsetup(IDD, 0, control) {}
};

// Dialog 2897, "Electrode 3D Settings".
class CDlgEegElectrode3Dsetup : public CDlgSensor3Dsetup {
 public:
  enum { IDD = IDD_DLG_EEG_ELECTRODE_3D };
  enum : int { IDC_TOGGLE_STYLE = 3004 };
  explicit CDlgEegElectrode3Dsetup(CStatD3DMqv* control = nullptr) : CDlgSensor3Dsetup(IDD, 1, control) {}
};
