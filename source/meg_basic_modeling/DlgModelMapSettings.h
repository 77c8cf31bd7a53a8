// "Modeling Map Settings" (dialog 2044): the colour scales of the three model maps, the voxel
// shown (stepped by hand or under timer 100), the lead-field value of the computed map and the
// sphere overlays. Modeless; its owner sets the scan and the views before each show.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

class CMEGVolumLocalqvTimeqv;
class CStaticModelDxQv;

inline constexpr UINT IDD_DLG_MODEL_MAP_SETTINGS = 2044;

class CDlgModelMapSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgModelMapSettings)

 public:
  enum : int { IDC_MEAS_MAX = 2029, IDC_MEAS_MIN = 2033, IDC_MEAS_VIEW_MAX = 2018, IDC_MEAS_VIEW_MIN = 2021 };
  enum : int { IDC_MEAS_RATIO_P = 2026, IDC_MEAS_RATIO_N = 2016 };
  enum : int { IDC_COMP_MAX = 2048, IDC_COMP_MIN = 2050, IDC_COMP_VIEW_MAX = 2040, IDC_COMP_VIEW_MIN = 2037 };
  enum : int { IDC_COMP_RATIO_P = 2045, IDC_COMP_RATIO_N = 2042 };
  enum : int { IDC_DIFF_MAX = 2073, IDC_DIFF_MIN = 2074, IDC_DIFF_VIEW_MAX = 2066, IDC_DIFF_VIEW_MIN = 2064 };
  enum : int { IDC_DIFF_RATIO_P = 2071, IDC_DIFF_RATIO_N = 2068, IDC_GOF = 2107 };
  enum : int { IDC_VOXEL_ID = 2053, IDC_FORWARD = 2094, IDC_LEADFIELD = 2096, IDC_AUTOFIT = 2098 };
  enum : int { IDC_LOCAL_SPHERE = 2101, IDC_GLOBAL_SPHERE = 2103, IDC_INTERVAL = 2076 };
  enum : int { IDC_APPLY = 2013, IDC_NEXT = 2007, IDC_PREVIOUS = 2010, IDC_RUN = 2055, IDC_NORMAL = 2060 };
  static constexpr UINT_PTR kTimer = 100;

  CDlgModelMapSettings();

  // The fields from their sources (a missing view or scan leaves its fields), into the controls.
  int loadSettings();
  // The controls into the fields, and every field into its source. 0 without a scan.
  int storeSettings();
  // The three views that exist invalidated without erasing.
  void redrawViews();
  // One timer tick: the next voxel, refits and reload while the data hold more than one voxel;
  // otherwise (or without a scan) the timer stops.
  void timerStep();

  // The measured, computed and difference fields: maximum, minimum, view maximum, view
  // minimum, ratio P, ratio N each.
  double measured[6] = {};
  double computed[6] = {};
  double difference[6] = {};
  INT64 voxelId = 0;
  int useForwardData = 1;
  int running = 0;
  int timerIntervalMs = 60;
  CButton runButton;
  CMEGVolumLocalqvTimeqv* scan = nullptr;
  CWnd* owner = nullptr;
  CStaticModelDxQv* measuredView = nullptr;
  CStaticModelDxQv* computedView = nullptr;
  CStaticModelDxQv* differenceView = nullptr;
  CComboBox leadfieldList;
  int autoFitColor = 1;
  int showLocalSphere = 0;
  int showGlobalSphere = 0;
  // The goodness of fit of the difference view in per cent, shown only.
  double goodnessOfFitPercent = 0.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  void readFields();
  void refitAll();
  void refitComputedAndDifference();
  // The current voxel of the data the views use; -1 without it.
  INT64 currentVoxel() const;
  void setCurrentVoxel(INT64 id);
  INT64 stepVoxel(int forward);
  INT64 voxelCount() const;
  void setRunning(int on);
  int m_filling = 0;
};
