// CDlgMegCxcContourFieldLine2DMap and CDlgEegCxcContourFieldLine2DMap: the modeless contour map
// windows of the cross-channel data, one per data class: the seed row's window means
// interpolated into a colour field, contour lines or both, with the colour scale, levels and
// threshold, the latencies of the time range, its animation and the rebuild of the grid. Both
// twins behave alike (CDlgCxcContourFieldLine2DMapT); they differ in template and map control.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "display/cc_wave/CxcCntMap.h"
#include "display/cc_wave/CxcMapWindow.h"

namespace cxccontourdlg {
enum : int {
  IDC_SCALE = 3780, IDC_FIELD = 3768, IDC_LINE = 3767, IDC_BOTH = 3769, IDC_MAXIMUM = 3794, IDC_CONTOUR_THRESHOLD = 3791,
  IDC_LEVELS = 3792, IDC_BEGIN_LATENCY = 3796, IDC_END_LATENCY = 3798, IDC_AUTOFIT = 3751,
};
}  // namespace cxccontourdlg

template <class Map>
class CDlgCxcContourFieldLine2DMapT : public CCxcMapDialogT<CDialogEx, Map> {
 public:
  explicit CDlgCxcContourFieldLine2DMapT(UINT templateId, CWnd* parent = nullptr)
      : CCxcMapDialogT<CDialogEx, Map>(templateId, parent) {
    this->sensorSize = 0;
    this->selectEnd = 0;
    this->caption = "Waveform CxC Contour Map 2D";
  }
  ~CDlgCxcContourFieldLine2DMapT() override;

  int updateControls();
  int applyControls();
  int checkCurrentTrial();

  CComboBox scaleBox;
  int mapType = 0;
  int autofitCheck = 0;
  double maximum = 0.0;
  CString beginLatency = "0ms", endLatency = "1ms";
  double threshold = 100.0;
  int levels = 16;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnMain();
  afx_msg void OnCross();
  afx_msg void OnScale();
  afx_msg void OnMapType();
  afx_msg void OnChecks();
  afx_msg void OnSensorSize();
  afx_msg void OnThreshold();
  afx_msg void OnLevels();
  afx_msg void OnSelection();
  afx_msg void OnReset();
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  afx_msg void OnAnimate();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnRefresh();
  afx_msg void OnShowInfo();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  DECLARE_MESSAGE_MAP()

 private:
  void setLatencies(const CSnsCohDataqv& data);
};

class CDlgMegCxcContourFieldLine2DMap : public CDlgCxcContourFieldLine2DMapT<CStatMEGCClCntMapqv> {
  DECLARE_DYNAMIC(CDlgMegCxcContourFieldLine2DMap)
 public:
  enum { IDD = 3720 };
  explicit CDlgMegCxcContourFieldLine2DMap(CWnd* parent = nullptr) : CDlgCxcContourFieldLine2DMapT(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgEegCxcContourFieldLine2DMap : public CDlgCxcContourFieldLine2DMapT<CStatEEGCxcCntMapqv> {
  DECLARE_DYNAMIC(CDlgEegCxcContourFieldLine2DMap)
 public:
  enum { IDD = 3722 };
  explicit CDlgEegCxcContourFieldLine2DMap(CWnd* parent = nullptr) : CDlgCxcContourFieldLine2DMapT(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};
