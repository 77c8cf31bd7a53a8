// The trigger setup: names a marker class found by a trigger scan and sets the scan's method,
// pulse point, threshold and base name.
#pragma once

#include "afxui/afxui.h"

#include "core/markers/TrigScanParam.h"

class CMarkerDataqv;

class CDlgTrigSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgTrigSetup)
 public:
  enum { IDD = 16004 };
  explicit CDlgTrigSetup(CWnd* parent = nullptr);
  ~CDlgTrigSetup() override = default;

  CMarkerDataqv* m_pMarker = nullptr;       // not owned
  TrigScanParam* m_pScanParam = nullptr;    // not owned; null without scan settings
  CComboBox m_comboScanMethod;
  CComboBox m_comboPulsePoint;
  double m_dThreshold = 1.0;
  CString m_strBaseName;
  CString m_strName;
  int m_nValue = 0;
  CString m_strComments;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeScanMethod();
  afx_msg void OnSelchangePulsePoint();
  DECLARE_MESSAGE_MAP()
};
