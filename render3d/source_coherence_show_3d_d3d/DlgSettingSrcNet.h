// CDlgSettingSrcNet: the modeless settings dialog of the source-network renderer (dialog 41996):
// thresholds, ratios, switches, the current item and slice, and the link and hub size ranges of
// the renderer's source coherence set.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

class CSrcNet3Drenderqv;

inline constexpr UINT IDD_DLG_SETTING_SRC_NET = 41996;

class CDlgSettingSrcNet : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_SETTING_SRC_NET };
  enum : int { IDC_RANGE = 9915, IDC_THRESHOLD_N = 9924, IDC_SPIN_THRESHOLD_N = 4007, IDC_THRESHOLD_P = 9926 };
  enum : int { IDC_SPIN_THRESHOLD_P = 4008, IDC_RATIO_N = 9939, IDC_RATIO_P = 9940, IDC_AUTOFIT_COLOR = 9922 };
  enum : int { IDC_AUTOFIT_PLACE = 9929, IDC_SHOW_LINK = 9927, IDC_COLOR_LINK = 9930, IDC_SIZE_LINK = 9931 };
  enum : int { IDC_DIRECT_LINK = 9932, IDC_SHOW_HUB = 9969, IDC_MARK_SELECT = 9908, IDC_FIDUCIAL = 9909 };
  enum : int { IDC_SHOW_ACT_ONLY = 9923, IDC_TOTAL_CONNECT = 9938, IDC_ACT_CONNECT = 9937 };
  enum : int { IDC_SPIN_ACT_CONNECT = 4010, IDC_TOTAL_SLICES = 9942, IDC_ACT_SLICE = 9941 };
  enum : int { IDC_SPIN_ACT_SLICE = 4011, IDC_LINK_SIZE_MIN = 9943, IDC_LINK_SIZE_MAX = 9945 };
  enum : int { IDC_HUB_SIZE_MIN = 9944, IDC_HUB_SIZE_MAX = 9946, IDC_APPLY = 9910, IDC_UPDATE = 9912 };
  enum : int { IDC_UPDATE_DATA = 9958, IDC_ANIMATE = 9911, IDC_MANAGER = 9954 };
  // Menu commands.
  enum : int { ID_REFRESH = 32780, ID_SHAPE_CUBE = 9947, ID_SHAPE_BALL = 9948, ID_SHAPE_TORUS = 9950 };
  static constexpr UINT kTimerAnimate = 100;

  explicit CDlgSettingSrcNet(CWnd* parent = nullptr);
  ~CDlgSettingSrcNet() override;

  // Parameters from the set; with an autofit request the thresholds at half the range; the
  // values into the controls. 1.
  int loadSettings();
  // The controls into the renderer; with a set, its current item and active slice.
  int applyCohDataSelection();
  // Whether the controls parsed (always true before the window exists).
  bool readControls();

  void setRenderer(CSrcNet3Drenderqv* renderer) { m_pRenderer = renderer; }

  CSrcNet3Drenderqv* m_pRenderer = nullptr;  // not owned
  CButton m_btnAnimate;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnApply();
  afx_msg void OnAutofitColor();
  afx_msg void OnUpdate();
  afx_msg void OnAnimate();
  afx_msg void OnManager();
  afx_msg void OnRefresh();
  afx_msg void OnShapeCube();
  afx_msg void OnShapeBall();
  afx_msg void OnShapeTorus();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDeltaposActConnect(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposActSlice(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposThresholdN(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposThresholdP(NMHDR* header, LRESULT* result);
  afx_msg void OnNoAction();
  void OnOK() override;
  void OnCancel() override;
  DECLARE_MESSAGE_MAP()

 private:
  // The locus shape kind, taken when the shape is next rebuilt.
  void setShapeKind(int kind);
  // A threshold stepped by the set's range over 510 (upward: the sign the upper arrow adds).
  void stepThreshold(double CSrcNet3Drenderqv::*threshold, double upward, int delta);
};
