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
#include "display/cc_wave/CxcMapWindow.h"

namespace cxcwavedlg {
enum : int {
  IDC_AUTOFIT = 3751, IDC_TIME_SCALE = 3784, IDC_TIME_SPIN = 3785, IDC_AMP_SCALE = 3789, IDC_AMP_SPIN = 3787,
};
}  // namespace cxcwavedlg

template <class Map>
class CDlgCxcTopWave2DMapT : public CCxcMapDialogT<CDialogEx, Map> {
 public:
  explicit CDlgCxcTopWave2DMapT(UINT templateId, CWnd* parent = nullptr)
      : CCxcMapDialogT<CDialogEx, Map>(templateId, parent) {
    this->caption = "Waveform CxC TopoPatch 2D Map";
  }
  ~CDlgCxcTopWave2DMapT() override;

  int updateControls();
  int applyControls();
  // The current trial, with the map's sensor plane checked for its channel kind; 1 with a trial.
  int checkCurrentTrial();

  int autofitCheck = 0;
  double timeScale = 1.0;
  double ampScale = 0.005;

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
  DECLARE_MESSAGE_MAP()

 private:
  void spin(double& scale, int delta);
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
