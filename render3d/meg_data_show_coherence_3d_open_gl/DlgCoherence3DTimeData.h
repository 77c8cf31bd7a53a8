// The "Coherence 3D Rendering Settings" window: the map control, the settings it moves to and from
// the map, the menu commands, the mouse over the map, and the sensor settings dialog it owns.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "render3d/meg_data_show_coherence_3d_open_gl/StaticCoherenceMap.h"

class CDlgCohShowSnsrSettings;

class CDlgCoherence3DTimeData : public CDialog {
  DECLARE_DYNAMIC(CDlgCoherence3DTimeData)
 public:
  enum { IDD = 9902 };
  CDlgCoherence3DTimeData();
  ~CDlgCoherence3DTimeData() override;

  // Map -> members -> controls, with the range text. 1.
  int loadSettings();
  // Controls -> members -> map. 1; 0, the map unchanged, when a field does not read.
  int storeSettings();

  int coherence = 1;
  int coherenceColor = 0;
  int loci = 0;
  int lociColor = 0;
  int autofitColor = 0;
  int autofitPlace = 0;
  int fiducials = 0;
  int markSelect = 0;
  CStaticCoherenceMapTimDmn mapControl;
  float thresholdN = -0.8f;
  float thresholdP = 0.8f;
  int current = 0;
  int time = 0;
  int frequency = 0;
  double ratioN = 1.0;
  double ratioP = 1.0;
  CString rangeText;
  CString totalCoherencesText;
  CString totalTimePointsText;
  CString totalFrequencyBandsText;
  CButton animateButton;
  CDlgCohShowSnsrSettings* sensorSettings = nullptr;  // owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnStoreAndRedraw();
  afx_msg void OnNothing() {}
  afx_msg void OnTakeControls() { UpdateData(TRUE); }
  afx_msg void OnUpdateData() { loadSettings(); }
  afx_msg void OnLoadAndRedraw();
  afx_msg void OnDefaultCoherence();
  afx_msg void OnSetupSensor();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
