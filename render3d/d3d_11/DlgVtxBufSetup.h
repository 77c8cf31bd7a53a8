// CDlgVtxBufSetup: the modeless editor of a vertex buffer's vertex type, usage and vertices per
// grid cell ("Polygon Ratio"), on the small interface of the fields it edits.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

inline constexpr UINT IDD_DLG_VTX_BUF_SETUP = 7002;

// The fields of a vertex buffer that the dialog edits; the buffer, or an adapter over it,
// implements them.
class CVtxBufSetupTarget {
 public:
  virtual ~CVtxBufSetupTarget() = default;
  virtual int vertexType() const = 0;  // 0..3
  virtual void setVertexType(int type) = 0;
  virtual int usage() const = 0;  // the D3D11_USAGE value of the buffer, 0..3
  virtual void setUsage(int usage) = 0;
  virtual long long verticesPerGridCell() const = 0;
  virtual void setVerticesPerGridCell(long long count) = 0;
  // Frees the CPU buffer; its size, vertex count and vertices in use become 0.
  virtual int releaseMVB() = 0;
};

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

  CVtxBufSetupTarget* m_pVB = nullptr;  // not owned
  CWnd* m_pWnd = nullptr;               // redrawn after a change; not owned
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
