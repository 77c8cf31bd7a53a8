// CDlgDirectSnd3DbuffInfoqv: shows the parameters of a 3D buffer and its listener as text.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_DSND_3D_INFO = 7002;
inline constexpr UINT IDC_RICHEDIT_DSND_3D_INFO = 7061;

class CDlgDirectSnd3DbuffInfoqv : public CDialog {
  DECLARE_DYNAMIC(CDlgDirectSnd3DbuffInfoqv)
 public:
  enum { IDD = IDD_DLG_DSND_3D_INFO };
  explicit CDlgDirectSnd3DbuffInfoqv(CWnd* parent = nullptr);
  ~CDlgDirectSnd3DbuffInfoqv() override;

  CString m_info;

 protected:
  BOOL OnInitDialog() override;
};
