// CDlgSndPlayCtlqv: shows the pan, volume and frequency of a secondary buffer on three sliders
// (those the buffer has controls for) with the original and the new values.
#pragma once

#include "dsound/DSound.h"

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_SND_PLAY_CTL = 7004;
inline constexpr UINT IDC_SLIDER_SND_PAN = 7083;
inline constexpr UINT IDC_RADIO_SND_PAN_LEFT = 7085;
inline constexpr UINT IDC_RADIO_SND_PAN_CENTRE = 7087;
inline constexpr UINT IDC_RADIO_SND_PAN_RIGHT = 7089;
inline constexpr UINT IDC_EDIT_SND_PAN_ORIGINAL = 7091;
inline constexpr UINT IDC_EDIT_SND_PAN_NEW = 7093;
inline constexpr UINT IDC_SLIDER_SND_VOLUME = 7095;
inline constexpr UINT IDC_EDIT_SND_VOLUME_ORIGINAL = 7097;
inline constexpr UINT IDC_EDIT_SND_VOLUME_NEW = 7099;
inline constexpr UINT IDC_SLIDER_SND_FREQUENCY = 7101;
inline constexpr UINT IDC_EDIT_SND_FREQUENCY_ORIGINAL = 7103;
inline constexpr UINT IDC_EDIT_SND_FREQUENCY_NEW = 7104;

class CDlgSndPlayCtlqv : public CDialog {
  DECLARE_DYNAMIC(CDlgSndPlayCtlqv)
 public:
  enum { IDD = IDD_DLG_SND_PLAY_CTL };
  explicit CDlgSndPlayCtlqv(CWnd* parent = nullptr);
  ~CDlgSndPlayCtlqv() override;

  // The buffer shown (not owned); the values are not applied to it.
  IDirectSoundBuffer8* m_pDSBuffer8 = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void showNewValues();
  void movePan(int pan);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnLeft();
  afx_msg void OnCentre();
  afx_msg void OnRight();
  DECLARE_MESSAGE_MAP()
};
