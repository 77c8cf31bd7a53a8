// CDlgMegCxcTopWave2DMap and CDlgEegCxcTopWave2DMap: the modeless wave map windows of the
// cross-channel data, one per data class: a small coherence wave of the seed row at every
// sensor, with the time and amplitude scales, the selected channels and time range of the
// window's own class, and the animation of that range. Both twins behave alike
// (CDlgCxcTopWave2DMapT); they differ in template and map control.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "display/cc_wave/CxcCntMap.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CSnsCohDataqv;
class CMEGShowCCData2DFaceqv;

namespace cxcwavedlg {
enum : int {
  IDC_AUTOFIT = 3751, IDC_TIME_SCALE = 3784, IDC_TIME_SPIN = 3785, IDC_AMP_SCALE = 3789, IDC_AMP_SPIN = 3787,
};
}  // namespace cxcwavedlg

template <class Map>
class CDlgCxcTopWave2DMapT : public CDialogEx {
 public:
  explicit CDlgCxcTopWave2DMapT(UINT templateId, CWnd* parent = nullptr) : CDialogEx(templateId, parent) {}
  ~CDlgCxcTopWave2DMapT() override;

  int updateControls();
  int applyControls();
  int checkCurrentTrial();
  CSnsCohDataqv* classData();

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  CMEGShowCCData2DFaceqv* drawer = nullptr;
  CMEGShowCCData2DFaceqv* face = nullptr;
  CWnd* parentWnd = nullptr;
  Map map;
  CButton playButton;
  CComboBox mainBox, crossBox;
  UINT_PTR timerId = 0;
  int autofitCheck = 0, radiologyCheck = 0, labelCheck = 0, sensorCheck = 0;
  int sensorSize = 6;
  INT64 selectBegin = 0, selectEnd = 2;
  double timeScale = 1.0;
  double ampScale = 0.005;
  int firstDisplay = 1;
  CString caption = "Waveform CxC TopoPatch 2D Map";

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnMain();
  afx_msg void OnCross();
  afx_msg void OnApply();
  afx_msg void OnViewChecks();
  afx_msg void OnEditChange();
  afx_msg void OnTimeSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnAmpSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnReset();
  afx_msg void OnUpdate();
  afx_msg void OnPlay();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg void OnNormalize();
  afx_msg void OnCheckRange();
  afx_msg void OnPen(UINT id);
  afx_msg void OnShowInfo();
  DECLARE_MESSAGE_MAP()

 private:
  void repaint(bool erase);
  void writeFields();
  void spin(double& scale, int delta);
  bool m_ready = false;
  bool m_exchanging = false;
};

class CDlgMegCxcTopWave2DMap : public CDlgCxcTopWave2DMapT<CStatMEGCClCntMapqv> {
  DECLARE_DYNAMIC(CDlgMegCxcTopWave2DMap)
 public:
  enum { IDD = 3719 };
  explicit CDlgMegCxcTopWave2DMap(CWnd* parent = nullptr) : CDlgCxcTopWave2DMapT(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgEegCxcTopWave2DMap : public CDlgCxcTopWave2DMapT<CStatEEGCxcCntMapqv> {
  DECLARE_DYNAMIC(CDlgEegCxcTopWave2DMap)
 public:
  enum { IDD = 3723 };
  explicit CDlgEegCxcTopWave2DMap(CWnd* parent = nullptr) : CDlgCxcTopWave2DMapT(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};
