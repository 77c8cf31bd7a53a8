// CDlgSetWavePt4CenterView: the modal dialog that asks for a data point (or its latency) and
// moves the waveform page so that the point lies in its middle.
#pragma once

#include "afxui/afxui.h"

class CMEGDataqv;
class CMEGDraw;

class CDlgSetWavePt4CenterView : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetWavePt4CenterView)
 public:
  enum { IDD = 3163 };
  explicit CDlgSetWavePt4CenterView(CWnd* parent = nullptr);
  ~CDlgSetWavePt4CenterView() override = default;

  // Set by the caller before DoModal; not owned.
  CMEGDataqv* megData = nullptr;
  CMEGDraw* drawer = nullptr;

  CString drawRangeText;
  CString latencyRangeText;
  CString pointRangeText;
  double latency = 0.0;  // milliseconds
  INT64 dataPoint = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnChangeDataPoint();
  afx_msg void OnChangeLatency();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_ready = false;     // after OnInitDialog: the boxes' change handlers may read them
};
