// CDlgDSndInitInfo: lists the sound devices of an enumeration and lets the user choose one.
#pragma once

#include "afxui/afxui.h"

class CDSndDeviceInfoqv;

inline constexpr UINT IDD_DLG_DSND_INIT_INFO = 7016;
inline constexpr UINT IDC_COMBO_DSND_DEVICE_ID = 7017;
inline constexpr UINT IDC_RICHEDIT_DSND_DEVICE_INFO = 7018;
inline constexpr UINT IDC_EDIT_DSND_DEVICE_NUMBER = 7020;

class CDlgDSndInitInfo : public CDialog {
  DECLARE_DYNAMIC(CDlgDSndInitInfo)
 public:
  enum { IDD = IDD_DLG_DSND_INIT_INFO };
  explicit CDlgDSndInitInfo(CWnd* parent = nullptr);
  ~CDlgDSndInitInfo() override;

  // The device list shown (not owned) and, after OK, the index the user chose (-1 when the
  // list text is not a number).
  CDSndDeviceInfoqv* m_pDeviceInfo = nullptr;
  int m_nDeviceIndex = 0;

  // The text of the information box for a device list.
  static CString deviceText(const CDSndDeviceInfoqv& info);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
