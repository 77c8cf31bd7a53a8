// CDlgImpedanceShow: the modeless window of the electrode impedance test: the coloured
// electrode list, the head map (which holds the measurement state), the run buttons and the
// settings of the map and of the runs.
#pragma once

#include <cstdint>

#include "acquisition/me_acquisition_test_impedance/ListEegImpedance.h"
#include "acquisition/me_acquisition_test_impedance/StaticImpedanceMap.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/afxui.h"

class CMeAcqDataqv;

// Library-wide cutoffs (kOhm) that the dialog loads and stores; the colours follow the
// electrode status's fixed rule.
extern double g_dImpedanceGreenCutoff;
extern double g_dImpedanceYellowCutoff;

class CDlgImpedanceShow : public CDialogEx {
  DECLARE_DYNAMIC(CDlgImpedanceShow)
 public:
  enum {
    IDD = 3165,
    IDI_IMPEDANCE = 3128,
    IDC_LABEL_INFO = 3025,
    IDC_RADIOLOGY = 3103,
    IDC_AUTOFIT = 3024,
    IDC_SENSOR_SIZE = 3047,
    IDC_SPIN_SENSOR = 3173,
    IDC_DURATION = 3037,
    IDC_SPIN_DURATION = 3172,
    IDC_WINDOW_LENGTH = 3043,
    IDC_SPIN_WINDOW = 3171,
    IDC_CHANNEL = 1027,
    IDC_REPEAT = 1028,
    IDC_LAST_ID = 1014,
    IDC_LATENCY_B = 1029,
    IDC_LATENCY_E = 1030,
    IDC_LATENCY_SIZE = 1016,
    IDC_GREEN_CUTOFF = 3048,
    IDC_YELLOW_CUTOFF = 3049,
    IDC_MONITOR = 3092,
    IDC_RESET = 3091,
    IDC_APPLY = 3009,
    IDC_START_ONE = 17014,
    IDC_START_ALL = 17016,
    IDC_STOP = 17015,
    IDC_TYPE = 17031,
    IDC_INTERVAL_BOX = 17032,
    IDC_INTERVAL = 17017,
    IDC_FILTERS = 3010,
    IDC_LIST = 3108,
    IDC_MAP = 3075,
  };

  CDlgImpedanceShow();
  ~CDlgImpedanceShow() override;

  // The new-data step of a running measurement; 1 when samples were taken (or no run).
  int onNewImpedanceData(CMeAcqDataqv* data);
  // Settings of the dialog into the map, the measurement and the library cutoffs; 1.
  int applyMapSettings();
  // The caption of the current state (the new-data step's step 6).
  CString runCaption();
  // Loads the map's settings, the cutoffs and the filter on the first show.
  void firstShow();

  CListEegImpedance m_listImpedance;
  CStaticImpedanceMapqv m_map;
  CComboBox m_boxType;
  int32_t m_nType = 0;
  int32_t m_nChnlInterval = 4000;
  double m_dDuration = 3000.0;
  INT64 m_nWindowLength = 0;
  int32_t m_nLabelInfo = 0;
  int32_t m_nAutofit = 0;
  int32_t m_nRadiology = 0;
  int32_t m_nSensorSize = 3;
  CString m_strCaption = CString("EEG Impedance Tests");
  int32_t m_nClickX = 0;
  int32_t m_nClickY = 0;
  double m_dLatencyB = 0;
  double m_dLatencyE = 0;
  double m_dLatencySize = 0;
  uint32_t m_nFirstShow = 1;
  CButton m_btnStartOne;
  CButton m_btnStop;
  CButton m_btnStartAll;
  double m_dGreenCutoff = 750.0;
  double m_dYellowCutoff = 2500.0;
  CComboBox m_boxInterval;

  // Handlers, public so that the facade and tests reach them as the controls do.
  void OnApply();
  void OnReset();
  void OnMonitor();
  void OnStartOne();
  void OnStartAll();
  void OnStop();
  void OnFilters();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSpinSensor(NMHDR* header, LRESULT* result);
  afx_msg void OnSpinDuration(NMHDR* header, LRESULT* result);
  afx_msg void OnSpinWindow(NMHDR* header, LRESULT* result);
  afx_msg void OnDurationChanged();
  afx_msg void OnWindowChanged();
  // Shows the values; when that changes the edit's text, runs its change handler.
  void showFollowing(int edit, void (CDlgImpedanceShow::*onChange)());
  afx_msg void OnSensorChanged();
  afx_msg void OnLabelInfo();
  afx_msg void OnRadiology();
  afx_msg void OnAutofit();
  afx_msg void OnListSelect();
  afx_msg void OnTypeSelect();
  afx_msg void OnIntervalSelect();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg LRESULT OnRunText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNewDataPosted(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Rebuilds the list and shows the caption (user-interface thread).
  void showNewData(const CString& caption);
  bool runBound();
  void startButtonsForRun();
  int startRun(bool all);
  bool m_bInUpdate = true;  // edits notify before the dialog is initialised
};
