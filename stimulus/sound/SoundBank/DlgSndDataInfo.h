// CDlgSndDataInfoqv: the modal sound information dialog, one multi-line text with OK and Cancel.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_SNDDATAINFO = 8511;
inline constexpr UINT IDC_RICHEDIT_SNDINFO = 8535;

class CDlgSndDataInfoqv : public CDialog {
  DECLARE_DYNAMIC(CDlgSndDataInfoqv)
 public:
  enum { IDD = IDD_DLG_SNDDATAINFO };
  explicit CDlgSndDataInfoqv(CWnd* parent = nullptr);
  ~CDlgSndDataInfoqv() override;

  CRichEditCtrl m_richEdit;
  CString m_szInfo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
