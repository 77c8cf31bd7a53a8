// CDlgMeshMaker: the modeless "Mesh Options" dialog with the rendering model (Smooth, Normal,
// Clear) as a radio group.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_MESH_OPTIONS = 26022;
inline constexpr UINT IDR_MESH_MENU = 26031;

class CDlgMeshMaker : public CDialog {
  DECLARE_DYNAMIC(CDlgMeshMaker)
 public:
  enum { IDD = IDD_MESH_OPTIONS };
  enum : int { IDC_SMOOTH = 26023, IDC_NORMAL = 26024, IDC_CLEAR = 26027 };
  explicit CDlgMeshMaker(CWnd* parent = nullptr);

  // The dialog made from its template, not shown.
  BOOL Create(CWnd* parent = nullptr);
  using CDialog::Create;

  int m_nRenderModel = 0;  // index of the checked button: 0 Smooth, 1 Normal, 2 Clear

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSmooth();
  afx_msg void OnNormal();
  afx_msg void OnClear();
  DECLARE_MESSAGE_MAP()
};
