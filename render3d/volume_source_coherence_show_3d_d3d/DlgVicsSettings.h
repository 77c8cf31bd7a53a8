// CDlgVicsSettings: the modeless "Neuronet Settings" dialog (9989, menu 9944) of an embeddable
// volume source network renderer, on behalf of the host 3D view that draws the network: the
// threshold and drawing switches and sizes, the time slice (stepped and animated), the range
// refit, the region dialog and the graph-theory reports.
//
// Up-down controls treat a change of -1 (the upper arrow) as an increase and +1 as a decrease.
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "ui/RichInfo.h"

#include <cstdint>

class CMenu;
class CFaceVolumSourceCoherenceImageqv;
class CVICS3Drenderqv;
class CVolumSourcCoherencImagqv;

inline constexpr UINT IDD_DLG_VICS_SETTINGS = 9989;

class CDlgVicsSettings : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_VICS_SETTINGS };
  enum : int { IDC_SLICE_RANGE = 4000, IDC_SLICE = 4001, IDC_SPIN_SLICE = 4009, IDC_RANGE = 9914 };
  enum : int { IDC_THRESHOLD = 9926, IDC_SPIN_THRESHOLD = 4008, IDC_AUTOFIT_COLOR = 9922 };
  enum : int { IDC_AUTOFIT_PLACE = 9929, IDC_CONNECT_DIRECTION = 9927, IDC_CONNECT_COLOR = 9930 };
  enum : int { IDC_AXES = 9908, IDC_FIDUCIALS = 9909, IDC_ANIMATE = 9911, IDC_CONNECT_MAX = 9928 };
  enum : int { IDC_CONNECT_COUNT = 1000, IDC_INFORMATION = 9913, IDC_CONNECT_SIZE = 9931 };
  enum : int { IDC_SOURCE_SIZE = 9932, IDC_AXIS_SIZE = 9933, IDC_SHOW_SOURCES = 9934 };
  enum : int { IDC_AXIS_DIRECTION = 9915, IDC_UPDATE = 9912, IDC_APPLY = 9910, IDC_ADVANCED = 9916 };
  enum : int { IDC_GT_STAT = 9917, IDC_GT_ALL = 9918 };
  // Menu commands.
  enum : int { ID_UPDATE_DATA = 9958, ID_MATERIAL_BASIC = 32773, ID_MATERIAL_POSITIVE = 32776 };
  enum : int { ID_MATERIAL_NEGATIVE = 32775, ID_TOGGLE_SOURCES = 32777, ID_TOGGLE_CONNECT = 32778 };
  enum : int { ID_GT_THRESHOLD = 32781, ID_GT_PRECISE = 32784 };
  static constexpr UINT kMenu = 9944;
  static constexpr UINT kTimerAnimate = 100;
  static constexpr UINT kIcon = 2000;

  explicit CDlgVicsSettings(CWnd* parent = nullptr);
  ~CDlgVicsSettings() override;

  // The renderer's values and the current image's slice, range and connection count into the
  // dialog (the range fitted on the first load). 0 without a binding or, with a facade, without
  // a current image.
  int loadSettings();
  // The controls into the renderer; 0 when a field does not parse (nothing stored), without a
  // binding or without a current image.
  int applySettings();
  // The graph-theory report of "GT SW Stat" (all false) or "GT SW All" into the result window;
  // 0 when nothing was reported.
  int reportGraphTheory(bool allSeeds);
  // Check marks of the menu items that show switches.
  void updateMenuChecks();

  CVICS3Drenderqv* m_pRenderer = nullptr;  // not owned
  CString m_strSliceRange = CString("0");
  int64_t m_llSlice = 0;
  CString m_strRange = CString("0~1");
  double m_dThreshold = 0.5;
  int m_iAutofitColor = 0;
  int m_iAutofitPlace = 0;
  int m_iConnectDirection = 1;
  int m_iConnectColor = 1;
  int m_iAxes = 0;
  int m_iFiducials = 0;
  CButton m_btnAnimate;
  int64_t m_llConnectMax = 300;
  CString m_strConnectCount;
  int m_iInformation = 0;
  double m_dConnectSize = 1.0;
  double m_dSourceSize = 3.0;
  double m_dAxisSize = 2.0;
  int m_iShowSources = 0;
  int m_iAxisDirection = 0;
  int m_iFirstLoad = 1;
  uint64_t m_ullTimer = 0;
  int m_iGtThreshold = 1;
  int m_iGtPrecise = 0;
  // The result window of the graph-theory reports.
  CRichInfoqv m_resultWindow;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  afx_msg void OnAnimate();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDeltaposSlice(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposThreshold(NMHDR* header, LRESULT* result);
  afx_msg void OnChangeThresholdOrSlice();
  afx_msg void OnChangeConnectSize();
  afx_msg void OnChangeConnectMax();
  afx_msg void OnChangeSourceSize();
  afx_msg void OnChangeAxisSize();
  afx_msg void OnShowSources();
  afx_msg void OnAxisDirection();
  afx_msg void OnUpdateData();
  afx_msg void OnMaterialBasic();
  afx_msg void OnMaterialPositive();
  afx_msg void OnMaterialNegative();
  afx_msg void OnToggleSources();
  afx_msg void OnToggleConnect();
  afx_msg void OnAdvanced();
  afx_msg void OnGtStat();
  afx_msg void OnGtAll();
  afx_msg void OnGtThreshold();
  afx_msg void OnGtPrecise();
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg void OnNoAction();
  void OnOK() override;
  void OnCancel() override;
  DECLARE_MESSAGE_MAP()

 private:
  // The renderer's facade and its current image; null when missing.
  CFaceVolumSourceCoherenceImageqv* imageFace();
  CVolumSourcCoherencImagqv* currentImage();
  // The window that owns the material editors: the renderer's host control.
  CWnd* materialOwner() const;
  // Repaints the renderer's host control without erasing.
  void invalidate();
  // The value of one edit when it holds a number (no message otherwise).
  bool editNumber(int id, double& value);
  // A positive value of a size edit into the renderer field.
  void takePositive(int id, double& field);
};
