// CDlgVtxBufSetup: the modeless editor of a vertex buffer's vertex type, usage value and
// vertices per grid cell ("Polygon Ratio").
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

inline constexpr UINT IDD_DLG_VTX_BUF_SETUP = 7002;

class CMVB;

class CDlgVtxBufSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgVtxBufSetup)
 public:
  enum { IDD = IDD_DLG_VTX_BUF_SETUP };
  enum : int { IDC_VERTEX_TYPE = 7005, IDC_USAGE = 7007, IDC_POLYGON_RATIO = 7006 };
  enum : int { IDC_APPLY = 7001, IDC_UPDATE = 7002, IDC_MATERIAL = 7003 };

  explicit CDlgVtxBufSetup(CWnd* parent = nullptr);

  // The controls from the buffer; 0 without one.
  int resetControls();
  // The polygon ratio (1..6) into the buffer; 0 without a buffer or when the field is refused.
  int applyControls();

  CMVB* m_pVB = nullptr;   // not owned
  CWnd* m_pWnd = nullptr;  // redrawn after a change; not owned
  int m_nPolygonRatio = 4;
  CComboBox m_cbVertexType, m_cbUsage;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeVertexType();
  afx_msg void OnSelchangeUsage();
  afx_msg void OnBnClickedApply();
  afx_msg void OnBnClickedUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  void redraw();
};
