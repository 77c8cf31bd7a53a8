// CDlgDSndCaps: shows the capability record of the sound device.
#pragma once

#include "dsound/DSound.h"

#include "afxui/afxui.h"

// Declares a read-only dialog over a DSCAPS record held by value, so the caller copies the
// capabilities into m_dsCaps before opening it.
inline constexpr UINT IDD_DLG_DSND_CAPS = 7019;
inline constexpr UINT IDC_RICHEDIT_DSND_CAPS = 7022;

class CDlgDSndCaps : public CDialog {
  DECLARE_DYNAMIC(CDlgDSndCaps)
 public:
  enum { IDD = IDD_DLG_DSND_CAPS };
  explicit CDlgDSndCaps(CWnd* parent = nullptr);
  ~CDlgDSndCaps() override;

  DSCAPS m_dsCaps{};

  static CString capsText(const DSCAPS& caps);

 protected:
  BOOL OnInitDialog() override;
};
