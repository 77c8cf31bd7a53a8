// The modeless windows of the time-domain 3D contour map: "MEG Wave 3D Contour Map" (dialog
// 2017) and "EEG Waveform 3D Contour Map" (dialog 2030). Each holds one contour-map control
// (control 2001) and edits the current dataset's colour range of its sensor kind and the
// control's display switches; its menu sets the mouse mode and the sensor shape.
#pragma once

#include "afx/Geometry.h"
#include "afxui/Dialog.h"
#include "render3d/meg_render_contour_map_3d_d3d/StaticContourMap3DWaveform.h"

class CMEGDataqv;

inline constexpr UINT IDD_DLG_MEG_CNTMAP_3D_WAVE = 2017;
inline constexpr UINT IDD_DLG_EEG_CNTMAP_3D_WAVE = 2030;
inline constexpr UINT IDM_CNTMAP_3D_WAVE = 2022;
inline constexpr UINT IDI_CNTMAP_3D_WAVE = 2000;

// What both windows share; the sensor kind (0 MEG, 1 EEG) decides which settings they edit.
class CDlgContourMap3DWave : public CDialogEx {
  DECLARE_DYNAMIC(CDlgContourMap3DWave)

 public:
  enum : int { IDC_MAP = 2001, IDC_MIN = 2024, IDC_MAX = 2005, IDC_AUTOFIT_COLOR = 2023, IDC_AUTOFIT_PLACE = 2008 };
  enum : int { IDC_SENSORS = 2010, IDC_SENSOR_ACT = 2011, IDC_CONTOURMAP = 2012, IDC_CONTOUR_ACT = 2013 };
  enum : int { IDC_MARK_SELECT = 2014, IDC_DEFAULT = 2029, IDC_COLOR_SETUP = 2027, IDC_RENDER_SETUP = 2028 };
  enum : int { IDC_UPDATE = 2006, IDC_APPLY = 2026 };
  enum : int { ID_VIEW_NORMAL = 2025, ID_VIEW_ROTATE = 2009, ID_VIEW_MOVE = 32776, ID_VIEW_ZOOM = 2007 };
  enum : int { ID_VIEW_SENSOR_SIZE = 32775, ID_VIEW_PICK = 2020 };
  enum : int { ID_SHAPE_CUBE = 32772, ID_SHAPE_BALL = 32773, ID_SHAPE_TORUS = 32774 };

  CDlgContourMap3DWave(UINT id, int kind);

  // Shown window, then the dialog loaded and brought to the front.
  void showAndLoad();
  // The fields from the control's dataset and the control, then into the controls; 0 (nothing
  // loaded) without a dataset.
  int loadValues();
  // The controls into the fields, then the fields into the dataset and the control; 0 without
  // a dataset.
  int applyValues();
  // Fills the controls from the fields, Min and Max re-read from the dataset first.
  void fillControls();

  // The dataset's colour range of the window's kind.
  bool readRange(double& min, double& max) const;

  const int m_iKind;
  // 1. The map control.
  CStaticContourMap3DWaveform m_map;
  // 2. The last mouse point, dialog client coordinates.
  CPoint m_ptLastMouse{0, 0};
  // 3-11.
  double m_dMin = 0.0;
  double m_dMax = 100.0;
  int m_iAutofitColor = 0;
  int m_iAutofitPlace = 0;
  int m_iSensors = 1;
  int m_iSensorAct = 1;
  int m_iContourMap = 1;
  int m_iContourAct = 0;
  int m_iMarkSelect = 0;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The control's dataset, refreshed from the list; null without one.
  CMEGDataqv* dataset();
  // The select mark of the window's kind.
  INT32& selectMark();
  void repaintMap();
  // The contour-map settings dialog of the kind, refreshed when it is shown.
  void refreshSettingsDialog();
  // A menu command or button; false for an id of neither.
  bool runCommand(UINT id, UINT code);

  int m_bInitialised = 0;
  int m_bFilling = 0;
};

class CDlgMegContourMap3D : public CDlgContourMap3DWave {
  DECLARE_DYNAMIC(CDlgMegContourMap3D)

 public:
  explicit CDlgMegContourMap3D(UINT id) : CDlgContourMap3DWave(id, 0) {}
};

// Dialog 2017, "MEG Wave 3D Contour Map".
class CDlgMegContourMap3DWaveform : public CDlgMegContourMap3D {
  DECLARE_DYNAMIC(CDlgMegContourMap3DWaveform)

 public:
  enum { IDD = IDD_DLG_MEG_CNTMAP_3D_WAVE };
  CDlgMegContourMap3DWaveform() : CDlgMegContourMap3D(IDD) {}
};

// Dialog 2030, "EEG Waveform 3D Contour Map".
class CDlgEegWaveContourMap3D : public CDlgContourMap3DWave {
  DECLARE_DYNAMIC(CDlgEegWaveContourMap3D)

 public:
  enum { IDD = IDD_DLG_EEG_CNTMAP_3D_WAVE };
  CDlgEegWaveContourMap3D() : CDlgContourMap3DWave(IDD, 1) {}
};
