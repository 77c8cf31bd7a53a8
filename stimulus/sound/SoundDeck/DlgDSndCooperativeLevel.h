// CDlgDSndCooperativeLevel: chooses the cooperative level of the sound device, and applies it
// at once when a device is given.
#pragma once

#include "afxui/afxui.h"

class CDirectSndDeviceqv;

inline constexpr UINT IDD_DLG_DSND_COOPERATIVE_LEVEL = 7021;
inline constexpr UINT IDC_RADIO_DSND_LEVEL_NORMAL = 10000;
inline constexpr UINT IDC_RADIO_DSND_LEVEL_PRIORITY = 10001;
inline constexpr UINT IDC_RADIO_DSND_LEVEL_PRIMARY = 10002;
inline constexpr UINT IDC_BUTTON_DSND_LEVEL_APPLY = 10003;
inline constexpr UINT IDC_BUTTON_DSND_LEVEL_PLAY = 10004;

class CDlgDSndCooperativeLevel : public CDialog {
  DECLARE_DYNAMIC(CDlgDSndCooperativeLevel)
 public:
  enum { IDD = IDD_DLG_DSND_COOPERATIVE_LEVEL };
  explicit CDlgDSndCooperativeLevel(CWnd* parent = nullptr);
  ~CDlgDSndCooperativeLevel() override;

  // In: the level to select (1 normal, 2 priority, 4 write-primary); out after OK: the chosen one.
  DWORD m_dwCoopLevel = 1;
  // Optional: the device that Apply sets the level on, and the player that enables Play.
  CDirectSndDeviceqv* m_pDSndDevice = nullptr;
  void* m_pPlayer = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  DWORD chosenLevel() const;
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()
};
