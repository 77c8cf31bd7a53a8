// "Modeling--Magnetic Leading Field" (dialog 2041): the measured, modelled and residual field
// maps of the current voxel of a time-domain MEG scan side by side, one engine for the three.
// The menu drives the scan's forward steps and opens its settings and the map settings.
#pragma once

#include "afx/Geometry.h"
#include "afxui/Dialog.h"
#include "source/meg_basic_modeling/StaticModelDx.h"

class CDlgModelMapSettings;
class CMEGVolumLocalqvTimeqv;

inline constexpr UINT IDD_DLG_MAGNETIC_MODELING = 2041;
inline constexpr UINT IDM_MAGNETIC_MODELING = 2047;

class CDlgMagneticModeling : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMagneticModeling)

 public:
  enum : int { IDC_MEASURED = 2039, IDC_COMPUTED = 2032, IDC_DIFFERENCE = 2036 };
  enum : int { ID_FILE_OPEN_SENSOR = 2002, ID_EDIT_GRID_LEADFIELDS = 2132, ID_EDIT_TOGGLE_COMPUTED = 2131 };
  enum : int { ID_EDIT_GRID_POSITION = 2127, ID_EDIT_DEWAR_POSITION = 2128, ID_EDIT_PREPARE = 2129 };
  enum : int { ID_EDIT_LEADFIELD = 2130, ID_VIEW_REFRESH = 2028, ID_VIEW_AUTOFIT = 2030 };
  enum : int { ID_VIEW_SENSOR_SIZE = 2119, ID_VIEW_SENSOR_COILS = 2120, ID_VIEW_SENSOR_MATERIAL = 2125 };
  enum : int { ID_VIEW_ACTIVE_MAP = 2126, ID_VIEW_SENSOR_SHAPE = 2123, ID_VIEW_BACK_PRO = 2121 };
  enum : int { ID_VIEW_BACK_STD = 2122, ID_3D_ROTATE = 2005, ID_3D_MOVE = 2004, ID_3D_ZOOM = 2011 };
  enum : int { ID_3D_WORLD_ROTATION = 2118, ID_3D_WORLD_TRANSLATION = 2117, ID_3D_CAMERA = 2116 };
  enum : int { ID_3D_LIGHTS = 2113, ID_3D_MATERIALS = 2114, ID_3D_AMBIENT = 2124, ID_3D_CULL = 2115 };
  enum : int { ID_SET_FORWARD = 2022, ID_SET_INVERSE = 2133, ID_SET_CONTOUR_MAP = 2006 };
  enum : int { ID_SET_AUTOFIT_MEASURED = 2003, ID_SET_AUTOFIT_COMPUTED = 2008, ID_SET_AUTOFIT_DIFFERENCE = 2025 };
  enum : int { ID_TOOLS_TEST = 2001 };

  CDlgMagneticModeling();
  ~CDlgMagneticModeling() override;

  // A menu command; false for an id that is none.
  bool runCommand(UINT id);
  // The three views invalidated (erase as given).
  void redrawViews(BOOL erase = FALSE);
  // Refresh: the engine made on the measured view, the two others on it, all maps refitted.
  void refresh();
  // The mouse drag of the window's mode from the last position to point (window client
  // coordinates); the position is remembered in every case.
  void dragTo(CPoint point);
  // The three views' rectangles for a client area of cx x cy pixels.
  void layoutViews(int cx, int cy);

  CStaticModelDxQv measuredView;
  CStaticModelDxQv computedView;
  CStaticModelDxQv differenceView;
  CPoint mousePoint{0, 0};
  CMEGVolumLocalqvTimeqv* scan = nullptr;  // not owned
  INT64 mouseMode = 301;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  // The map settings, owned; made on first use (in the window object below).
  virtual void showMapSettings() {}

 private:
  bool onView(CPoint point) const;
  void setMouseMode(INT64 mode);
  void refitComputedAndDifference();
};

class CDlgMagneticModelingqv : public CDlgMagneticModeling {
  DECLARE_DYNAMIC(CDlgMagneticModelingqv)

 public:
  CDlgMagneticModelingqv() = default;
  ~CDlgMagneticModelingqv() override;

  CDlgModelMapSettings* mapSettingsDlg = nullptr;  // owned

 protected:
  void showMapSettings() override;
};
