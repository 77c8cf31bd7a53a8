// The "Matrix Inverse Settings" dialog of the matrix work object: the square-inverse method
// (Type I to Type VIII) and the relative cut-off of the pseudo-inverses.
#pragma once

#include "afxui/afxui.h"

class CSFFMatrix;

class CDlgMatrixSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMatrixSettings)
 public:
  enum { IDD = 6995 };
  // The radio buttons of Type I to Type VIII are kTypeI + 0 ... kTypeI + 7.
  enum { IDC_MTX_TYPE_I = 26996, IDC_MTX_RELCUT = 27004 };
  explicit CDlgMatrixSettings(CWnd* parent = nullptr);
  ~CDlgMatrixSettings() override = default;

  CSFFMatrix* m_pOwner = nullptr;  // not owned
  int m_nRadio = 0;
  double m_relCut = 1e-13;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};
